/*
 * Checks how notes text held in the Relatives table is moved into dated rows of RelativeNotes, and
 * how those pages are ordered and joined. Each test writes rows straight into the database and
 * then lets the conversion run, either by opening the file again or by calling ConvertNotes. It
 * reads the tables back to see what was stored. The helpers and tests all work on the connection
 * in App::db.
 */
#include <sqlite3.h>

#include <QDateTime>

#include "common/NotePages.h"
#include "common/RecordFixture.h"
#include "db/DatabaseError.h"

namespace {

// The helpers look up App::db at each call and keep no handle of their own, so they go on working
// after Reopen has replaced the connection.
class NotePagesTest : public RecordFixture {
  protected:
    // The text is a QVariant so that a test can store NULL as well as an empty string.
    static void AddRelative(qint64 id, const QVariant& oldNotes) {
        Add("Relatives", {{"Id", id}, {"Relative_Name", "Relative"}, {"Research_Notes", oldNotes}});
    }

    static qint64 AddPage(qint64 relativeId, const QString& text, const QString& created,
                          const QString& updated) {
        return Add("RelativeNotes", {{"RelativeId", relativeId},
                                     {"DateCreated", created},
                                     {"DateUpdated", updated},
                                     {"Research_Notes", text}});
    }

    // The relative's pages, newest first, as texts.
    static QStringList Pages(qint64 relativeId) {
        QStringList texts;
        // The sort order is the one Globals supplies, so the tests built on this helper check that
        // order too.
        RowSet rows = App::db->Query(
            "SELECT Research_Notes FROM RelativeNotes WHERE RelativeId = "
            "? ORDER BY " +
                Globals::kNotePageOrder,
            {relativeId});
        for (; !rows.AfterLastRow(); rows.MoveToNextRow())
            texts.append(rows.Text("Research_Notes"));
        return texts;
    }

    // Every page and every old notes text, to compare two states of the file.
    static QStringList NotesDump() {
        // Ids and dates are included, so a page written again with the same text would still show
        // up as a difference.
        QStringList dump;
        RowSet pages = App::db->Query("SELECT * FROM RelativeNotes ORDER BY Id");
        for (; !pages.AfterLastRow(); pages.MoveToNextRow())
            dump.append(QStringList{pages.Text("Id"), pages.Text("RelativeId"),
                                    pages.Text("DateCreated"), pages.Text("DateUpdated"),
                                    pages.Text("Research_Notes")}
                            .join("|"));
        RowSet old = App::db->Query("SELECT Id, Research_Notes FROM Relatives ORDER BY Id");
        for (; !old.AfterLastRow(); old.MoveToNextRow())
            dump.append(old.Text("Id") + ":" + old.Text("Research_Notes"));
        return dump;
    }

    static void Reopen() {
        // The old connection is released first, so the file is really opened anew and the work
        // done on opening runs again.
        App::db.reset();
        App::isConnected = App::OpenDatabase();
        ASSERT_TRUE(App::isConnected);
    }
};

TEST_F(NotePagesTest, OpeningTheFileTurnsEveryOldTextIntoAPage) {
    AddRelative(1, "met at the reunion");
    AddRelative(2, "old text");
    AddPage(2, "a page", "2020-01-02 10:00:00", "2020-01-02 10:00:00");
    AddRelative(3, "");
    AddRelative(4, QVariant());
    AddRelative(5, QVariant());
    AddPage(5, "only a page", "2020-01-02 10:00:00", "2020-01-02 10:00:00");
    // Stored dates have whole seconds. A page made at 10:00:00.7 reads back as 10:00:00, which
    // would lie before an uncut start time, so one second is taken off.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

    Reopen();

    EXPECT_EQ(Pages(1), QStringList{"met at the reunion"});
    // The old text is kept beside the pages, as the newest one.
    EXPECT_EQ(Pages(2), (QStringList{"old text", "a page"}));
    EXPECT_TRUE(Pages(3).isEmpty()) << "an empty old text stores no page";
    EXPECT_TRUE(Pages(4).isEmpty());
    EXPECT_EQ(Pages(5), QStringList{"only a page"});
    // In SQL a NULL is not counted by this condition either, so the check holds whether an old
    // text is empty or NULL.
    EXPECT_EQ(Count("Relatives", "Research_Notes <> ''"), 0);
    const RowSet converted =
        App::db->Query("SELECT DateCreated, DateUpdated FROM RelativeNotes WHERE RelativeId = 1");
    const QDateTime created =
        QDateTime::fromString(converted.Text("DateCreated"), "yyyy-MM-dd HH:mm:ss");
    EXPECT_GE(created, before);
    EXPECT_LE(created, QDateTime::currentDateTime());
    EXPECT_EQ(converted.Text("DateUpdated"), converted.Text("DateCreated"));

    // The first conversion has emptied the old texts, so another opening must find nothing left to
    // move.
    const QStringList once = NotesDump();
    Reopen();
    EXPECT_EQ(NotesDump(), once) << "a second open changes nothing";
}

TEST_F(NotePagesTest, ThePageHoldsTheOldTextWithoutTheWhiteSpaceAroundIt) {
    // Only the outer white space goes; the line break inside the text stays.
    AddRelative(1, " \r\n\tmet at\nthe reunion \n");
    AddRelative(2, "  \r\n\t ");
    Globals::ConvertNotes(*App::db);
    EXPECT_EQ(Pages(1), QStringList{"met at\nthe reunion"});
    EXPECT_TRUE(Pages(2).isEmpty()) << "white space only makes no page";
    // The text of relative 2 is cleared although it made no page, so it will not be looked at
    // again.
    EXPECT_EQ(Count("Relatives", "Research_Notes <> ''"), 0);
}

TEST_F(NotePagesTest, NothingToConvertWritesNothing) {
    AddRelative(1, "");
    AddPage(1, "a page", "2020-01-02 10:00:00", "2020-01-02 10:00:00");
    // SQLite counts the rows changed since the connection was opened, even when an update stores
    // the same value. Both readings must therefore come from the same connection.
    const int changes = sqlite3_total_changes(App::db->Handle());
    Globals::ConvertNotes(*App::db);
    EXPECT_EQ(sqlite3_total_changes(App::db->Handle()), changes);
}

TEST_F(NotePagesTest, AFailedConversionKeepsTheOldTextsAndAddsNoPage) {
    AddRelative(1, "old text");
    // Pages go to another table, which still accepts writes; clearing the old text is what fails.
    // A page left behind would be added a second time by the next conversion, since its old text
    // is still there.
    RefuseWrites("Relatives");
    EXPECT_THROW(Globals::ConvertNotes(*App::db), DatabaseError);
    EXPECT_EQ(Count("RelativeNotes"), 0);
    EXPECT_EQ(Read("SELECT Research_Notes FROM Relatives WHERE Id = 1").toString(), "old text");
}

TEST_F(NotePagesTest, PagesOfOneCreationAreOrderedByUpdateThenByRow) {
    AddRelative(1, QVariant());
    // This page has the latest update of all but still comes last, because the creation date
    // decides first. Among the other three the update of March wins, and for equal dates the later
    // row comes first.
    AddPage(1, "oldest", "2020-01-01 09:00:00", "2021-06-01 09:00:00");
    AddPage(1, "updated earlier", "2020-01-02 10:00:00", "2020-01-02 10:00:00");
    AddPage(1, "updated later", "2020-01-02 10:00:00", "2020-03-01 08:00:00");
    AddPage(1, "same dates, later row", "2020-01-02 10:00:00", "2020-01-02 10:00:00");
    EXPECT_EQ(Pages(1),
              (QStringList{"updated later", "same dates, later row", "updated earlier", "oldest"}));
}

}  // namespace

namespace {

// Pages of older files and other writers may have no creation date: they are
// joined with an empty date, newest first, like any other.
TEST_F(NotePagesTest, JoinedPagesKeepAPageWithoutACreationDate) {
    AddRelative(1, "");
    AddPage(1, "Dated page", "2024-03-01 10:00:00", "2024-03-01 10:00:00");
    // DateCreated stays NULL here. In SQLite, joining text to NULL gives NULL, so without a
    // substitute the whole page would vanish from the result.
    Add("RelativeNotes", {{"RelativeId", 1}, {"Research_Notes", "Undated page"}});
    // This page is the newest but holds only blanks, so neither its date nor an empty line may
    // appear.
    AddPage(1, "  ", "2024-04-01 10:00:00", "2024-04-01 10:00:00");
    const QString joined =
        App::db
            ->Query("SELECT " + Globals::JoinedNotePages("r.Id") + " AS Joined FROM Relatives r")
            .Text("Joined");
    // Of the three line breaks in a row, two separate the pages and the third follows the empty
    // date.
    EXPECT_EQ(joined, "2024-03-01 10:00:00\nDated page\n\n\nUndated page");
}

}  // namespace
