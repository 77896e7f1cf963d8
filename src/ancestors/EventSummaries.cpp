/*
 * Composes the event summaries of a tree and disguises their names for display. UpdateEventSummary
 * loads the whole tree through ReadTree, finds parents and spouse by arithmetic on the person's
 * number, and stores what SummaryText builds. The stored texts keep the names as the tree has
 * them; Shown applies the disguise later, to the layout of SummaryText as well as that of the
 * GEDCOM import, and copies the rest of the text unchanged.
 */
#include "ancestors/EventSummaries.h"

#include <QHash>
#include <QRegularExpression>
#include <QVector>
#include <algorithm>
#include <limits>
#include <optional>

#include "ancestors/ProfileTreeRow.h"
#include "app/App.h"
#include "common/ShownNames.h"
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

    // The pointer leads into names and stays valid as long as the hash is neither changed nor
    // destroyed.
    const QString* NameOf(qint64 seq) const {
        const auto found = names.constFind(seq);
        return found == names.constEnd() ? nullptr : &*found;
    }
};

// No value means a failed read; a profile without rows gives an empty tree.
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
            // QHash::insert would replace an earlier entry, so the test keeps the first row of a
            // number, which by the query's order has the lowest Id. The name must be taken before
            // the row is moved away below.
            if (!tree.names.contains(row.Seq)) tree.names.insert(row.Seq, row.Name);
            tree.rows.append(std::move(row));
        }
        return tree;
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("App.GetData", error, false);
        return std::nullopt;
    }
}

// The name as it is shown, with the blanks around it.
QString ShownName(const QString& text, ShownNames& shown) {
    const QString name = text.trimmed();
    if (name.isEmpty()) return text;
    // The trimmed name begins with a non-blank, so its first occurrence is right after the leading
    // blanks: with two blanks before "Ann" it is at 2, and the text from 5 on is the trailing
    // part.
    const qsizetype at = text.indexOf(name);
    return text.first(at) + shown.Of(name) + text.sliced(at + name.size());
}

// The names of a relation line as they are shown; a "Parents:" line names the
// father, " and ", the mother.
QString ShownRelations(const QString& label, const QString& names, ShownNames& shown) {
    const qsizetype between =
        label.compare("Parents", Qt::CaseInsensitive) == 0 ? names.indexOf(" and ") : -1;
    if (between < 0) return ShownName(names, shown);
    // 5 is the length of " and ": " John and Mary" has it at 5 and splits into " John" and, from
    // 10 on, "Mary".
    return ShownName(names.first(between), shown) + " and " +
           ShownName(names.sliced(between + 5), shown);
}

// The length of the person's name that opens a summary of the GEDCOM import,
// whose other lines all begin with "- "; 0 for a summary of another layout.
qsizetype OpeningNameLength(const QString& summary) {
    static const QRegularExpression lineEnd("\\r\\n|\\n|\\r");
    const QStringList lines = summary.split(lineEnd);
    const QString& first = lines.constFirst();
    // The colon test sets aside the layout of SummaryText, which opens with "Birth:".
    if (first.trimmed().isEmpty() || first.contains(':')) return 0;
    // A summary of a single line passes too, since all_of is true for an empty range; the whole
    // line then counts as the name.
    const bool isImported = std::all_of(lines.cbegin() + 1, lines.cend(), [](const QString& line) {
        return line.trimmed().isEmpty() || line.trimmed().startsWith("- ");
    });
    return isImported ? first.size() : 0;
}

}  // namespace

QString Shown(const QString& summary) {
    // Group 2 is the label that ShownRelations tests, and group 3 the names up to the line end,
    // including the blanks after the colon, which ShownName preserves.
    static const QRegularExpression relation(
        "^([ \\t]*(?:-[ \\t]*)?(Father|Mother|Spouse|Parents):)([^\\r\\n]*)",
        QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    ShownNames shown;
    const qsizetype nameLength = OpeningNameLength(summary);
    QString text = ShownName(summary.first(nameLength), shown);
    qsizetype done = nameLength;
    for (const QRegularExpressionMatch& line : relation.globalMatch(summary, nameLength)) {
        text += summary.sliced(done, line.capturedStart(3) - done);
        text += ShownRelations(line.captured(2), line.captured(3), shown);
        done = line.capturedEnd(3);
    }
    return text + summary.sliced(done);
}

QString SummaryText(const ProfileTreeRow& person, const Relations& relations) {
    QString text = "Birth: " + person.Birth_Date + " in " + person.Birth_Location + "\n" +
                   "Death: " + person.Death_Date + " in " + person.Death_Location + "\n\n";
    if (relations.father) text += "Father:  " + *relations.father + "\n";
    if (relations.mother) text += "Mother:  " + *relations.mother + "\n";
    // Person 1 gets no spouse line: the arithmetic in UpdateEventSummary would give number 0 as
    // the partner.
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
        // The upper bound keeps 2n + 1 within the range of qint64.
        const bool hasParents = n >= 0 && n <= std::numeric_limits<qint64>::max() / 2 - 1;
        // A couple is an even number and the odd one after it, so 6 pairs with 7 and 7 with 6.
        // Person 5 thus has father 10, mother 11 and spouse 4.
        const qint64 spouse = Globals::isEven(n) ? n + 1 : n - 1;
        const Relations relations{hasParents ? tree->NameOf(2 * n) : nullptr,
                                  hasParents ? tree->NameOf(2 * n + 1) : nullptr,
                                  tree->NameOf(spouse)};
        // Saving by Id gives rows that share a number a summary of their own dates and places.
        save.Run(SummaryText(row, relations), row.Id);
    }
    update.Commit();
}

}  // namespace EventSummaries
