/*
 * Checks whether an import's lines name a known profile and, if none does, words the refusal. The
 * stored keys of the source are read once into a set, then the lines are scanned until one holds a
 * known key. An empty result means no objection, also when the template is not one to check or the
 * column yields no key. Keys met on the way are counted, so that the message can name the most
 * frequent one.
 */
#include "import/ProfileKeyCheck.h"

#include <QHash>
#include <QSet>

#include "app/App.h"
#include "db/RowSet.h"
#include "import/ColumnMap.h"
#include "import/ImportFields.h"
#include "import/MyHeritageIds.h"
#include "records/DataTemplate.h"

namespace ProfileKeyCheck {

namespace {

bool Equals(const QString& text, const char* other) {
    return text.compare(QLatin1String(other), Qt::CaseInsensitive) == 0;
}

bool IsChecked(const DataTemplate& importTemplate) {
    return Equals(importTemplate.DataSource, "MyHeritage") &&
           Equals(importTemplate.DatabaseTable, "DNA Segments") &&
           Equals(importTemplate.ProfileLocation, "Find Profile in File");
}

// The 0-based index of the field of key 8; -1 when the map has none.
qint64 KeyFieldIndex(const QString& columnMap) {
    for (const ColumnMap::Pair& pair : ColumnMap::Pairs(columnMap)) {
        if (pair.key.trimmed() == "8") return ImportFields::FieldIndex(pair.column);
    }
    return -1;
}

// Lookups in this set respect letter case, unlike the comparison of source names.
QSet<QString> ProfileKeys(const QString& sourceName) {
    QSet<QString> keys;
    RowSet rows =
        App::db->Query("SELECT ProfileKey FROM ProfileKeys WHERE SourceName = ?", {sourceName});
    for (; !rows.AfterLastRow(); rows.MoveToNextRow()) keys.insert(rows.Text("ProfileKey"));
    return keys;
}

}  // namespace

QString Refusal(const DataTemplate& importTemplate, const Utf8Lines& lines) {
    if (!IsChecked(importTemplate)) return {};
    const qint64 index = KeyFieldIndex(importTemplate.InputColumns);
    if (index < 0) return {};
    const QSet<QString> profileKeys = ProfileKeys(importTemplate.DataSource);
    // The tester's key of the most lines, as the file holds it; the first of equals.
    QHash<QString, qint64> testers;
    // Keeps the keys in the order they came, which the hash does not.
    QStringList seen;
    for (const QString& line : lines) {
        const QStringList fields = line.split('~');
        // A line too short to have the key column is passed over.
        if (index >= fields.size()) continue;
        const QString field = fields.at(index).trimmed();
        const bool isPair = MyHeritageIds::IsWhole(field);
        const QString first = isPair ? MyHeritageIds::TesterPart(field).toString() : field;
        // One known key on either side of a pair is enough, whatever was counted before.
        if (profileKeys.contains(first) ||
            (isPair && profileKeys.contains(MyHeritageIds::MatchPart(field).toString())))
            return {};
        if (first.isEmpty()) continue;
        // This test must precede the increment, which itself inserts the key.
        if (!testers.contains(first)) seen.append(first);
        ++testers[first];
    }
    if (seen.isEmpty()) return {};
    QString tester = seen.first();
    for (const QString& key : seen) {
        // Strictly greater keeps the earlier key on a tie: counts of 3, 5 and 5 pick the second
        // key.
        if (testers.value(key) > testers.value(tester)) tester = key;
    }
    return "No line of this file names the " + importTemplate.DataSource +
           " key of a profile, so nothing of it would be stored.  The file holds the key \"" +
           tester + "\": enter it as the " + importTemplate.DataSource +
           " key of the profile person on the Profiles page, then import the file again.";
}

}  // namespace ProfileKeyCheck
