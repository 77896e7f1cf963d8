/*
 * Reads the staged people into memory once, lets the steps of a save change them there, and writes
 * back the rows flagged as changed. The lookups by Id and by GEDCOM number hold positions in
 * m_rows, so rows must not be added, removed or reordered through Rows(). Code that changes a row
 * has to set its changed flag, or Store passes over it. Null and empty texts are kept apart both
 * in reading and in writing.
 */
#include "import/gedcom/StagedAncestors.h"

#include <mutex>

#include "db/Database.h"
#include "db/Statement.h"

namespace {

// Tests for null first, so that a null column stays distinct from a stored 0 or -1.
std::optional<qint64> Number(const Statement& cells, int column) {
    if (cells.IsNull(column)) return std::nullopt;
    return cells.Integer(column);
}

QString Text(const Statement& cells, int column, Statement::SharedTexts& texts) {
    if (cells.IsNull(column)) return {};
    return StagedText(cells.Text(column, texts));
}

}  // namespace

QVariant StagedCell(const std::optional<qint64>& number) {
    return number ? QVariant(*number) : QVariant();
}

// Tests isNull, not isEmpty: an empty text is bound as a text, and only the null string becomes
// null.
QVariant StagedCell(const QString& text) { return text.isNull() ? QVariant() : QVariant(text); }

// Number, parents, names, birth and death stay. The values set here, those tested in IsReleased
// and those in Store's release statement must agree; a change to one needs the same change in the
// others.
void StagedAncestor::Release() {
    ProfileId = Generation = Times_Marked = SpouseId = -1;
    isMaternal = isPaternal = isXM = isXP = 0;
    Marriage_Date = Marriage_Location = Event_Summary = StagedText({});
    changed = true;
}

// A null column does not count as released, because an empty optional never equals -1 or 0. Nor
// does a freshly staged row, whose Times_Marked is 0.
bool StagedAncestor::IsReleased() const {
    const auto isEmptyText = [](const QString& text) { return !text.isNull() && text.isEmpty(); };
    return ProfileId == -1 && Generation == -1 && Times_Marked == -1 && SpouseId == -1 &&
           isMaternal == 0 && isPaternal == 0 && isXM == 0 && isXP == 0 &&
           isEmptyText(Marriage_Date) && isEmptyText(Marriage_Location) &&
           isEmptyText(Event_Summary);
}

// QStringLiteral("") is empty but not null, unlike a default QString, so the result is bound as a
// text.
QString StagedText(const QString& text) {
    static const QString empty = QStringLiteral("");
    return text.isNull() ? empty : text;
}

StagedAncestors::StagedAncestors(Database& staging) : m_staging(staging) {
    Statement read(staging,
                   "SELECT Id, ProfileId, GedcomId, FatherId, MotherId, Generation, SpouseId, "
                   "isMaternal, isPaternal, isXM, isXP, Times_Marked, Surname, Given_Name, Sex, "
                   "Birth_Date, Birth_Location, Marriage_Date, Marriage_Location, Death_Date, "
                   "Death_Location, Event_Summary FROM Ancestors ORDER BY Id");
    // Names, sexes and places repeat from row to row: each is made once.
    Statement::SharedTexts texts;
    // The last row so far of each number's chain, so that a further row is linked on without
    // walking the chain.
    QHash<qint64, int> lastWithNumber;
    // Held for the whole read: the column reads take no lock of their own.
    const std::lock_guard lock(staging.Mutex());
    while (read.Step()) {
        const Statement& cells = read;
        StagedAncestor& row = m_rows.emplace_back();
        row.Id = cells.Integer(0);
        row.ProfileId = Number(cells, 1);
        row.GedcomId = Number(cells, 2);
        row.FatherId = Number(cells, 3);
        row.MotherId = Number(cells, 4);
        row.Generation = Number(cells, 5);
        row.SpouseId = Number(cells, 6);
        row.isMaternal = Number(cells, 7);
        row.isPaternal = Number(cells, 8);
        row.isXM = Number(cells, 9);
        row.isXP = Number(cells, 10);
        row.Times_Marked = Number(cells, 11);
        row.Surname = Text(cells, 12, texts);
        row.Given_Name = Text(cells, 13, texts);
        row.Sex = Text(cells, 14, texts);
        row.Birth_Date = Text(cells, 15, texts);
        row.Birth_Location = Text(cells, 16, texts);
        row.Marriage_Date = Text(cells, 17, texts);
        row.Marriage_Location = Text(cells, 18, texts);
        row.Death_Date = Text(cells, 19, texts);
        row.Death_Location = Text(cells, 20, texts);
        row.Event_Summary = cells.IsNull(21) ? QString() : StagedText(cells.Text(21));

        const int index = int(m_rows.size() - 1);
        m_byId.insert(row.Id, index);
        // Added before the test for a number, so that the vector keeps one entry per row and can
        // be indexed by row position.
        m_nextWithNumber.append(-1);
        // A row without a number can be found by its Id only.
        if (!row.GedcomId) continue;
        const auto last = lastWithNumber.find(*row.GedcomId);
        if (last == lastWithNumber.end()) {
            m_byNumber.insert(*row.GedcomId, index);
            lastWithNumber.insert(*row.GedcomId, index);
        } else {
            // Rows 0, 3 and 5 sharing a number are linked as 0 to 3 and 3 to 5, with -1 after 5;
            // m_byNumber keeps pointing to 0.
            m_nextWithNumber[*last] = index;
            *last = index;
        }
    }
}

// Changes to other fields, such as names or parents, are not written even when the row is flagged.
void StagedAncestors::Store() {
    Statement write(m_staging,
                    "UPDATE Ancestors SET ProfileId = ?, Generation = ?, isPaternal = ?, "
                    "isMaternal = ?, isXM = ?, isXP = ?, Times_Marked = ?, SpouseId = ?, "
                    "Marriage_Date = ?, Marriage_Location = ?, Event_Summary = ? WHERE Id = ?");
    // Writes the values that Release sets as constants, so one value is bound instead of twelve.
    Statement release(m_staging,
                      "UPDATE Ancestors SET ProfileId = -1, Generation = -1, Times_Marked = -1, "
                      "SpouseId = -1, isMaternal = 0, isPaternal = 0, isXM = 0, isXP = 0, "
                      "Marriage_Date = '', Marriage_Location = '', Event_Summary = '' "
                      "WHERE Id = ?");
    for (StagedAncestor& row : m_rows) {
        if (!row.changed) continue;
        // A released row needs its Id alone.
        if (row.IsReleased())
            release.Run(row.Id);
        else
            write.Run(StagedCell(row.ProfileId), StagedCell(row.Generation),
                      StagedCell(row.isPaternal), StagedCell(row.isMaternal), StagedCell(row.isXM),
                      StagedCell(row.isXP), StagedCell(row.Times_Marked), StagedCell(row.SpouseId),
                      StagedCell(row.Marriage_Date), StagedCell(row.Marriage_Location),
                      StagedCell(row.Event_Summary), row.Id);
        // Cleared row by row, not at commit: after a rollback the flags no longer show what is
        // unsaved, and the rows have to be read afresh.
        row.changed = false;
    }
}
