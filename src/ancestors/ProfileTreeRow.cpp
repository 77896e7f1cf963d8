#include "ancestors/ProfileTreeRow.h"

#include <sqlite3.h>

#include <algorithm>

#include "common/Conversions.h"
#include "db/Database.h"
#include "db/Statement.h"

namespace {

const QString kColumns =
    "ProfileId, Seq, Generation, Surname, Name, Sex, Birth_Date, Birth_Location, "
    "Marriage_Date, Marriage_Location, Death_Date, Death_Location, isMaternal, isPaternal, "
    "isXM, isXP, Event_Summary, StandardSurname, GrpName";

ProfileTreeRow CurrentRow(const Statement& query) {
    const Statement& cells = query;
    ProfileTreeRow row;
    row.Id = cells.Integer(0);
    row.ProfileId = cells.Integer(1);
    row.Seq = cells.Integer(2);
    row.Generation = cells.Integer(3);
    row.Surname = cells.Text(4);
    row.Name = cells.Text(5);
    row.Sex = cells.Text(6);
    row.Birth_Date = cells.Text(7);
    row.Birth_Location = cells.Text(8);
    row.Marriage_Date = cells.Text(9);
    row.Marriage_Location = cells.Text(10);
    row.Death_Date = cells.Text(11);
    row.Death_Location = cells.Text(12);
    row.isMaternal = Globals::FlagValue(query.Value(13));
    row.isPaternal = Globals::FlagValue(query.Value(14));
    row.isXM = Globals::FlagValue(query.Value(15));
    row.isXP = Globals::FlagValue(query.Value(16));
    row.Event_Summary = cells.Text(17);
    row.StandardSurname = cells.Text(18);
    row.GrpName = cells.Text(19);
    return row;
}

}  // namespace

std::optional<ProfileTreeRow> ProfileTreeRow::Read(Database& db, qint64 id) {
    Statement query(db, "SELECT Id, " + kColumns + " FROM ProfileAhnentafel WHERE Id = ?");
    query.Bind({id});
    if (!query.Step()) return std::nullopt;
    return CurrentRow(query);
}

QVector<ProfileTreeRow> ProfileTreeRow::ReadTree(Database& db, qint64 profileId) {
    // The profile's index gives the rows by Id; a stable sort by number here is
    // cheaper than the engine's sorter over every column.
    Statement query(db, "SELECT Id, " + kColumns +
                            " FROM ProfileAhnentafel WHERE ProfileId = ? ORDER BY Id");
    query.Bind({profileId});
    QVector<ProfileTreeRow> rows;
    while (query.Step()) rows.append(CurrentRow(query));
    SortBySeq(rows);
    return rows;
}

void SortBySeq(QVector<ProfileTreeRow>& rows) {
    const auto bySeq = [](const ProfileTreeRow& a, const ProfileTreeRow& b) { return a.Seq < b.Seq; };
    if (!std::is_sorted(rows.cbegin(), rows.cend(), bySeq))
        std::stable_sort(rows.begin(), rows.end(), bySeq);
}

QHash<qint64, const ProfileTreeRow*> FirstRowOfEachSeq(const QVector<ProfileTreeRow>& rows) {
    QHash<qint64, const ProfileTreeRow*> first;
    first.reserve(rows.size());
    for (const ProfileTreeRow& row : rows) {
        if (!first.contains(row.Seq)) first.insert(row.Seq, &row);
    }
    return first;
}

ProfileTreeRowInserter::ProfileTreeRowInserter(Database& db)
    : m_db(db),
      m_insert(std::make_unique<Statement>(
          db, "INSERT INTO ProfileAhnentafel (" + kColumns +
                  ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")) {}

ProfileTreeRowInserter::~ProfileTreeRowInserter() = default;

qint64 ProfileTreeRowInserter::Insert(const ProfileTreeRow& row) {
    std::lock_guard lock(m_db.Mutex());
    m_insert->Run(row.ProfileId, row.Seq, row.Generation, row.Surname, row.Name, row.Sex,
                  row.Birth_Date, row.Birth_Location, row.Marriage_Date, row.Marriage_Location,
                  row.Death_Date, row.Death_Location, row.isMaternal, row.isPaternal, row.isXM,
                  row.isXP, row.Event_Summary, row.StandardSurname, row.GrpName);
    return sqlite3_last_insert_rowid(m_db.Handle());
}
