/*
 * Covers the replacement at two levels: the plain text function first, then the run over the notes
 * in the database. The database tests share one set of rows and compare the complete list of notes
 * before and after a call. The return value separates three outcomes: a number of changed rows, 0
 * when nothing matched, and no value when there are no relatives.
 */
#include "db/DatabaseError.h"
#include "maintenance/NotesReplacement.h"
#include "records/WriterFixture.h"

namespace {

TEST(NotesReplacementTextTest, EveryOccurrenceInAnyCaseInOnePass) {
    // The new text goes in exactly as given, whatever the case of the match, and is not searched
    // again: "smith" to "smithson" gives "smithson" once. Case is ignored beyond ASCII too, as in
    // "MÜLLER". An empty old text matches nothing and returns the input.
    const struct {
        const char* text;
        const char* oldText;
        const char* newText;
        const char* replaced;
    } cases[] = {
        {"SMITH line, smith farm", "smith", "Smyth", "Smyth line, Smyth farm"},
        {"MÜLLER mill", "müller", "Miller", "Miller mill"},
        {"Ångström's ÅNGSTRÖM", "ångström", "A", "A's A"},
        {"smith and Smith", "smith", "smithson", "smithson and smithson"},
        {"a smith", "smith", "", "a "},
        {"no match here", "jones", "Smyth", "no match here"},
        {"anything", "", "Smyth", "anything"},
        {"", "smith", "Smyth", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            NotesReplacement::Replaced(QString::fromUtf8(c.text), QString::fromUtf8(c.oldText),
                                       QString::fromUtf8(c.newText)),
            QString::fromUtf8(c.replaced))
            << c.text;
}

// Relative 5 holds the old text in both notes, 6 only in its research notes,
// 7 nowhere; relative 5 has two profile links whose MRCA notes hold it and one
// that does not, and a note page that holds it.
class NotesReplacementTest : public WriterFixture {
  protected:
    void SetUp() override {
        WriterFixture::SetUp();
        Add("Relatives",
            {{"Id", 5}, {"Short_Note", "SMITH line"}, {"Research_Notes", "smith farm, Smith"}});
        // A NULL note must still be NULL afterwards and not become an empty text; AllNotes prints
        // it as <null> to show the difference.
        Add("Relatives", {{"Id", 6}, {"Short_Note", QVariant()}, {"Research_Notes", "a smith"}});
        Add("Relatives", {{"Id", 7}, {"Short_Note", "Jones"}, {"Research_Notes", "Jones"}});
        for (const auto& [profile, note] :
             {std::pair<qint64, const char*>{1, "via Smith"}, {2, "SMITH"}, {3, "Jones"}})
            Add("RelativeToProfile",
                {{"ProfileId", profile}, {"RelativeId", 5}, {"MRCA_Note", note}});
        Add("RelativeNotes", {{"RelativeId", 5}, {"Research_Notes", "smith page"}});
    }

    static QString Note(const QString& column, const QString& table, qint64 id) {
        return Read("SELECT " + column + " FROM " + table + " WHERE Id = ?", {id}).toString();
    }
    // Gives relatives as "short|research", then the link notes, then the note pages. IFNULL is
    // needed because joining a NULL would blank out the whole line.
    static QStringList AllNotes() {
        QStringList notes;
        RowSet rows = App::db->Query(
            "SELECT IFNULL(Short_Note, '<null>') || '|' || IFNULL(Research_Notes, '') FROM "
            "Relatives UNION ALL SELECT MRCA_Note FROM RelativeToProfile UNION ALL SELECT "
            "Research_Notes FROM RelativeNotes");
        for (; !rows.AfterLastRow(); rows.MoveToNextRow()) notes.append(rows.Value(0).toString());
        return notes;
    }
};

TEST_F(NotesReplacementTest, TheNoteColumnsAndPagesAreReplacedAndTheRowsCounted) {
    // Rows are counted, not occurrences: relative 5 counts once for three matches in two columns,
    // then relative 6, two links and one page make 5.
    EXPECT_EQ(NotesReplacement::ReplaceInNotes("smith", "Smyth"), 5);
    EXPECT_EQ(AllNotes(),
              QStringList({"Smyth line|Smyth farm, Smyth", "<null>|a Smyth", "Jones|Jones",
                           "via Smyth", "Smyth", "Jones", "Smyth page"}));
}

TEST_F(NotesReplacementTest, NothingChangesWithoutAMatchOrAnOldText) {
    const QStringList before = AllNotes();
    // An empty old text gives 0, not the missing value kept for a table without relatives.
    EXPECT_EQ(NotesReplacement::ReplaceInNotes("", "Smyth"), 0);
    EXPECT_EQ(NotesReplacement::ReplaceInNotes("brown", "Smyth"), 0);
    EXPECT_EQ(AllNotes(), before);
}

TEST_F(NotesReplacementTest, WithoutRelativesThereIsNothingToReplace) {
    App::db->Execute("DELETE FROM RelativeToProfile");
    App::db->Execute("DELETE FROM Relatives");
    EXPECT_EQ(NotesReplacement::ReplaceInNotes("smith", "Smyth"), std::nullopt);
}

TEST_F(NotesReplacementTest, AFailedWriteLeavesEveryNoteAsItWas) {
    const QStringList before = AllNotes();
    // Only the link table refuses, so the notes in the other tables stay unchanged only if the
    // whole replacement is undone together.
    RefuseWrites("RelativeToProfile");
    EXPECT_THROW(NotesReplacement::ReplaceInNotes("smith", "Smyth"), DatabaseError);
    EXPECT_EQ(AllNotes(), before);
}

}  // namespace
