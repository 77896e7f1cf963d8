/*
 * Turns pasted text with one person per line into Person records and writes them over a stored
 * tree. Normalise has to run first, since the line readers split on single blanks and look for the
 * "born:" and "died:" words it leaves. Both Store functions renumber the persons through RecalcSeq
 * and do their deletes and inserts in one transaction, so a failure leaves the old tree standing.
 * A relative's tree gets one row per number; a profile's tree derives a parent's row from the
 * child's and so works in ascending number order. TreePageLines builds lines of the same form from
 * copied HTML.
 */
#include "ancestors/PastedAhnentafel.h"

#include <QHash>
#include <QMap>
#include <algorithm>
#include <limits>

#include "ancestors/EventSummaries.h"
#include "ancestors/RelativeTree.h"
#include "app/App.h"
#include "app/Dialogs.h"
#include "common/Conversions.h"
#include "common/Dates.h"
#include "common/Names.h"
#include "common/Places.h"
#include "common/Surnames.h"
#include "common/TextHelpers.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/RowSet.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "records/Ahnentafel.h"

namespace {

// Every run of blanks made one blank, in one pass.
QString CollapseBlanks(const QString& text) {
    QString collapsed;
    collapsed.reserve(text.size());
    // Only ' ' counts as a blank, so line breaks pass through; ReadPersons splits on them later.
    for (const QChar c : text)
        if (c != ' ' || !collapsed.endsWith(' ')) collapsed.append(c);
    return collapsed;
}

// The text, year and place of a birth or death part: words from..to of the line.
struct Event {
    qint64 year = -1;
    QString place;
};

// A later number wins over an earlier one, so in "12 Mar 1852 Boston" the year ends as 1852, not
// 12. An empty range, with from above to, leaves the year at -1.
Event ReadEvent(const QStringList& words, qsizetype from, qsizetype to) {
    QString text;
    Event event;
    for (qsizetype at = from; at <= to && at < words.size(); ++at) {
        text += ' ' + words[at];
        if (Globals::LeadingNumber(words[at]) > 0) event.year = Globals::LeadingInteger(words[at]);
    }
    event.place = Globals::RemoveFirst(text, QString::number(event.year));
    return event;
}

// The search starts at 1 because word 0 is the person's number. The whole word must match, colon
// included, so a plain "born" is no marker.
qsizetype IndexOfWord(const QStringList& words, const QString& word) {
    for (qsizetype at = 1; at < words.size(); ++at)
        if (words[at].compare(word, Qt::CaseInsensitive) == 0) return at;
    return -1;
}

// The name stops before end, which is the index of "born:", else of "died:", else the word count.
QString NameOf(const QStringList& words, qsizetype end) {
    QStringList parts;
    for (qsizetype at = 1; at < end; ++at) parts.append(Globals::TitleCase(words[at]));
    QString name = Globals::RemoveDoubleSpaces(parts.join(' ')).trimmed();
    for (const QChar c : {',', '.', '(', ')'}) name.remove(c);
    return name;
}

// The largest power of two not above p, the first number of p's generation: 5 gives 4, 1 gives 1.
// Comparing with p / 2 keeps base * 2 from overflowing near the top of qint64.
qint64 GenerationBase(qint64 p) {
    qint64 base = 1;
    while (base <= p / 2) base *= 2;
    return base;
}

}  // namespace

namespace PastedAhnentafel {

QString Normalise(const QString& text) {
    QString normal = text;
    normal.remove('\r');
    // These become blanks instead of vanishing, so "1852/1853" falls into two words. It has to
    // precede the collapsing, which removes the doubled blanks this can cause.
    for (const QChar c : {'"', '*', '/', '?'}) normal.replace(c, ' ');
    normal = CollapseBlanks(normal);
    // The longer form goes first, as replacing "United States" first would leave "USA of America".
    // Both follow the collapsing so that extra blanks inside the name do not prevent a match.
    normal.replace("United States of America", "USA", Qt::CaseInsensitive);
    normal.replace("United States", "USA", Qt::CaseInsensitive);
    normal.replace("birth:", "born:", Qt::CaseInsensitive);
    normal.replace("death:", "died:", Qt::CaseInsensitive);
    return normal;
}

std::optional<Person> ReadLine(const QString& line) {
    if (line.isEmpty()) return std::nullopt;
    const QStringList words = line.split(' ');
    const qint64 number = Globals::LeadingInteger(QString(words.first()).remove('.'));
    if (number < 1 || number > kLargestPastedNumber) return std::nullopt;

    const qsizetype death = IndexOfWord(words, "died:");
    qsizetype birth = IndexOfWord(words, "born:");
    // Without "born:" the name ends at "died:", or at the end of the line when neither is there.
    // In kExampleLine "born:" is word 4 and "died:" word 7, so the name is words 1 to 3, the birth
    // 5 to 6 and the death 8 to 9.
    if (birth < 0) birth = death >= 0 ? death : words.size();

    Person person;
    person.number = number;
    person.name = NameOf(words, birth);
    person.surname = Globals::GetSurname(person.name);
    const qsizetype last = words.size() - 1;
    // With only "died:" birth equals death, so there is no birth part and the year stays -1. With
    // neither marker the range starts past the last word and ReadEvent finds no year.
    if (death < 0 || death > birth) {
        const Event born = ReadEvent(words, birth + 1, death < 0 ? last : death - 1);
        person.born = born.year;
        person.birthPlace = born.place;
    }
    if (death >= 0) {
        const Event died = ReadEvent(words, death + 1, last);
        person.died = died.year;
        person.deathPlace = died.place;
    }
    return person;
}

// Lines that ReadLine refuses are passed over silently, and persons sharing a number are all kept
// here; the Store functions decide what becomes of them.
QVector<Person> ReadPersons(const QString& normalisedText) {
    QVector<Person> persons;
    for (const QString& line : normalisedText.split('\n'))
        if (const std::optional<Person> person = ReadLine(line)) persons.append(*person);
    return persons;
}

std::optional<QString> FirstUnfitLine(const QString& normalisedText) {
    for (const QString& line : normalisedText.split('\n')) {
        const std::optional<Person> person = ReadLine(line);
        // A line without markers is taken as name to its end: "3. Mary Jones 1852 Boston" gives
        // the name "Mary Jones 1852 Boston", and the digits give it away. Lines without a usable
        // number are not persons and are not reported.
        if (person && std::any_of(person->name.cbegin(), person->name.cend(),
                                  [](QChar c) { return c.isDigit(); }))
            return line;
    }
    return std::nullopt;
}

qint64 RecalcSeq(qint64 p, qint64 startingSeq) {
    const qint64 base = GenerationBase(p);
    // The limit is checked by division before multiplying, because signed overflow is undefined.
    // For p = 5 and startingSeq = 3 the base is 4 and the result 3 * 4 + 1 = 13.
    if (startingSeq > (std::numeric_limits<qint64>::max() - (p - base)) / base) return -1;
    return startingSeq * base + (p - base);
}

TreeListRow ProfileRow(const Person& person, qint64 target) {
    const QString surname = Globals::TitleCase(person.surname);
    QString cleaned = surname;
    for (const char* stray : {"_", ",", "?", "  "}) cleaned.remove(QLatin1String(stray));
    TreeListRow row;
    // The cells are set by index, so the list must have its full size first; cells not set below
    // stay empty.
    row.Cells = QStringList(13);
    row.Cells[TreeListRow::Number] = QString::number(target);
    row.Cells[TreeListRow::Name] = person.name;
    // A missing year goes in as the text "-1", here and for the death; StoreProfileTree clears it
    // before the row is stored.
    row.Cells[TreeListRow::Born] = QString::number(person.born);
    row.Cells[TreeListRow::BirthPlace] = Globals::FixLocationString(person.birthPlace);
    row.Cells[TreeListRow::Died] = QString::number(person.died);
    row.Cells[TreeListRow::DeathPlace] = Globals::FixLocationString(person.deathPlace);
    // The standard form comes from the title-cased surname before the stray characters are
    // removed, the Surname cell from the text after it.
    row.Cells[TreeListRow::StandardSurname] = Globals::ToStdSurname(surname);
    row.Cells[TreeListRow::Surname] = cleaned.trimmed();
    return row;
}

int StoreRelativeTree(qint64 relativeId, qint64 startingSeq, const QVector<Person>& persons) {
    int dropped = 0;
    // The map points into persons, which must stay unchanged until the inserts are done. A number
    // that RecalcSeq gives as -1 counts as dropped, like one above the limit; an overwritten
    // duplicate does not.
    QMap<qint64, const Person*> byNumber;  // the later line of a number wins
    for (const Person& person : persons) {
        const qint64 target = RecalcSeq(person.number, startingSeq);
        if (target < 1 || target > kLargestRelativeNumber)
            ++dropped;
        else
            byNumber[target] = &person;
    }
    Transaction transaction(*App::db);
    // The ancestry of person 1 is the whole tree, so one delete covers it. For a higher number the
    // person's own row goes too, because the pasted person 1 takes that number.
    if (startingSeq <= 1) {
        App::db->Execute("DELETE FROM Ahnentafel WHERE RelativeId = ?", {relativeId});
    } else {
        RelativeTree::RemoveAncestors(relativeId, startingSeq, -1, true);
        App::db->Execute("DELETE FROM Ahnentafel WHERE RelativeId = ? AND Sequence = ?",
                         {relativeId, startingSeq});
    }
    // None of the numbers is stored any more, so every person is a new row.
    Statement insert(*App::db,
                     "INSERT INTO Ahnentafel (RelativeId, Sequence, Name, Surname, BirthYear, "
                     "BirthPlace, DeathYear, DeathPlace) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (auto at = byNumber.cbegin(); at != byNumber.cend(); ++at) {
        const Person& person = *at.value();
        Ahnentafel row;
        row.Name = person.name;
        row.Surname = Globals::TitleCase(person.surname);
        // A missing year is -1 in Person and becomes 0 before StoredValues forms the column
        // values.
        row.Born = std::max<qint64>(person.born, 0);
        row.BirthPlace = person.birthPlace;
        row.Died = std::max<qint64>(person.died, 0);
        row.DeathPlace = person.deathPlace;
        const Ahnentafel::StoredRow stored = row.StoredValues();
        insert.Run(relativeId, at.key(), stored.Name, stored.Surname, stored.BirthYear,
                   stored.BirthPlace, stored.DeathYear, stored.DeathPlace);
    }
    // An exception before this point skips the commit, so the deletes above do not last.
    transaction.Commit();
    return dropped;
}

bool StoreProfileTree(qint64 profileId, qint64 startingSeq, const QVector<Person>& persons) {
    // The persons by their numbers in the tree, in pasted order within a number.
    QVector<QPair<qint64, const Person*>> numbered;
    numbered.reserve(persons.size());
    for (const Person& person : persons) {
        const qint64 target = RecalcSeq(person.number, startingSeq);
        // This leaves out only numbers that do not fit in 64 bits; kLargestRelativeNumber does not
        // apply to a profile's tree.
        if (target >= 1) numbered.append({target, &person});
    }
    // Ascending order puts a child before its parents, and the loop below depends on that to find
    // the child's row in stored.
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // After the sort number 1 can only stand first. The question is asked before the transaction
    // opens, so that none is held open while the dialog waits.
    const bool hasProfilePerson = !numbered.isEmpty() && numbered.first().first == 1;
    const bool isMale = hasProfilePerson && ProfileTree::AskIsMale();

    QVector<QPair<QString, QString>> surnames;  // learned once the rows are in
    bool noneAdded = false;
    try {
        Transaction transaction(*App::db);
        if (startingSeq <= 1) {
            App::db->Execute("DELETE FROM ProfileAhnentafel WHERE ProfileId = ?", {profileId});
        } else {
            ProfileTree::DeleteAncestorsOf(profileId, startingSeq);
            App::db->Execute("DELETE FROM ProfileAhnentafel WHERE ProfileId = ? AND Seq = ?",
                             {profileId, startingSeq});
        }
        // The derived columns of the children stored in this pass (all that a
        // parent's row takes from its child), else the row kept from before
        // (the lowest Id).
        QHash<qint64, ProfileTreeRow> stored;
        stored.reserve(numbered.size());
        Statement keptChild(*App::db,
                            "SELECT Id FROM ProfileAhnentafel WHERE ProfileId = ? AND Seq = ? "
                            "ORDER BY Id LIMIT 1");
        ProfileTreeRowInserter inserter(*App::db);
        for (const auto& [n, person] : numbered) {
            const ProfileTreeRow* child = nullptr;
            std::optional<ProfileTreeRow> kept;
            if (n != 1) {
                const qint64 childSeq = ProfileTree::ChildSeq(n);
                // With startingSeq 5, pasted person 1 becomes 5 and looks for its child 2 among
                // the kept rows, while pasted 2 becomes 10 and finds 5 in stored. If no line gave
                // person 1, the old row of 5 is already deleted, so 10 has no child and is
                // skipped.
                if (const auto at = stored.constFind(childSeq); at != stored.cend())
                    child = &*at;
                else if (const std::optional<qint64> id =
                             keptChild.FirstInteger(profileId, childSeq))
                    kept = ProfileTreeRow::Read(*App::db, *id);
                if (kept) child = &*kept;
                if (!child) continue;
            }
            // The child pointer may lead into stored, so its last use must come before the insert
            // below, which can move the entries.
            ProfileTreeRow row = ProfileTree::DeriveAncestorRow(profileId, n, child, isMale);
            // A second person with the same number still gets a row of its own, but the parents go
            // on deriving from the first.
            if (!stored.contains(n)) stored.insert(n, row);
            TreeListRow pasted = ProfileRow(*person, n);
            for (const TreeListRow::Cell year : {TreeListRow::Born, TreeListRow::Died})
                if (pasted.Cells[year] == "-1") pasted.Cells[year].clear();
            ProfileTree::SetPastedValues(row, pasted);
            inserter.Insert(row);
            surnames.append({row.Surname, row.StandardSurname});
        }
        // Leaving the block without a commit undoes the deletes, so a paste that fits nowhere
        // keeps the old ancestry.
        noneAdded = stored.isEmpty();
        if (!noneAdded) {
            // The summaries are rewritten inside the transaction, so they are committed together
            // with the rows they describe.
            EventSummaries::UpdateEventSummary(profileId);
            transaction.Commit();
        }
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("SaveAhnentafel", error, false);
        return false;
    }
    // Told only once the transaction has rolled back and let go of the connection.
    if (noneAdded) {
        Globals::ShowMsg("None of the pasted persons could be added to the tree.",
                         "A person is added only when the person's child is in the tree, and the "
                         "pasted person 1 takes the place of the selected person.");
        return false;
    }
    // The call stands left of || so that it runs for every surname; the other way round, learning
    // would stop at the first success. The list is then saved at most once.
    bool learned = false;
    for (const auto& [surname, standard] : surnames)
        learned = Globals::LearnMySurname(surname, standard) || learned;
    if (learned) App::SaveMySurnames();
    return true;
}

// A number can have several rows, so the lowest Id decides, as it does for the kept child in
// StoreProfileTree.
std::optional<QString> ProfilePersonName(qint64 profileId, qint64 seq) {
    const std::optional<RowSet> rows = App::GetData(
        "SELECT Name FROM ProfileAhnentafel WHERE ProfileId = ? AND Seq = ? ORDER BY Id LIMIT 1",
        {profileId, seq});
    if (!rows) return std::nullopt;
    return rows->Text("Name");
}

namespace {

// A list item's value: its text before "style=", trimmed; empty without one.
QString ItemValue(const QString& part) {
    const qsizetype style = part.indexOf("style=", 0, Qt::CaseInsensitive);
    return style < 0 ? QString() : part.left(style).trimmed();
}

qint64 ItemYear(const QString& part) { return Globals::toInt(Globals::ToYear(part)); }

// The number shown as the item's content: after its last ">", up to the "<".
qint64 ItemNumber(const QString& part) {
    // The split in TreePageLines has taken the ">" that closes "</li", so in "style=x>12</li" the
    // last ">" left is the one before the 12.
    const QString content = part.mid(part.lastIndexOf('>') + 1);
    const qsizetype end = content.indexOf('<');
    return end < 0 ? 0 : Globals::LeadingInteger(content.left(end));
}

QString YearOrNothing(qint64 year) { return year == 0 ? QString() : QString::number(year); }

}  // namespace

std::optional<QStringList> TreePageLines(const QString& html) {
    constexpr int kPartsPerPerson = 8;
    // The quotes go first so that the separator matches quoted titles too. Part 0 is the text
    // before the first item, which makes last the number of items. A page without items passes the
    // check below and gives an empty list, not none.
    const QStringList parts = QString(html).remove('"').split("><li title=");
    const qsizetype last = parts.size() - 1;
    if (last % kPartsPerPerson != 0) return std::nullopt;
    QStringList lines;
    // Of a person's eight items the first seven are read: given name, surname, birth year, birth
    // place, death year, death place and number.
    for (qsizetype k = 0; k < last; k += kPartsPerPerson) {
        const QString given = ItemValue(parts[k + 1]).remove("&quot;", Qt::CaseInsensitive);
        const QString surname = ItemValue(parts[k + 2]);
        QString name = Globals::TitleCase(given) + ' ' + Globals::TitleCase(surname);
        if (name.trimmed().isEmpty()) name = "Private";
        // The doubled blanks are left for Normalise to collapse. An item without a readable number
        // gives 0, and ReadLine then refuses the line.
        lines.append(QString::number(ItemNumber(parts[k + 7])) + ".  " + name +
                     " born:  " + ItemValue(parts[k + 4]) + ",  " +
                     YearOrNothing(ItemYear(parts[k + 3])) + " died:  " + ItemValue(parts[k + 6]) +
                     ",  " + YearOrNothing(ItemYear(parts[k + 5])));
    }
    return lines;
}

}  // namespace PastedAhnentafel
