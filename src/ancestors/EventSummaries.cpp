#include "ancestors/EventSummaries.h"

#include <QHash>
#include <QVector>
#include <limits>
#include <optional>

#include "ancestors/ProfileTreeRow.h"
#include "app/App.h"
#include "common/TextHelpers.h"
#include "db/DatabaseReport.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace EventSummaries {
namespace {

// The rows of the tree in number order, the first row of each number in the names.
struct Tree {
    QVector<ProfileTreeRow> rows;
    QHash<qint64, QString> names;

    const QString* NameOf(qint64 seq) const {
        const auto found = names.constFind(seq);
        return found == names.constEnd() ? nullptr : &*found;
    }
};

std::optional<Tree> ReadTree(qint64 profileId) {
    try {
        Statement query(*App::db,
                        "SELECT Id, Seq, Name, Birth_Date, Birth_Location, Death_Date, "
                        "Death_Location FROM ProfileAhnentafel WHERE ProfileId = ? "
                        "ORDER BY Seq, Id");
        query.Bind({profileId});
        Tree tree;
        while (query.Step()) {
            const Statement& cells = query;
            ProfileTreeRow row;
            row.Id = cells.Integer(0);
            row.Seq = cells.Integer(1);
            row.Name = cells.Text(2);
            row.Birth_Date = cells.Text(3);
            row.Birth_Location = cells.Text(4);
            row.Death_Date = cells.Text(5);
            row.Death_Location = cells.Text(6);
            if (!tree.names.contains(row.Seq)) tree.names.insert(row.Seq, row.Name);
            tree.rows.append(std::move(row));
        }
        return tree;
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("App.GetData", error, false);
        return std::nullopt;
    }
}

}  // namespace

QString SummaryText(const ProfileTreeRow& person, const Relations& relations) {
    QString text = "Birth: " + person.Birth_Date + " in " + person.Birth_Location + "\n" +
                   "Death: " + person.Death_Date + " in " + person.Death_Location + "\n\n";
    if (relations.father) text += "Father:  " + *relations.father + "\n";
    if (relations.mother) text += "Mother:  " + *relations.mother + "\n";
    if (person.Seq > 1 && relations.spouse) text += "Spouse:  " + *relations.spouse;
    return text;
}

void UpdateEventSummary(qint64 profileId) {
    const std::optional<Tree> tree = ReadTree(profileId);
    if (!tree || tree->rows.isEmpty()) return;
    Transaction update(*App::db);
    Statement save(*App::db, "UPDATE ProfileAhnentafel SET Event_Summary = ? WHERE Id = ?");
    for (const ProfileTreeRow& row : tree->rows) {
        const qint64 n = row.Seq;
        const bool hasParents = n >= 0 && n <= std::numeric_limits<qint64>::max() / 2 - 1;
        const qint64 spouse = Globals::isEven(n) ? n + 1 : n - 1;
        const Relations relations{hasParents ? tree->NameOf(2 * n) : nullptr,
                                  hasParents ? tree->NameOf(2 * n + 1) : nullptr,
                                  tree->NameOf(spouse)};
        save.Run(SummaryText(row, relations), row.Id);
    }
    update.Commit();
}

}  // namespace EventSummaries
