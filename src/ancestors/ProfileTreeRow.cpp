/*
 * Moves ProfileAhnentafel rows between the database and ProfileTreeRow. One column list serves
 * both reading and inserting, so the field positions in CurrentRow and the values in Insert must
 * follow its order. Whole trees are read by Id and then sorted by number, which is the order that
 * the lookup by number relies on.
 */
#include "ancestors/ProfileTreeRow.h"

#include <sqlite3.h>

#include <algorithm>

#include "common/Conversions.h"
#include "db/Database.h"
#include "db/Statement.h"

namespace {

// A column added here needs a matching index in CurrentRow, a placeholder in the inserter and a
// value in Insert.
QString TreeColumns() {
    return "ProfileId, Seq, Generation, Surname, Name, " + PersonFacts::Columns() +
           ", StandardSurname, GrpName";
}

// Expects Id in front of TreeColumns. The person facts fill columns 6 to 17, which puts
// StandardSurname at 18.
ProfileTreeRow CurrentRow(const Statement& query) {
    ProfileTreeRow row;
    row.Id = query.Integer(0);
    row.ProfileId = query.Integer(1);
    row.Seq = query.Integer(2);
    row.Generation = query.Integer(3);
    row.Surname = query.Text(4);
    row.Name = query.Text(5);
    row.ReadFacts(query, 6);
    row.StandardSurname = query.Text(18);
    row.GrpName = query.Text(19);
    return row;
}

}  // namespace

std::optional<ProfileTreeRow> ProfileTreeRow::Read(Database& db, qint64 id) {
    Statement query(db, "SELECT Id, " + TreeColumns() + " FROM ProfileAhnentafel WHERE Id = ?");
    query.Bind({id});
    if (!query.Step()) return std::nullopt;
    return CurrentRow(query);
}

QVector<ProfileTreeRow> ProfileTreeRow::ReadTree(Database& db, qint64 profileId) {
    // The profile's index gives the rows by Id; a stable sort by number here is
    // cheaper than the engine's sorter over every column.
    Statement query(db, "SELECT Id, " + TreeColumns() +
                            " FROM ProfileAhnentafel WHERE ProfileId = ? ORDER BY Id");
    query.Bind({profileId});
    QVector<ProfileTreeRow> rows;
    while (query.Step()) rows.append(CurrentRow(query));
    SortBySeq(rows);
    return rows;
}

void SortBySeq(QVector<ProfileTreeRow>& rows) {
    // Compares Seq alone; the stable sort keeps rows of equal number in their Id order.
    const auto bySeq = [](const ProfileTreeRow& a, const ProfileTreeRow& b) { return a.Seq < b.Seq; };
    if (!std::is_sorted(rows.cbegin(), rows.cend(), bySeq))
        std::stable_sort(rows.begin(), rows.end(), bySeq);
}

QHash<qint64, const ProfileTreeRow*> FirstRowOfEachSeq(const QVector<ProfileTreeRow>& rows) {
    QHash<qint64, const ProfileTreeRow*> first;
    first.reserve(rows.size());
    for (const ProfileTreeRow& row : rows) {
        // The pointers lead into rows, so the vector must outlive the result and must not grow or
        // be reordered meanwhile.
        if (!first.contains(row.Seq)) first.insert(row.Seq, &row);
    }
    return first;
}

ProfileTreeRowInserter::ProfileTreeRowInserter(Database& db)
    : m_db(db),
      m_insert(std::make_unique<Statement>(
          db, "INSERT INTO ProfileAhnentafel (" + TreeColumns() +
                  ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")) {}

// Defined here because the header only declares Statement, and unique_ptr needs the full type to
// delete it.
ProfileTreeRowInserter::~ProfileTreeRowInserter() = default;

qint64 ProfileTreeRowInserter::Insert(const ProfileTreeRow& row) {
    // The last row id belongs to the connection, so the lock spans both calls; otherwise another
    // thread's insert in between could change it.
    std::lock_guard lock(m_db.Mutex());
    m_insert->Run(row.ProfileId, row.Seq, row.Generation, row.Surname, row.Name, row.Sex,
                  row.Birth_Date, row.Birth_Location, row.Marriage_Date, row.Marriage_Location,
                  row.Death_Date, row.Death_Location, row.isMaternal, row.isPaternal, row.isXM,
                  row.isXP, row.Event_Summary, row.StandardSurname, row.GrpName);
    return sqlite3_last_insert_rowid(m_db.Handle());
}
