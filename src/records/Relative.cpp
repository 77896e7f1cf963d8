/*
 * Adds and renames a relative's rows in MatchKeys and brings imported texts into the form in which
 * they are stored. AddMatchKeyRecord turns a database error into false, while the key methods
 * beneath it let the error pass, so that a larger write can undo its work.
 */
#include "records/Relative.h"

#include <QStringList>

#include "app/App.h"
#include "common/Lists.h"
#include "db/DatabaseError.h"
#include "import/CsvExport.h"
#include "records/WriterSession.h"

// The moment is taken in UTC, which spares a read of the local time zone.
Relative::Relative() : Status_Date(QDateTime::currentDateTimeUtc()) {}

bool Relative::AddMatchKeyRecord(qint64 sourceCode, const QString& key, const QString& name) {
    if (key.isEmpty() || Id == -1) return false;
    try {
        InsertKeyIfNew(sourceCode, key, name);
    } catch (const DatabaseError&) {
        return false;
    }
    return true;
}

void Relative::InsertKeyIfNew(qint64 sourceCode, const QString& key, const QString& name) {
    // The lookup goes by key and source, not by relative: a key that another relative holds there
    // is left with that one.
    if (Writer::ToRelativeId(key, sourceCode) == -1) InsertKey(sourceCode, key, name);
}

void Relative::InsertKey(qint64 sourceCode, const QString& key, const QString& name) {
    static const Writer::InsertInto insert(
        "MatchKeys", {"MatchSource", "MatchKey", "RelativeId", "IsNew", "isPrimaryKey", "MatchName"});
    // The values must stand in the order of the column list above; Id must already be that of the
    // stored relative.
    Writer::InsertRow(insert, sourceCode, key, Id, true, true, name);
}

void Relative::UpdateKeyName(const QString& key, qint64 sourceCode, const QString& name) {
    if (name.isEmpty()) return;
    Writer::Execute(
        "UPDATE MatchKeys SET MatchName = ? WHERE Id = (SELECT Id FROM MatchKeys WHERE "
        "MatchKey = ? AND MatchSource = ? ORDER BY Id LIMIT 1)",
        {name, key, sourceCode});
}

void Relative::Set23andMeSharing(const QString& state) {
    const auto is = [&state](const char* word) {
        return state.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    };
    if (is("SHARED")) {
        M23_Sharing = true;
    } else if (is("OPEN_SHARING")) {
        M23_OpenSharing = true;
    } else if (is("NONE") || is("PRE_YOUDOT_ANON") || is("PRE_YOUDOT_PUBLIC")) {
        // A state that matches none of these words leaves the flags and the status alone.
        Status = 12;
    }
}

QString Relative::FormatSurnameList(const QString& text) {
    QString list = text;
    // All separators become semicolons first: "Smith/Jones|Brown" goes on as "Smith;Jones;Brown".
    list.replace('|', ';').replace('/', ';').replace('\\', ';').replace(',', ';');
    return Globals::ToFormatedSurnameList(list, ";");
}

void Relative::SetImportedSurnameList(const QString& text) {
    Surname_List = FormatSurnameList(text);
    // This copy lets the later write see, by comparing, that the list is already formatted.
    m_importedSurnameList = Surname_List;
}

QString Relative::FormatEthnicity(const QString& text) {
    QString list = text;
    // Blanks inside a part go too: "[Irish, East Asian]" gives the lines "Irish" and "EastAsian".
    list.remove(' ').remove('[').remove(']');
    return list.split(',').join(Globals::EndOfLine());
}

QString Relative::FormatLocations(const QString& text) {
    QString places = text;
    places.replace(App::CR(), ",").replace(App::Tab(), ",");
    places.replace("&amp;", "&", Qt::CaseInsensitive);
    return places.replace(",,", ",");
}
