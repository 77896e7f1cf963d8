/*
 * Works out standard surnames for stored ahnentafel trees and collects the surnames of a person's
 * ancestors. For the first job the rows are read into memory in ascending number with an index by
 * relative and number, then changed standard surnames are written in one transaction. A father
 * takes over his child's result from that memory, so the child has to be worked out before him.
 * The second job maps a profile's numbers to surnames and climbs from one person through a queue
 * of parent numbers.
 */
#include "common/TreeSurnames.h"

#include <QHash>
#include <deque>
#include <limits>

#include "app/App.h"
#include "app/Dialogs.h"
#include "common/Lists.h"
#include "common/Surnames.h"
#include "common/TextHelpers.h"
#include "db/DatabaseError.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace Globals {

namespace {

struct TreeRow {
    QVariant id;
    qint64 relativeId = 0;
    qint64 sequence = 0;
    QString surname;
    QVariant stdSurname;  // as stored
};

using TreeKey = std::pair<qint64, qint64>;  // RelativeId, Sequence

// The rows in ascending number, and where the first row of each number stands.
struct Tree {
    QVector<TreeRow> rows;
    // Holds positions in rows, so the rows must keep their places once this is filled.
    QHash<TreeKey, qsizetype> firstRow;
};

Tree ReadTree(RowSet& rows) {
    Tree tree;
    for (; !rows.AfterLastRow(); rows.MoveToNextRow()) {
        const TreeRow row{rows.Value("Id"), rows.Integer("RelativeId"), rows.Integer("Sequence"),
                          rows.Text("Surname"), rows.Value("StdSurname")};
        // A row without a number still gets a standard surname, but it is not entered as a
        // possible child.
        const bool numbered =
            !rows.Value("RelativeId").isNull() && !rows.Value("Sequence").isNull();
        const TreeKey key{row.relativeId, row.sequence};
        // With rows sorted by Sequence and Id, a repeated number keeps its lowest Id. The size
        // before the append is this row's own position.
        if (numbered && !tree.firstRow.contains(key)) tree.firstRow.insert(key, tree.rows.size());
        tree.rows.append(row);
    }
    return tree;
}

QString StandardSurnameOf(const TreeRow& row, const Tree& tree) {
    QString standard = ToStdSurname(row.surname);
    // An even number is a father and half of it his child: 6 looks up 3. Under a child's standard
    // Smith, a father Smyth gets Smith, while Jones keeps his own.
    if (row.sequence != 1 && isEven(row.sequence)) {
        const auto child = tree.firstRow.constFind({row.relativeId, row.sequence / 2});
        if (child != tree.firstRow.constEnd()) {
            const QString childStandard = tree.rows.at(*child).stdSurname.toString();
            if (childStandard.left(1).compare(row.surname.left(1), Qt::CaseInsensitive) == 0)
                standard = childStandard;
        }
    }
    // A child's lnu is not handed on: a father Lopez passes the first-letter test, but the text is
    // cleared and his own surname decides.
    if (standard.compare("lnu", Qt::CaseInsensitive) == 0) standard.clear();
    if (standard.isEmpty()) standard = ToStdSurname(row.surname);
    return standard;
}

void SaveStandardSurnames(Tree& tree) {
    Transaction transaction(*App::db);
    Statement update(*App::db, "UPDATE Ahnentafel SET StdSurname = ? WHERE Id = ?");
    for (TreeRow& row : tree.rows) {
        const QString standard = StandardSurnameOf(row, tree);
        // A stored null reads as empty text, so without the null test an empty standard surname
        // would never replace it.
        if (row.stdSurname.isNull() || row.stdSurname.toString() != standard)
            update.Execute({standard, row.id});
        // The father, who comes later in this loop, reads this new value instead of the one the
        // query gave.
        row.stdSurname = standard;
    }
    transaction.Commit();
}

// The Surname of each numbered person of a profile's tree, the first row of each number.
QHash<qint64, QString> ProfileTreeSurnames(qint64 profileId) {
    QHash<qint64, QString> surnames;
    auto rows = App::GetData(
        "SELECT Seq, Surname FROM ProfileAhnentafel WHERE ProfileId = ? ORDER BY Id", {profileId});
    if (!rows) return surnames;
    for (; !rows->AfterLastRow(); rows->MoveToNextRow()) {
        const qint64 number = rows->Integer("Seq");
        if (!rows->Value("Seq").isNull() && !surnames.contains(number))
            surnames.insert(number, rows->Text("Surname"));
    }
    return surnames;
}

bool HasParentNumbers(qint64 number) {
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    // Both 2n and 2n + 1 must fit, as signed overflow is undefined; the largest number let through
    // gives exactly kMax as the mother.
    return number <= (kMax - 1) / 2 && number >= kMin / 2;
}

// The walk stops after 5001 passes, enough for a tree of 2,500 persons.
constexpr int kMaxPasses = 5000;

}  // namespace

void AssignStdSurnames(qint64 relativeId) {
    const QString select = "SELECT Id, RelativeId, Sequence, Surname, StdSurname FROM Ahnentafel";
    auto rows =
        relativeId == -1
            ? App::GetData(select + " ORDER BY Sequence, Id")
            : App::GetData(select + " WHERE RelativeId = ? ORDER BY Sequence, Id", {relativeId});
    if (!rows) return;
    Tree tree = ReadTree(*rows);
    try {
        SaveStandardSurnames(tree);
    } catch (const DatabaseError& error) {
        ShowMsg("Database Error: " + error.Message());
    }
}

QStringList ToAncestorSurnames(qint64 profileAhnentafelId) {
    const auto start =
        App::GetData("SELECT ProfileId, Seq, Surname FROM ProfileAhnentafel WHERE Id = ?",
                     {profileAhnentafelId});
    if (!start) return {};
    QStringList surnames{start->Text("Surname")};
    const QHash<qint64, QString> tree = ProfileTreeSurnames(start->Integer("ProfileId"));
    // Breadth first, mothers before fathers; a missing person ends that line.
    std::deque<qint64> queue{start->Integer("Seq")};
    // The start takes one pass and each person found adds two: 2,500 persons need 1 + 2 * 2,500 =
    // 5001. The limit also ends a walk from number 0, whose double is 0 again.
    for (int pass = 0; !queue.empty() && pass <= kMaxPasses; ++pass) {
        const qint64 number = queue.front();
        const auto person = tree.constFind(number);
        if (person != tree.constEnd()) {
            surnames.append(*person);
            if (HasParentNumbers(number)) {
                for (const qint64 parent : {2 * number + 1, 2 * number}) {
                    const auto found = tree.constFind(parent);
                    if (found != tree.constEnd()) surnames.append(*found);
                    queue.push_back(parent);
                }
            }
        }
        queue.pop_front();
    }
    // A parent's surname is added when found and again on its own pass; the repeats go here.
    return ToUniqueSortedList(surnames.join(','), ",");
}

}  // namespace Globals
