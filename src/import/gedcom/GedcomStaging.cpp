/*
 * Holds the people, residences and marriages of one GEDCOM load in an SQLite database in memory.
 * CreateTables has to succeed before anything is inserted. AddAncestor then returns row Ids, by
 * which SetLinks can later rewrite a person's number and parents, and Step2 adds the couples. The
 * insert and update statements stay in members between calls, so their SQL is not prepared again
 * for each row. CreateTables, GetData and AddAncestor turn a database error into a return value,
 * while SetLinks, Step2 and DeleteAncestors let it pass to the caller.
 */
#include "import/gedcom/GedcomStaging.h"

#include <sqlite3.h>

#include "app/App.h"
#include "app/Dialogs.h"
#include "common/Surnames.h"
#include "common/TextHelpers.h"
#include "import/gedcom/Family.h"
#include "import/gedcom/GedcomLineReader.h"
#include "import/gedcom/Individual.h"

namespace {

// Takes the place of an empty surname or given name in a staged row.
const QString kNoName = QStringLiteral("_____");

// Run in this order: SQLite applies a page size only while the database is still empty, and an
// index needs its table.
const char* const kSetUp[] = {
    "PRAGMA page_size = 4096",
    "PRAGMA cache_size = 20000",
    "create table if not exists Marriages ( Id INTEGER, ProfileId INTEGER, FatherId INTEGER, "
    "MotherId INTEGER, Marriage_Date TEXT, Marriage_Location TEXT, PRIMARY KEY (Id) );",
    "create table if not exists Residences ( Id INTEGER, ProfileId INTEGER, AncestorId INTEGER, "
    "Residence_Date TEXT, Residence_Location TEXT, FOREIGN KEY(AncestorId) REFERENCES "
    "Ancestors(Id), PRIMARY KEY (Id) );",
    "create table if not exists Ancestors ( Id INTEGER, ProfileId INTEGER, GedcomId  INTEGER, "
    "FatherId INTEGER, MotherId INTEGER, Generation INTEGER, Surname TEXT, Given_Name TEXT, "
    "Sex TEXT, Birth_Date TEXT, Birth_Location TEXT, SpouseId INTEGER, Marriage_Date TEXT, "
    "Marriage_Location TEXT, Death_Date TEXT, Death_Location TEXT, isMaternal INTEGER, "
    "isPaternal INTEGER, isXM INTEGER, isXP INTEGER, Event_Summary TEXT, Times_Marked INTEGER, "
    "PRIMARY KEY (Id) );",
    // Every later step looks people up by number, residences by person and
    // marriages by couple.
    "create index if not exists StagedGedcomId on Ancestors (GedcomId)",
    "create index if not exists StagedResidence on Residences (AncestorId)",
    "create index if not exists StagedCouple on Marriages (FatherId, MotherId)",
};

// Once the statement exists, sql is ignored, so one member must be given the same text on each
// call. The tables must exist by the first call, since SQLite resolves their names when it
// prepares.
Statement& Prepared(std::unique_ptr<Statement>& statement, Database& db, const char* sql) {
    if (!statement) statement = std::make_unique<Statement>(db, sql);
    return *statement;
}

}  // namespace

// ":memory:" is SQLite's name for a database without a file; its content is gone when the
// connection closes. No table exists until CreateTables has run.
GedcomStaging::GedcomStaging() : m_db(std::make_unique<Database>(":memory:")) { m_db->Create({}); }

// Members are destroyed in reverse order of declaration, so m_db, declared first, outlives the
// statements prepared on it.
GedcomStaging::~GedcomStaging() = default;

bool GedcomStaging::CreateTables() {
    try {
        for (const char* sql : kSetUp) m_db->Execute(sql);
        return true;
    } catch (const DatabaseError& error) {
        Globals::ShowMsg("In Memory Database: " + error.Message());
        return false;
    }
}

std::optional<RowSet> GedcomStaging::GetData(const QString& sql, const QVariantList& values) {
    try {
        return m_db->Query(sql, values);
    } catch (const DatabaseError&) {
        return std::nullopt;
    }
}

// The index on GedcomId is not a unique one, so several rows can come back.
std::optional<RowSet> GedcomStaging::GetAncestor(qint64 gedcomId) {
    return GetData("SELECT * FROM Ancestors WHERE GedcomId = ?", {gedcomId});
}

// The row starts under profile -1, whatever individual.ProfileId holds, with no spouse, marriage
// or marks; those columns are filled when a profile is saved.
qint64 GedcomStaging::AddAncestor(Individual& individual) {
    try {
        // Held from the insert until its row Id is read: SQLite keeps that Id per connection, and
        // another thread's insert in between would replace it.
        std::lock_guard lock(m_db->Mutex());
        individual.Surname = Globals::FixSurname(individual.Surname);
        // Tested after FixSurname, so that a surname it leaves empty gets the placeholder too.
        if (individual.Surname.isEmpty()) individual.Surname = kNoName;
        if (individual.Given_Name.isEmpty()) individual.Given_Name = kNoName;
        Prepared(m_addPerson, *m_db,
                 "INSERT INTO Ancestors (ProfileId, GedcomId, FatherId, MotherId, Generation, "
                 "Surname, Given_Name, Sex, Birth_Date, Birth_Location, SpouseId, Marriage_Date, "
                 "Marriage_Location, Death_Date, Death_Location, isMaternal, isPaternal, isXM, "
                 "isXP, Event_Summary, Times_Marked) "
                 "VALUES (-1, ?, ?, ?, ?, ?, ?, ?, ?, ?, -1, '', '', ?, ?, 0, 0, 0, 0, ?, 0)")
            .Run(individual.GedcomId, individual.FatherId, individual.MotherId,
                 individual.Generation, Globals::NoDoubleQuote(individual.Surname),
                 Globals::NoDoubleQuote(individual.Given_Name), individual.Sex,
                 individual.Birth.Fact_Date_Text, individual.Birth.Place,
                 individual.Death.Fact_Date_Text, individual.Death.Place, individual.Event_Summary);
        // Read before the residences are added, because each of those inserts changes the
        // connection's last row Id.
        const qint64 ancestorId = sqlite3_last_insert_rowid(m_db->Handle());
        Statement& addResidence =
            Prepared(m_addResidence, *m_db,
                     "INSERT INTO Residences (AncestorId, Residence_Date, Residence_Location) "
                     "VALUES (?, ?, ?)");
        for (const Fact& residence : std::as_const(individual.Residences))
            addResidence.Run(ancestorId, residence.Fact_Date_Text, residence.Place);
        return ancestorId;
    } catch (...) {
        // A person that cannot be staged is left out, as much of it as was written kept.
        return -1;
    }
}

// Matches on the row Id because the GEDCOM number is itself one of the columns being rewritten.
void GedcomStaging::SetLinks(const QVector<PersonLinks>& links) {
    Statement& setLinks =
        Prepared(m_setLinks, *m_db,
                 "UPDATE Ancestors SET GedcomId = ?, FatherId = ?, MotherId = ? WHERE Id = ?");
    for (const PersonLinks& person : links)
        setLinks.Run(person.GedcomId, person.FatherId, person.MotherId, person.key);
}

// A couple with two families gets two rows. The marriage lookup in StagedSummaries keeps the one
// with the lowest Id, so the order of families decides which marriage is used.
void GedcomStaging::Step2(const QList<Family>& families) {
    Statement& addMarriage =
        Prepared(m_addMarriage, *m_db,
                 "INSERT INTO Marriages (FatherId, MotherId, Marriage_Date, Marriage_Location) "
                 "VALUES (?, ?, ?, ?)");
    for (const Family& family : families)
        addMarriage.Run(family.FatherId, family.MotherId, family.Marriage.Fact_Date_Text,
                        family.Marriage.Place);
}

// Opens no transaction, so only the caller's keeps the two deletes together. The profile's rows in
// ProfileAhnentafel are not touched here; the tree walk clears them.
void GedcomStaging::DeleteAncestors(qint64 profileId) {
    App::db->Execute("DELETE FROM ProfileSurnames WHERE ProfileId = ?", {profileId});
    App::db->Execute("DELETE FROM Ancestors WHERE ProfileId = ?", {profileId});
}
