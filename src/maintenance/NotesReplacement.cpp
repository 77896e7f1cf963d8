/*
 * Rewrites the notes of three tables by the same two steps: every row is read and the rows whose
 * text changes go into temp.ListedIds with their new notes, then a single update copies the listed
 * values back. The matching happens in Replaced, in C++, and not in SQL. ReplaceInNotes takes the
 * tables one after another inside one transaction, so an error in a later table also undoes the
 * earlier ones.
 */
#include "maintenance/NotesReplacement.h"

#include "app/App.h"
#include "app/MainLink.h"
#include "common/RecordAccess.h"
#include "db/ListedIds.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace NotesReplacement {

namespace {

// The read query gives the Id as column 0 and the notes from column 1 on; the write query sets
// them from Value1 and Value2 in that same order and ends in an open WHERE, which ReplaceIn
// completes. The number of columns must match both queries.
struct NotesTable {
    const char* read;
    const char* write;
    int columns;
};

const NotesTable kRelatives{
    "SELECT Id, Short_Note, Research_Notes FROM Relatives",
    "UPDATE Relatives SET Short_Note = (SELECT l.Value1 FROM temp.ListedIds l WHERE l.Id = "
    "Relatives.Id), Research_Notes = (SELECT l.Value2 FROM temp.ListedIds l WHERE l.Id = "
    "Relatives.Id) WHERE ",
    2};
const NotesTable kLinks{
    "SELECT Id, MRCA_Note FROM RelativeToProfile",
    "UPDATE RelativeToProfile SET MRCA_Note = (SELECT l.Value1 FROM temp.ListedIds l WHERE "
    "l.Id = RelativeToProfile.Id) WHERE ",
    1};

// The research notes that the relative page writes are its note pages.
const NotesTable kPages{
    "SELECT Id, Research_Notes FROM RelativeNotes",
    "UPDATE RelativeNotes SET Research_Notes = (SELECT l.Value1 FROM temp.ListedIds l WHERE "
    "l.Id = RelativeNotes.Id) WHERE ",
    1};

// Lists the rows whose notes the replacement changes, with their new notes,
// and writes them; the number of rows read and of rows changed.
std::pair<qint64, qint64> ReplaceIn(const NotesTable& table, const QString& oldText,
                                    const QString& newText) {
    qint64 read = 0;
    qint64 changed = 0;
    ListedIds listed(*App::db);
    {
        // The inner block ends this reading statement before the update writes to the same table.
        Statement rows(*App::db, table.read);
        while (rows.Step()) {
            ++read;
            QVariantList notes;
            bool differs = false;
            for (int column = 1; column <= table.columns; ++column) {
                const QString note = rows.Text(column);
                const QString replaced = Replaced(note, oldText, newText);
                // Compared with letter case: putting "Smith" for "smith" changes "SMITH" but
                // leaves "Smith" uncounted.
                const bool changes = replaced != note;
                differs = differs || changes;
                // An unchanged note goes back as it is stored, a null one included.
                notes.append(changes ? QVariant(replaced) : rows.Value(column));
            }
            if (!differs) continue;
            listed.Add(rows.Integer(0), notes);
            ++changed;
        }
    }
    if (changed > 0) App::db->Execute(table.write + ListedIds::InList("Id"));
    return {read, changed};
}

}  // namespace

QString Replaced(const QString& text, const QString& oldText, const QString& newText) {
    // QString::replace would insert the new text around every character if the old text were
    // empty.
    if (oldText.isEmpty()) return text;
    QString replaced = text;
    return replaced.replace(oldText, newText, Qt::CaseInsensitive);
}

std::optional<qint64> ReplaceInNotes(const QString& oldText, const QString& newText) {
    if (!Globals::DatabaseReady()) return std::nullopt;
    Transaction transaction(*App::db);
    const auto [relatives, relativesChanged] = ReplaceIn(kRelatives, oldText, newText);
    // This is the number of rows read, not changed, so no value means an empty table; relatives
    // without a match give 0.
    if (relatives == 0) return std::nullopt;
    const qint64 linksChanged = ReplaceIn(kLinks, oldText, newText).second;
    const qint64 pagesChanged = ReplaceIn(kPages, oldText, newText).second;
    transaction.Commit();
    RecordChanges{.kinds = RecordChanges::Notes, .allRelatives = true}.Tell();
    return relativesChanged + linksChanged + pagesChanged;
}

}  // namespace NotesReplacement
