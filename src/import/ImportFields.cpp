/*
 * Splits a column map such as "1:3;2:5" into key and column pairs, and picks fields out of a line
 * that the caller has already split. Column numbers count from 1 and field indexes from 0:
 * FieldIndex converts between them and FieldAt checks the result. FieldMissing is a
 * std::exception, so inside RunOrAbort a column outside the line ends the loop with a log entry.
 */
#include "import/ImportFields.h"

#include <algorithm>
#include <cmath>

#include "app/App.h"
#include "common/Conversions.h"
#include "import/ColumnMap.h"
#include "import/ImportLoop.h"
#include "records/DataTemplate.h"

namespace ImportFields {

const QString& FieldAt(const QStringList& fields, qint64 index) {
    if (index < 0 || index >= fields.size()) throw FieldMissing();
    return fields.at(index);
}

qint64 FieldIndex(const QString& columnText) {
    // Column "3" gives index 2; "0" gives -1, which is returned as it stands and refused only by
    // FieldAt.
    return static_cast<qint64>(std::trunc(Globals::LeadingNumber(columnText) - 1));
}

const QString& FieldOfColumn(const QStringList& fields, const QString& columnText) {
    return FieldAt(fields, FieldIndex(columnText));
}

qint64 Chromosome(QStringView field) {
    if (field.compare(QLatin1String("X"), Qt::CaseInsensitive) == 0) return 23;
    const qint64 chr = Globals::LeadingInteger(field);
    return chr == 98 ? 23 : chr;
}

namespace {

struct MapPair {
    qint64 key;
    QString columnText;
    qint64 fieldIndex;
};

// The pairs of the map. An import reads every line through the same map: it
// is split once; the shared copy leaves it intact for a nested call with
// another map.
QVector<MapPair> PairsOf(const QString& columnMap) {
    // Kept per thread, so no lock is needed. An empty list also stands for "nothing split yet", so
    // a map without a usable pair is split again at each call.
    thread_local QString splitMap;
    thread_local QVector<MapPair> pairs;
    if (pairs.isEmpty() || splitMap != columnMap) {
        pairs.clear();
        for (const QString& pair : columnMap.split(';')) {
            const QStringList parts = pair.split(':');
            // A trailing ";" leaves an empty piece with one part, and "1:2:3" has three; both are
            // skipped.
            if (parts.size() == 2)
                pairs.append(
                    {Globals::LeadingInteger(parts.at(0)), parts.at(1), FieldIndex(parts.at(1))});
        }
        splitMap = columnMap;
    }
    return pairs;
}

}  // namespace

void ForEachPair(const QString& columnMap,
                 const std::function<void(qint64 key, const QString& columnText)>& apply) {
    for (const MapPair& pair : PairsOf(columnMap)) apply(pair.key, pair.columnText);
}

void ForEachField(const QString& columnMap,
                  const std::function<void(qint64 key, qint64 fieldIndex)>& apply) {
    for (const MapPair& pair : PairsOf(columnMap)) apply(pair.key, pair.fieldIndex);
}

// currentLine is a reference: a loop that updates it while working gets its latest line logged.
void RunOrAbort(const QString& currentLine, const std::function<void()>& work) {
    try {
        work();
    } catch (const ImportStopped&) {
        // Caught ahead of the general handler so that a stop is not logged as an abort.
        throw;
    } catch (const std::exception&) {
        App::AddToLog("Import Aborted", currentLine, App::eLogFile::AddEntry);
    }
}

qint64 MinimumColumnCount(const QString& columnMap) {
    qint64 highest = 0;
    for (const ColumnMap::Pair& pair : ColumnMap::Pairs(columnMap))
        highest = std::max(highest, ColumnMap::ColumnNumber(pair.column));
    return highest;
}

Settings FromTemplate(const DataTemplate& importTemplate,
                      std::shared_ptr<const Profile> currentProfile, const UserOptions& options) {
    Settings settings;
    settings.InputColumns = importTemplate.InputColumns;
    settings.MatchSource = importTemplate.DataSource;
    settings.UseCurrentProfile =
        importTemplate.ProfileLocation.compare("Use Current Profile", Qt::CaseInsensitive) == 0;
    settings.MinimumColumnCount = MinimumColumnCount(importTemplate.InputColumns);
    settings.CurrentProfile = std::move(currentProfile);
    settings.Options = options;
    return settings;
}

}  // namespace ImportFields
