/*
 * Works out from ahnentafel numbers which listed rows belong to a person's line, ancestors or X
 * path, and compares listed persons with the names in a profile's tree. The row walks give one
 * flag per input row in input order and use no database. Profile names reach the matching either
 * as text keys or straight from the rows, and both routes take the years of the first person with
 * a name. The functions that change a relative's tree each open their own transaction and let
 * database errors through.
 */
#include "ancestors/RelativeTree.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "app/App.h"
#include "common/Conversions.h"
#include "common/Dates.h"
#include "common/Names.h"
#include "common/TextHelpers.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "relatives/RelativeBulkChanges.h"

namespace RelativeTree {

namespace {

constexpr qint64 kLargest = std::numeric_limits<qint64>::max();

// The whole number a cell value stands for; none for a fraction or a value out of range.
std::optional<qint64> WholeNumber(double value) {
    // Written as a negated comparison so that NaN is refused too. The limit lies below the largest
    // qint64, which keeps the cast in range.
    if (!(std::fabs(value) < 9e18) || value != std::trunc(value)) return std::nullopt;
    return qint64(value);
}

// The rows marked by the selected row and by test, a whole-number check per row.
template <typename Test>
QVector<bool> MarkRows(const QVector<double>& numbers, int selected, Test test) {
    QVector<bool> marked(numbers.size(), false);
    // With no valid selection nothing is marked, not even by number.
    if (selected < 0 || selected >= numbers.size()) return marked;
    marked[selected] = true;
    // The selected number is truncated while the other rows must be whole: a selected 6.5 acts as
    // person 6, but a row with 12.5 matches no one.
    const double person = std::trunc(numbers[selected]);
    if (!(person >= 1 && person < 9e18)) return marked;
    for (int row = 0; row < numbers.size(); ++row)
        if (const std::optional<qint64> number = WholeNumber(numbers[row]))
            if (test(*number, qint64(person))) marked[row] = true;
    return marked;
}

const QString kProfileTreeRows =
    "SELECT Name, Birth_Date, Death_Date FROM ProfileAhnentafel WHERE ProfileId = ? ORDER BY Id";

// Appends the text as QString::toLower gives it; ASCII is lowered in place.
void AppendLower(QString& out, QStringView text) {
    out.reserve(out.size() + text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit >= 0x80) {
            // The whole rest goes to toLower at once, as lower-casing outside ASCII can turn one
            // character into several.
            out.append(text.mid(i).toString().toLower());
            return;
        }
        out.append(QChar(unit >= 'A' && unit <= 'Z' ? unit + ('a' - 'A') : unit));
    }
}

// A stored "Surname, Given names" as "given names surname" in lower case, with
// runs of spaces made one and leading blanks dropped; none without ", ".
std::optional<QString> GivenNamesFirst(QStringView stored) {
    // The surname before the first ", ", the given names up to the next one.
    const qsizetype comma = stored.indexOf(u", ");
    if (comma < 0) return std::nullopt;
    const qsizetype next = stored.indexOf(u", ", comma + 2);
    QString name;
    // "Smith, John, father" gives "john smith": what follows the second ", " is dropped. Without a
    // second one, the length -1 takes everything to the end.
    AppendLower(name, stored.mid(comma + 2, next < 0 ? -1 : next - comma - 2));
    name.append(u' ');
    AppendLower(name, stored.left(comma));
    // Only neighbouring spaces merge; other blanks inside the name stay.
    name.erase(std::unique(name.begin(), name.end(),
                           [](QChar a, QChar b) { return a == u' ' && b == u' '; }),
               name.end());
    // Empty given names leave the joining space in front, so "Smith, " comes out as "smith".
    qsizetype start = 0;
    while (start < name.size() && name[start].isSpace()) ++start;
    name.remove(0, start);
    return name;
}

}  // namespace

double CellNumber(const QString& cell) { return Globals::LeadingNumber(cell); }

qint64 PersonNumber(const QString& cell) { return Globals::LeadingInteger(cell); }

bool IsAncestorOf(double number, qint64 person) {
    const std::optional<qint64> whole = WholeNumber(number);
    if (!whole || person < 1 || *whole <= person) return false;
    // Halving steps from parent to child. For person 3, 13 goes to 6 and then 3, a match; for
    // person 2 it goes on to 1, no match.
    qint64 child = *whole;
    while (child > person) child /= 2;
    return child == person;
}

QVector<bool> DirectLine(const QVector<double>& numbers, int selected) {
    return MarkRows(numbers, selected, [](qint64 number, qint64 person) {
        // Walks down from the person: 13 passes 6, 3 and 1, so rows 6 and 3 are marked, while for
        // row 4 the walk jumps from 6 to 3 and fails.
        if (number >= 1 && number <= person) {
            qint64 line = person;
            while (line > number) line /= 2;
            // The line ends at 2, and 1 joins it for any person above 1.
            if (line == number) return number > 1 || person > 1;
        }
        return IsAncestorOf(double(number), person);
    });
}

QVector<bool> WithAncestors(const QVector<double>& numbers, int selected) {
    // A second row with the selected person's own number isn't kept, because an ancestor's number
    // must be larger.
    return MarkRows(numbers, selected, [](qint64 number, qint64 person) {
        return IsAncestorOf(double(number), person);
    });
}

ListedNumber ToListedNumber(const QString& cell) {
    const qint64 number = PersonNumber(cell);
    // "7.5" gives the number 7 but isn't plain, so XPath doesn't find that row when it looks for
    // 7.
    return {number, cell == QString::number(number)};
}

QVector<bool> XPath(const QStringList& numberCells, bool relativeIsMale) {
    QVector<ListedNumber> numbers;
    numbers.reserve(numberCells.size());
    for (const QString& cell : numberCells) numbers.append(ToListedNumber(cell));
    return XPath(numbers, relativeIsMale);
}

// Passes the mark upward from child to parents. Only the first plain row of each number can
// receive it, and a number that isn't listed drops it, which cuts off everyone above.
QVector<bool> XPath(const QVector<ListedNumber>& numbers, bool relativeIsMale) {
    const int count = int(numbers.size());
    QHash<qint64, int> firstRow;
    firstRow.reserve(count);
    for (int row = 0; row < count; ++row)
        if (numbers[row].plain && !firstRow.contains(numbers[row].number))
            firstRow.insert(numbers[row].number, row);
    QVector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    // Ascending order makes sure that a row has its mark from its child before it hands it to its
    // own parents.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return numbers[a].number < numbers[b].number; });

    QVector<bool> onPath(count, false);
    auto mark = [&](qint64 number, bool on) {
        const auto row = firstRow.constFind(number);
        if (row != firstRow.cend()) onPath[*row] = on;
    };
    for (const int row : order) {
        const qint64 person = numbers[row].number;
        // Skips numbers without a place in the tree and those whose mother's number, 2n + 1, would
        // overflow.
        if (person < 1 || person > (kLargest - 1) / 2) continue;
        // The path starts here, so without a row numbered 1 nothing is marked.
        if (person == 1) {
            onPath[row] = true;
            mark(2, !relativeIsMale);
            mark(3, true);
            continue;
        }
        // A man has his X from his mother only, a woman from both parents.
        const bool on = onPath[row];
        // Odd persons are women. If 2 is on the path, 4 is left off and 5 is on; if 3 is on it,
        // both 6 and 7 are.
        mark(2 * person, person % 2 != 0 && on);
        mark(2 * person + 1, on);
    }
    return onPath;
}

QVector<NameMatch> MatchProfileNames(const QVector<ListedPerson>& persons,
                                     const ProfileNames& names) {
    QVector<NameMatch> matches;
    matches.reserve(persons.size());
    QString lower;
    for (const ListedPerson& person : persons) {
        // Listed names are only lower-cased, not reordered, so they must already have the given
        // names first to meet the profile's names.
        lower.clear();
        AppendLower(lower, person.name);
        const auto entry = names.constFind(lower);
        // One near year is enough: births of 1850 and 1860 give Bold, while 1850 and 1861 need
        // death years at most 9 apart. Two years of 0 also count as near.
        if (entry == names.cend())
            matches.append(NameMatch::Absent);
        else if (std::abs(entry->born - person.born) <= 10 ||
                 std::abs(entry->died - person.died) < 10)
            matches.append(NameMatch::Bold);
        else
            matches.append(NameMatch::Plain);
    }
    return matches;
}

QVector<NameMatch> MatchProfileNames(const QVector<ListedPerson>& persons,
                                     const QStringList& keys) {
    ProfileNames named;
    named.reserve(keys.size());
    for (const QString& key : keys) {
        // A key is "name~born~died": exactly three fields.
        const qsizetype first = key.indexOf('~');
        const qsizetype second = first < 0 ? -1 : key.indexOf('~', first + 1);
        if (second < 0 || key.indexOf('~', second + 1) >= 0) continue;
        const QString name = key.left(first).toLower();
        // The first key with a name keeps its years; later ones are ignored.
        if (!named.contains(name))
            named.insert(
                name, {Globals::LeadingInteger(QStringView(key).mid(first + 1, second - first - 1)),
                       Globals::LeadingInteger(QStringView(key).mid(second + 1))});
    }
    return MatchProfileNames(persons, named);
}

std::optional<QString> ProfileAncestorKey(const QString& name, const QString& birthDate,
                                          const QString& deathDate) {
    const std::optional<QString> given = GivenNamesFirst(name);
    if (!given) return std::nullopt;
    // Born 1850 and died 1901, "Smith, John" becomes "john smith~1850~1901".
    return Globals::RemoveDoubleSpaces(*given + "~" + Globals::ToYear(birthDate) + "~" +
                                       Globals::ToYear(deathDate));
}

QStringList ProfileAncestorKeys(qint64 profileId) {
    Statement rows(*App::db, kProfileTreeRows);
    rows.Bind({profileId});
    QStringList keys;
    while (rows.Step())
        if (const auto key = ProfileAncestorKey(rows.Text(0), rows.Text(1), rows.Text(2)))
            keys.append(*key);
    return keys;
}

ProfileNames ProfileAncestorNames(qint64 profileId) {
    Statement rows(*App::db, kProfileTreeRows);
    rows.Bind({profileId});
    ProfileNames names;
    while (rows.Step()) {
        const std::optional<QString> name = GivenNamesFirst(rows.Text(0));
        // Rows come by Id, so the lowest Id supplies the years for a repeated name.
        if (!name || names.contains(*name)) continue;
        const QString born = Globals::ToYear(rows.Text(1));
        const QString died = Globals::ToYear(rows.Text(2));
        // A "~" in any field would have made the key one of more than three fields.
        if (name->contains('~') || born.contains('~') || died.contains('~')) continue;
        names.insert(*name, {Globals::LeadingInteger(born), Globals::LeadingInteger(died)});
    }
    return names;
}

void RemoveAncestors(qint64 relativeId, qint64 person, qint64 personRowId, bool ancestorsOnly) {
    // Number 0 would stay 0 when doubled and never leave the loop below.
    if (person < 1) return;
    Transaction transaction(*App::db);
    Statement highest(*App::db, "SELECT MAX(Sequence) FROM Ahnentafel WHERE RelativeId = ?");
    const qint64 largest = highest.FirstInteger(relativeId).value_or(0);
    Statement generation(
        *App::db, "DELETE FROM Ahnentafel WHERE RelativeId = ? AND Sequence BETWEEN ? AND ?");
    // For person 3 and a largest number of 15 this deletes 6 to 7 and 12 to 15, then stops as 12
    // is above 7. The test against half the largest number also keeps the doubling from
    // overflowing.
    for (qint64 first = person, span = 1; first <= largest / 2;) {
        first *= 2;
        span *= 2;
        generation.Run(relativeId, first,
                       span - 1 > kLargest - first ? kLargest : first + span - 1);
    }
    // Deleted by Id, as the ranges above begin with the parents and leave the person's own row.
    if (!ancestorsOnly && personRowId >= 0)
        App::db->Execute("DELETE FROM Ahnentafel WHERE Id = ?", {personRowId});
    transaction.Commit();
}

QString WithoutParentPlaceholders(QString name) {
    static const QStringList placeholders = {", father", ", mother"};
    // Repeats until a pass strips nothing, since suffixes can be stacked: "Smith, John, father,
    // mother" loses ", mother" first and ", father" in the next pass. Trimming each time uncovers
    // a suffix that blanks had hidden.
    for (bool stripped = true; stripped;) {
        stripped = false;
        name = name.trimmed();
        for (const QString& placeholder : placeholders)
            if (name.endsWith(placeholder, Qt::CaseInsensitive)) {
                name.chop(placeholder.size());
                stripped = true;
            }
    }
    return name;
}

void CleanupNames(qint64 relativeId) {
    struct Person {
        qint64 id;
        QString name;
    };
    Transaction transaction(*App::db);
    // The tree is read in full and the query closed before the updates, so that no row changes
    // under an open read of the same table.
    QVector<Person> tree;
    {
        Statement rows(*App::db,
                       "SELECT Id, Name FROM Ahnentafel WHERE RelativeId = ? ORDER BY Sequence");
        rows.Bind({relativeId});
        while (rows.Step()) tree.append({rows.Integer(0), rows.Text(1)});
    }
    Statement update(*App::db, "UPDATE Ahnentafel SET Name = ?, Surname = ? WHERE Id = ?");
    for (const Person& person : tree) {
        // The cleaned name is stored with any parent suffix still on it; the suffix is taken off
        // only to find the surname.
        const QString name = Globals::toFilteredAhnentafelName(person.name);
        update.Run(name, Globals::GetSurname(WithoutParentPlaceholders(name)), person.id);
    }
    transaction.Commit();
}

void UpdateLists(qint64 relativeId) {
    Transaction transaction(*App::db);
    // Takes a list of relatives, here just one, and does its work inside the transaction opened
    // above.
    RelativeList::StoreTreeLists({relativeId});
    transaction.Commit();
}

}  // namespace RelativeTree
