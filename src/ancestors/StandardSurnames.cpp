#include "ancestors/StandardSurnames.h"

#include <QHash>
#include <algorithm>

#include "ancestors/ProfileTree.h"
#include "ancestors/ProfileTreeRow.h"
#include "ancestors/TreeGroupNames.h"
#include "ancestors/TreeReports.h"
#include "app/App.h"
#include "app/Dialogs.h"
#include "common/FieldAccess.h"
#include "common/RecordAccess.h"
#include "common/Surnames.h"
#include "common/TextHelpers.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace StandardSurnames {
namespace {

// A row of the tree as the pass reads it.
struct NamedRow {
    qint64 id = -1;
    qint64 seq = 0;
    QString surname;
    QString standard;
};

// The profile's rows by number, then Id.
QVector<NamedRow> ReadNamedRows(qint64 profileId) {
    // The profile's index gives the rows by Id; a stable sort by number here is
    // cheaper than the engine's sorter.
    Statement read(*App::db,
                   "SELECT Id, Seq, Surname, StandardSurname FROM ProfileAhnentafel WHERE "
                   "ProfileId = ? ORDER BY Id");
    read.Bind({profileId});
    QVector<NamedRow> rows;
    while (read.Step()) rows.append({read.Integer(0), read.Integer(1), read.Text(2), read.Text(3)});
    const auto bySeq = [](const NamedRow& a, const NamedRow& b) { return a.seq < b.seq; };
    if (!std::is_sorted(rows.cbegin(), rows.cend(), bySeq))
        std::stable_sort(rows.begin(), rows.end(), bySeq);
    return rows;
}

// The first row of each number with its standard surname as the pass has left it.
struct StoredStandard {
    qint64 id = -1;
    QString standard;
};

QHash<qint64, StoredStandard> FirstOfEachSeq(const QVector<NamedRow>& rows) {
    QHash<qint64, StoredStandard> stored;
    stored.reserve(rows.size());
    for (const NamedRow& row : rows) {
        if (!stored.contains(row.seq)) stored.insert(row.seq, {row.id, row.standard});
    }
    return stored;
}

std::optional<QString> ChildStandard(const QHash<qint64, StoredStandard>& stored, qint64 seq) {
    if (seq == 1 || !Globals::isEven(seq)) return std::nullopt;
    const auto child = stored.constFind(ProfileTree::ChildSeq(seq));
    if (child == stored.constEnd()) return std::nullopt;
    return child->standard;
}

// The first row of the profile with that number; nothing when there is none.
std::optional<ProfileTreeRow> RowOfSeq(qint64 profileId, qint64 seq) {
    Statement query(*App::db,
                    "SELECT Id FROM ProfileAhnentafel WHERE ProfileId = ? AND Seq = ? ORDER BY Id "
                    "LIMIT 1");
    const std::optional<qint64> id = query.FirstInteger(profileId, seq);
    if (!id) return std::nullopt;
    return ProfileTreeRow::Read(*App::db, *id);
}

}  // namespace

QString StandardSurnameOf(const QString& surname, const std::optional<QString>& childStandard) {
    const QString own = Globals::ToStdSurname(surname);
    QString standard = childStandard.value_or(own);
    if (standard.compare("lnu", Qt::CaseInsensitive) == 0) standard.clear();
    return standard.isEmpty() ? own : standard;
}

void StandardizeSurnames(qint64 profileId) {
    if (!Globals::DatabaseReady()) return;
    bool learned = false;
    try {
        Transaction pass(*App::db);
        const QVector<NamedRow> rows = ReadNamedRows(profileId);
        QHash<qint64, StoredStandard> stored = FirstOfEachSeq(rows);
        Statement save(*App::db, "UPDATE ProfileAhnentafel SET StandardSurname = ? WHERE Id = ?");
        for (const NamedRow& row : rows) {
            const QString standard = StandardSurnameOf(row.surname, ChildStandard(stored, row.seq));
            // Later rows of the pass see the pair at once; the table is written at the end.
            learned = Globals::LearnMySurname(row.surname, standard) || learned;
            save.Run(standard, row.id);
            StoredStandard& first = stored[row.seq];
            if (first.id == row.id) first.standard = standard;
        }
        pass.Commit();
    } catch (const DatabaseError& error) {
        ProfileTree::ReportDatabaseError(error);
    }
    if (learned) App::SaveMySurnames();
}

bool UpdateStdName(qint64 ancestorId, const QString& standardSurname) {
    Globals::ShowMsg("This will set the Standard Name for this Ancestor and earlier Ancestors");
    const std::optional<qint64> profileId = Globals::CurrentProfileId();
    if (!profileId || !Globals::DatabaseReady()) return false;
    std::optional<ProfileTreeRow> row;
    try {
        row = ProfileTreeRow::Read(*App::db, ancestorId);
    } catch (const DatabaseError& error) {
        ProfileTree::ReportDatabaseError(error);
        return false;
    }
    if (!row) return false;
    const QString old = row->StandardSurname;
    if (old.compare(standardSurname, Qt::CaseInsensitive) == 0) return false;
    Globals::SaveMySurname(standardSurname, standardSurname);
    try {
        while (row) {
            // The setter reports its own failure and then gives the empty text.
            if (Globals::SetProfileAhnentafelField(row->Id, "StandardSurname", standardSurname) !=
                standardSurname)
                break;
            // Without an old name there is nothing to replace in the group name.
            if (!old.isEmpty())
                TreeGroupNames::UpdateGroupName(
                    row->Id, Globals::ReplaceFirst(row->GrpName, old, standardSurname));
            // A number below 1 would never grow by doubling.
            if (row->Seq < 1 || !ProfileTree::HasParentNumbers(row->Seq)) break;
            row = RowOfSeq(*profileId, 2 * row->Seq);
        }
    } catch (const DatabaseError& error) {
        ProfileTree::ReportDatabaseError(error);
    }
    return true;
}

}  // namespace StandardSurnames
