/*
 * Saves a staged GEDCOM load as the ancestor tree of one profile. Ancestors are marked from the
 * chosen root, given marriages and summaries in memory, and copied out as plain rows, which then
 * replace the profile's stored ancestors. Two transactions are nested, one on the staging database
 * and one on the user's database; the user's is committed first, and neither is when storing
 * fails. Rows, persons, sequence numbers and new Ids are matched by position alone, so their order
 * must not change on the way.
 */
#include "import/gedcom/GedcomSave.h"

#include <sqlite3.h>

#include <optional>

#include "ancestors/StagedTreeConversion.h"
#include "app/App.h"
#include "app/MainLink.h"
#include "common/Conversions.h"
#include "common/Lists.h"
#include "common/RecordAccess.h"
#include "common/RecordLookups.h"
#include "common/TextHelpers.h"
#include "db/DatabaseReport.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "import/gedcom/AncestorMarking.h"
#include "import/gedcom/GedcomStaging.h"
#include "import/gedcom/GedcomTreeConversion.h"
#include "import/gedcom/StagedAncestors.h"
#include "import/gedcom/StagedSummaries.h"

namespace GedcomSave {
namespace {

// In the order of the rows that TakeMarkedRows gives.
const QString kCopiedColumns =
    "GedcomId, FatherId, MotherId, Generation, Surname, Given_Name, Sex, Birth_Date, "
    "Birth_Location, SpouseId, Marriage_Date, Marriage_Location, Death_Date, Death_Location, "
    "isMaternal, isPaternal, isXM, isXP, Event_Summary, Times_Marked";
// Positions count from 0: GedcomId is 0, so Surname is 4 and Event_Summary 18. A change to
// kCopiedColumns must be made here, in AsPersons and in TakeMarkedRows as well.
constexpr int kSurnameColumn = 4;
constexpr int kSummaryColumn = 18;

// Nothing is marked without a current profile or without the chosen profile's row.
bool CanMark(qint64 profileId) {
    if (MainLink::Current().CurrentProfileId().value_or(-1) < 0) return false;
    const std::optional<RowSet> profile = Globals::ToProfile(QString::number(profileId), 5);
    return profile && !profile->AfterLastRow();
}

// Handles its own database error, so that a failed reload after the commits does not make a
// finished save count as failed.
void ReloadSurnames() {
    try {
        App::LoadMySurnames();
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("App.LoadMySurnames", error, false);
    }
}

// The rows as the tree conversion reads them once stored; each one's place
// stands for its Id until it has one.
QVector<StagedPerson> AsPersons(const QVector<QVariantList>& rows, qint64 profileId) {
    // Null has to become -1 here, as toLongLong alone would turn it into 0.
    const auto number = [](const QVariant& value) {
        return value.isNull() ? -1 : value.toLongLong();
    };
    QVector<StagedPerson> persons;
    persons.reserve(rows.size());
    for (int place = 0; place < rows.size(); ++place) {
        const QVariantList& row = rows[place];
        StagedPerson& person = persons.emplace_back();
        person.Id = place;
        person.ProfileId = profileId;
        person.GedcomId = number(row[0]);
        person.FatherId = number(row[1]);
        person.MotherId = number(row[2]);
        person.Generation = row[3].toLongLong();
        person.Surname = row[4].toString();
        person.Given_Name = row[5].toString();
        person.Sex = row[6].toString();
        person.Birth_Date = row[7].toString();
        person.Birth_Location = row[8].toString();
        // The index jumps from 8 to 10 because SpouseId, at 9, is not carried over; nor is
        // Times_Marked, at 19.
        person.Marriage_Date = row[10].toString();
        person.Marriage_Location = row[11].toString();
        person.Death_Date = row[12].toString();
        person.Death_Location = row[13].toString();
        person.isMaternal = Globals::FlagValue(row[14]);
        person.isPaternal = Globals::FlagValue(row[15]);
        person.isXM = Globals::FlagValue(row[16]);
        person.isXP = Globals::FlagValue(row[17]);
        person.Event_Summary = row[kSummaryColumn].toString();
    }
    return persons;
}

}  // namespace

QVector<QVariantList> TakeMarkedRows(StagedAncestors& staged, qint64 profileId) {
    QVector<QVariantList> rows;
    for (StagedAncestor& p : staged.Rows()) {
        // Rows of other profiles, without a generation or beyond kTopGeneration are passed over; a
        // row exactly at kTopGeneration is taken.
        if (!p.InProfile(profileId) || !p.Generation ||
            *p.Generation > StagedTreeConversion::kTopGeneration)
            continue;
        rows.append({StagedCell(p.GedcomId),
                     StagedCell(p.FatherId),
                     StagedCell(p.MotherId),
                     StagedCell(p.Generation),
                     StagedCell(p.Surname),
                     StagedCell(p.Given_Name),
                     StagedCell(p.Sex),
                     StagedCell(p.Birth_Date),
                     StagedCell(p.Birth_Location),
                     StagedCell(p.SpouseId),
                     StagedCell(p.Marriage_Date),
                     StagedCell(p.Marriage_Location),
                     StagedCell(p.Death_Date),
                     StagedCell(p.Death_Location),
                     StagedCell(p.isMaternal),
                     StagedCell(p.isPaternal),
                     StagedCell(p.isXM),
                     StagedCell(p.isXP),
                     StagedCell(p.Event_Summary),
                     StagedCell(p.Times_Marked)});
        // Called only after all the cells of the row have been taken.
        p.Release();
    }
    return rows;
}

// Inserts the rows and gives their new Ids in the same order, so ids[place] belongs to
// rows[place]. seqNums needs an entry for every row. It opens no transaction: the caller must hold
// one and leave it uncommitted when the result is false.
bool SaveAncestorsToDisk(const QVector<QVariantList>& rows, qint64 profileId,
                         const QVector<std::optional<qint64>>& seqNums, QVector<qint64>& ids,
                         const SurnameUpdate& updateSurnames) {
    // There are 22 parameters: ProfileId is 1, the 20 copied columns are 2 to 21 and SeqNum is 22,
    // which is row.size() + 2 below.
    Statement insert(*App::db, "INSERT INTO Ancestors (ProfileId, " + kCopiedColumns +
                                   ", SeqNum) VALUES (?" + QString(", ?").repeated(21) + ")");
    QStringList surnames;
    QHash<QString, QString> titleCased;
    ids.clear();
    for (int place = 0; place < rows.size(); ++place) {
        const QVariantList& row = rows[place];
        insert.BindValue(1, profileId);
        for (int column = 0; column < row.size(); ++column)
            insert.BindValue(column + 2, row[column]);
        insert.BindValue(row.size() + 2, seqNums[place] ? QVariant(*seqNums[place]) : QVariant());
        insert.Step();
        // SQLite takes new values for a statement only after it has been reset.
        insert.Reset();
        // Read straight after the insert, since the next insert on this connection changes it.
        ids.append(sqlite3_last_insert_rowid(App::db->Handle()));
        // A family's surname recurs row after row: each is title-cased once.
        const QString surname = row.at(kSurnameColumn).toString();
        auto titled = titleCased.constFind(surname);
        if (titled == titleCased.cend())
            titled = titleCased.insert(surname, Globals::TitleCase(surname));
        surnames.append(*titled);
    }
    // Without a callback the inserts alone count as success; with one, its answer decides whether
    // the caller commits.
    return !updateSurnames ||
           updateSurnames(profileId, Globals::ToUniqueSortedList(surnames.join(","), ","));
}

// Returns true only after both commits. Database errors and other standard exceptions are reported
// here and end in false.
bool Save(GedcomStaging& staging, qint64 profileId, qint64 rootId,
          const SurnameUpdate& updateSurnames) {
    if (!Globals::DatabaseReady()) return false;
    Database& stagingDb = staging.inMemoryDB();
    try {
        Transaction stagingWork(stagingDb);
        // Marked, married and summarised in memory; each changed staged row
        // is written once.
        StagedAncestors staged(stagingDb);
        // Stays empty when nothing can be marked, and the profile's GedcomId is then left as it
        // is.
        std::optional<qint64> rootGedcomId;
        if (CanMark(profileId))
            rootGedcomId = AncestorMarking::MarkAncestors(staged, profileId, rootId);
        StagedSummaries::UpdateMarriages(staged, profileId);
        StagedSummaries::UpdateEventSummary(staged, profileId);
        // Taken after marking, marriages and summaries, because the rows are copies and would miss
        // later changes.
        const QVector<QVariantList> rows = TakeMarkedRows(staged, profileId);
        staged.Store();
        bool stored = true;
        {
            // One transaction under the connection's own journal: a process
            // death inside its commit leaves the file as it was before it.
            Transaction userWork(*App::db);
            // The old tree goes first, in the same transaction as the new rows. When no row was
            // marked, stored stays true and the deletion is committed on its own.
            GedcomStaging::DeleteAncestors(profileId);
            // By Id: two profiles may share a name.
            if (rootGedcomId)
                App::db->Execute("UPDATE Profiles SET GedcomId = ? WHERE Id = ?",
                                 {*rootGedcomId, profileId});
            // The rows are stored numbered, not numbered again once stored.
            QVector<StagedPerson> persons = AsPersons(rows, profileId);
            QVector<qint64> ids;
            if (!rows.isEmpty())
                stored = SaveAncestorsToDisk(
                    rows, profileId, GedcomTreeConversion::Numbers(persons), ids, updateSurnames);
            if (stored) {
                // Until now Id held the row's place, which was enough for numbering; the
                // conversion needs the Ids the database gave. Without rows ids is empty and the
                // loop does nothing.
                for (int place = 0; place < ids.size(); ++place) persons[place].Id = ids[place];
                GedcomTreeConversion::UpgradeAncestors(profileId, std::move(persons));
                userWork.Commit();
            }
        }
        if (stored) {
            // Comes after the user's commit, so a failure while storing leaves the staging
            // uncommitted as well.
            stagingWork.Commit();
            // Told only once both transactions are committed, so that whoever reacts finds the new
            // tree stored.
            RecordChanges{.kinds = RecordChanges::ProfileTree, .profileIds = {profileId}}.Tell();
            if (!rows.isEmpty()) ReloadSurnames();
            return true;
        }
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("Load Ancestors", error, false);
    } catch (const std::exception& error) {
        // Wrapped as a DatabaseError with code -1 so that both kinds of failure go through the
        // same report.
        Globals::myDatabaseException("Load Ancestors", DatabaseError(-1, error.what()), false);
    }
    // The surname dictionary may have been reloaded from what was rolled back.
    ReloadSurnames();
    return false;
}

}  // namespace GedcomSave
