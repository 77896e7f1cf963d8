#include "reports/ConfirmationGroups.h"

#include <algorithm>
#include <limits>

#include "app/App.h"
#include "common/TextHelpers.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/Statement.h"

namespace ConfirmationGroups {

namespace {

int Depth(qint64 number) {
    int depth = 0;
    while (number > 1) {
        number >>= 1;
        ++depth;
    }
    return depth;
}

// True when number is root or one of root's ancestors.
bool IsInTreeOf(qint64 number, qint64 root) {
    const int above = Depth(number) - Depth(root);
    return above >= 0 && (number >> above) == root;
}

// Depth-first order of two ancestors: the one whose path from the root turns
// towards the father first comes first, and a person before its ancestors.
bool VisitedBefore(qint64 a, qint64 b) {
    const int depthA = Depth(a);
    const int depthB = Depth(b);
    if (depthA == depthB) return a < b;
    if (depthA > depthB) {
        const qint64 down = a >> (depthA - depthB);
        return down == b ? false : down < b;
    }
    const qint64 down = b >> (depthB - depthA);
    return down == a ? true : a < down;
}

// The tree's numbers in root's tree up to the limit, in the order of a
// depth-first visit of every number.
QVector<qint64> VisitOrder(const TreeGroups& tree, qint64 root, qint64 limit) {
    QVector<qint64> numbers;
    if (root < 1 || root > limit) return numbers;
    for (auto entry = tree.cbegin(); entry != tree.cend(); ++entry) {
        if (entry.key() <= limit && IsInTreeOf(entry.key(), root)) numbers.append(entry.key());
    }
    std::sort(numbers.begin(), numbers.end(), VisitedBefore);
    return numbers;
}

}  // namespace

std::optional<TreeGroups> ReadTreeGroups(qint64 profileId) {
    TreeGroups tree;
    if (!App::isConnected || App::isClosing || !App::db) return tree;
    try {
        Statement rows(
            *App::db, "SELECT Seq, GrpName FROM ProfileAhnentafel WHERE ProfileId = ? ORDER BY Id");
        rows.Bind({profileId});
        while (rows.Step()) {
            const qint64 seq = rows.Integer(0);
            if (!tree.contains(seq)) tree.insert(seq, Globals::LowerCase(rows.Text(1)));
        }
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("ConfirmAncestors.AddGroups", error, false);
        return std::nullopt;
    }
    return tree;
}

bool HasParentNumbers(qint64 seq) {
    return seq >= 1 && seq < std::numeric_limits<qint64>::max() / 2;
}

QStringList AssociatedGroups(const TreeGroups& tree, qint64 seq, qint64 limit) {
    QStringList groups;
    for (qint64 n = seq; n > 1; n /= 2) groups.append(tree.value(n));
    if (HasParentNumbers(seq)) {
        for (const qint64 parent : {2 * seq, 2 * seq + 1}) {
            for (const qint64 number : VisitOrder(tree, parent, limit))
                groups.append(tree.value(number));
        }
    }
    groups.removeAll(QString());
    return groups;
}

}  // namespace ConfirmationGroups
