/*
 * Prepares one numbered person of a relative's tree for storage and writes the row. Both public
 * writers go through Store, which checks the number, lets StoredValues clean the fields and then
 * updates or inserts. StoredValues also changes Surname and Name in the object, so
 * toAncestorString gives the cleaned forms once a person has been stored.
 */
#include "records/Ahnentafel.h"

#include <optional>

#include "app/App.h"
#include "app/Dialogs.h"
#include "common/Places.h"
#include "common/Surnames.h"
#include "common/TextHelpers.h"
#include "db/DatabaseError.h"
#include "db/RowSet.h"
#include "records/WriterSession.h"

namespace {

QString StoredName(const QString& name) {
    return Globals::NoDoubleQuote(Globals::TitleCase(name).trimmed());
}

}  // namespace

Ahnentafel::StoredRow Ahnentafel::StoredValues() {
    // The surname is cleaned first because Name may be built from it: "Ann" and "Lee" give "Ann
    // Lee". With both parts empty only the space is left, which trimming removes, so "Private" is
    // used.
    Surname = Globals::FixSurname(Surname);
    if (Name.isEmpty()) Name = GivenName + " " + Surname;
    Name = Name.trimmed();
    if (Name.isEmpty()) Name = "Private";
    return {StoredName(Name),
            StoredName(Surname),
            Born,
            Globals::FixLocationString(BirthPlace),
            Died,
            Globals::FixLocationString(DeathPlace)};
}

qint64 Ahnentafel::AddtoDatabase(qint64 relativeId) {
    return Store(relativeId, true);
}

qint64 Ahnentafel::InsertIntoDatabase(qint64 relativeId) {
    return Store(relativeId, false);
}

qint64 Ahnentafel::Store(qint64 relativeId, bool overwrite) {
    // Returns before StoredValues, so a person without a valid number keeps its fields unchanged.
    if (Seq < 1) return 0;
    const StoredRow row = StoredValues();
    try {
        // If several rows share relative and number, the one with the lowest Id is taken.
        const std::optional<qint64> id =
            overwrite ? Writer::FirstInteger("SELECT Id FROM Ahnentafel WHERE RelativeId = ? AND "
                                             "Sequence = ? ORDER BY Id LIMIT 1",
                                             relativeId, Seq)
                      : std::nullopt;
        if (!id) {
            // Built on the first insert and reused afterwards; the values below must follow the
            // order of these columns.
            static const Writer::InsertInto insert(
                "Ahnentafel", {"RelativeId", "Sequence", "Name", "Surname", "BirthYear",
                               "BirthPlace", "DeathYear", "DeathPlace"});
            return Writer::InsertRow(insert, relativeId, Seq, row.Name, row.Surname, row.BirthYear,
                                     row.BirthPlace, row.DeathYear, row.DeathPlace);
        }
        Writer::Run(
            "UPDATE Ahnentafel SET Name = ?, Surname = ?, BirthYear = ?, BirthPlace = ?, "
            "DeathYear = ?, DeathPlace = ? WHERE Id = ?",
            row.Name, row.Surname, row.BirthYear, row.BirthPlace, row.DeathYear, row.DeathPlace,
            *id);
        return *id;
    } catch (const DatabaseError& error) {
        // During an import the caller logs the word with its line.
        ErrMsg = "Database Error: " + error.Message();
        if (App::ImportState == App::ImportThreadState::NotRunning) Globals::ShowMsg(ErrMsg);
        return -1;
    }
}

QString Ahnentafel::toAncestorString() const {
    QString rest = Name;
    if (!Surname.isEmpty()) {
        // Ignoring case lets "SMITH" be found in "John Smith"; with Born 1850 and Died 0 the
        // result is "SMITH, John b. 1850".
        const qsizetype at = rest.indexOf(Surname, 0, Qt::CaseInsensitive);
        if (at >= 0) rest.remove(at, Surname.size());
    }
    QString text = Surname + ", " + rest.trimmed();
    if (Born > 0) text += " b. " + QString::number(Born);
    if (Died > 0) text += " d. " + QString::number(Died);
    return text;
}
