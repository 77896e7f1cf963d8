/*
 * Exercises the panel that keeps a relative's research notes as dated pages: loading, moving
 * between pages, saving, adding and deleting, and the changes it makes to the text itself. Most
 * tests write RelativeNotes rows directly, show the relative through the page, and then emit a
 * button's MouseUp signal or call SaveNotes. Two pieces of panel state run through the checks:
 * NotesId, the stored row on show or -1 when there is none, and hasDataChanged, which marks text
 * not yet saved. Results are read back from the database as well as from the widgets, and
 * WrittenRows is compared where the number of writes matters.
 */
#include <QCoreApplication>
#include <QKeyEvent>
#include <QRegularExpression>

#include "relatives/ui/RelativePageFixture.h"
#include "support/TableReadBlocker.h"
#include "ui/CustomLabelAction.h"

namespace {

class NotesContainerTest : public RelativePageFixture {
  protected:
    // The panel belongs to the page, so notes is only a borrowed pointer that is good while the
    // fixture's page exists. The second relative lets tests check that pages of others are neither
    // shown nor changed.
    void SetUp() override {
        RelativePageFixture::SetUp();
        notes = page->RelativeResearch;
        relative = Add("Relatives", {{"Relative_Name", "Ann"}});
        other = Add("Relatives", {{"Relative_Name", "Bea"}});
    }

    // Dates are given as text with the year first and fixed widths, so sorting the text also sorts
    // by time.
    qint64 AddPage(qint64 relativeId, const QString& text, const QString& created,
                   const QString& updated) {
        return Add("RelativeNotes", {{"RelativeId", relativeId},
                                     {"DateCreated", created},
                                     {"DateUpdated", updated},
                                     {"Research_Notes", text}});
    }
    // The id is set to -1 first so that each load starts from a page without a relative, also when
    // the same relative is shown again.
    void Show(qint64 relativeId) {
        page->RelativeId = -1;
        page->LoadRelativeRecord(relativeId, -1);
    }
    QString Shown() const { return notes->MyNotes->toPlainText(); }
    // Pages come in the order of their ids, which is the order they were added, not the
    // newest-first order of the panel. A failed read gives an empty list, just as having no pages
    // does.
    static QStringList StoredPages(qint64 relativeId) {
        QStringList pages;
        std::optional<RowSet> rows = App::GetData(
            "SELECT Research_Notes FROM RelativeNotes WHERE RelativeId = ? ORDER BY Id",
            {relativeId});
        for (; rows && !rows->AfterLastRow(); rows->MoveToNextRow())
            pages.append(rows->Text("Research_Notes"));
        return pages;
    }
    // Appends at the end through the text cursor, which changes the document as an edit does. No
    // key events are sent, so the quote replacement that runs on a key release stays out of it.
    void Type(const QString& text) {
        notes->MyNotes->moveCursor(QTextCursor::End);
        notes->MyNotes->insertPlainText(text);
    }
    // Sends the release alone, which inserts no text; the character has to be in the text already.
    void ReleaseKey(Qt::Key key, const QString& text) {
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(notes->MyNotes, &release);
    }

    NotesContainer* notes = nullptr;
    qint64 relative = -1;
    qint64 other = -1;
};

// The form of a stored date, as in 2021-05-01 14:03:09. It is anchored at both ends, so fractions
// of a second or a time zone would not match.
const QRegularExpression kStamp("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$");

// The blank page shown here has no row behind it, which is what NotesId -1 means. The four move
// buttons must not create one either; the first row appears with SaveNotes, and from then on the
// panel refers to that row.
TEST_F(NotesContainerTest, ARelativeWithoutPagesShowsAnEmptyPageThatOnlyASaveStores) {
    const int written = WrittenRows();
    Show(relative);
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(notes->NotesTitle->text(), "New Research Note");
    EXPECT_EQ(notes->LastUpdate->text(), "");
    EXPECT_EQ(notes->NotesId, -1);
    EXPECT_FALSE(notes->hasDataChanged);
    for (CustomButton* button :
         {notes->btnGoBack1, notes->btnGoBack, notes->btnGoForward, notes->btnGoForward1})
        emit button->MouseUp(0, 0);
    EXPECT_EQ(WrittenRows(), written) << "loading and moving write nothing";

    Type("first visit");
    EXPECT_TRUE(notes->hasDataChanged);
    ASSERT_TRUE(notes->SaveNotes());
    ASSERT_EQ(StoredPages(relative), QStringList({"first visit"}));
    const QString created =
        Read("SELECT DateCreated FROM RelativeNotes WHERE RelativeId = ?", {relative}).toString();
    EXPECT_TRUE(kStamp.match(created).hasMatch()) << created.toStdString();
    // A first save gives both dates the same stamp, so they can be compared with each other
    // without knowing the time of the run.
    EXPECT_EQ(Read("SELECT DateUpdated FROM RelativeNotes WHERE RelativeId = ?", {relative}),
              created);
    EXPECT_EQ(notes->NotesTitle->text(), "Research Notes (" + created + ")");
    EXPECT_EQ(notes->LastUpdate->text(), "Last updated on " + created);
    EXPECT_EQ(Shown(), "first visit");
    EXPECT_GE(notes->NotesId, 0);
    EXPECT_FALSE(notes->hasDataChanged);
}

// Older notes sit in a column of Relatives. Opening the database turns such a text into a page,
// with the white space around it trimmed, and empties the column. A text of blanks alone gives no
// page.
TEST_F(NotesContainerTest, AnOldNotesTextIsAPageOnceTheDatabaseIsOpened) {
    App::db->Execute("UPDATE Relatives SET Research_Notes = ? WHERE Id = ?",
                     {" \n called her in May \n", relative});
    App::db->Execute("UPDATE Relatives SET Research_Notes = '   ' WHERE Id = ?", {other});
    // The move happens while the database is being opened, so it has to be closed and opened again
    // after the old texts are put in place.
    App::db.reset();
    ASSERT_TRUE(App::OpenDatabase());
    Show(relative);
    EXPECT_EQ(Shown(), "called her in May");
    const QString created =
        Read("SELECT DateCreated FROM RelativeNotes WHERE RelativeId = ?", {relative}).toString();
    EXPECT_TRUE(kStamp.match(created).hasMatch()) << created.toStdString();
    EXPECT_EQ(notes->NotesTitle->text(), "Research Notes (" + created + ")");
    EXPECT_EQ(StoredText(relative, "Research_Notes"), "");
    Show(other);
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(notes->NotesTitle->text(), "New Research Note");
    EXPECT_TRUE(StoredPages(other).isEmpty());
}

// Pages are ordered by creation date, newest first, and equal dates by the later update. Three
// pages share a creation date and have updates in January, March and February, so the right order
// is March, February, January. Ordering them by id, in either direction, would give a different
// sequence.
TEST_F(NotesContainerTest, PagesComeNewestFirstAndTheButtonsWrapAtBothEnds) {
    const qint64 oldest = AddPage(relative, "oldest", "2020-01-01 10:00:00", "2020-01-01 10:00:00");
    const qint64 tiedLater =
        AddPage(relative, "tied, later save", "2020-01-01 10:00:00", "2020-03-01 08:00:00");
    const qint64 tiedEarlier =
        AddPage(relative, "tied, earlier save", "2020-01-01 10:00:00", "2020-02-01 08:00:00");
    const qint64 newest = AddPage(relative, "newest", "2021-05-01 14:03:09", "2021-06-01 09:00:00");
    // Dated later than the rest, so it would come up first if pages were not limited to the shown
    // relative.
    AddPage(other, "another relative's", "2030-01-01 00:00:00", "2030-01-01 00:00:00");
    Show(relative);
    EXPECT_EQ(notes->NotesId, newest);
    EXPECT_EQ(notes->NotesTitle->text(), "Research Notes (2021-05-01 14:03:09)");
    EXPECT_EQ(notes->LastUpdate->text(), "Last updated on 2021-06-01 09:00:00");

    // Each step starts from the page the one before left. Back moves to older pages and from the
    // oldest wraps to the newest; forward does the reverse. The double-arrow buttons jump straight
    // to the oldest or the newest page.
    const struct {
        CustomButton* button;
        qint64 shown;
    } steps[] = {
        {notes->btnGoBack, tiedLater},  {notes->btnGoBack, tiedEarlier},
        {notes->btnGoBack, oldest},     {notes->btnGoBack, newest},
        {notes->btnGoForward, oldest},  {notes->btnGoForward, tiedEarlier},
        {notes->btnGoForward1, newest}, {notes->btnGoBack1, oldest},
        {notes->btnGoForward1, newest}, {notes->btnGoForward, oldest},
    };
    for (const auto& step : steps) {
        emit step.button->MouseUp(0, 0);
        EXPECT_EQ(notes->NotesId, step.shown) << step.button->Caption().toStdString();
        EXPECT_EQ(
            Shown(),
            Read("SELECT Research_Notes FROM RelativeNotes WHERE Id = ?", {step.shown}).toString());
    }

    // A page id picks that page when it belongs to the shown relative; with any other id the panel
    // falls back to the newest page.
    notes->LoadNotes(tiedEarlier);
    EXPECT_EQ(notes->NotesId, tiedEarlier);
    notes->LoadNotes(
        Read("SELECT Id FROM RelativeNotes WHERE RelativeId = ?", {other}).toLongLong());
    EXPECT_EQ(notes->NotesId, newest) << "another relative's page is never shown";
}

// With a single page every move leads back to the same page, and it still has to be read again
// from the table.
TEST_F(NotesContainerTest, EveryButtonShowsTheOnlyPageAgain) {
    const qint64 only = AddPage(relative, "only", "2020-01-01 10:00:00", "2020-01-01 10:00:00");
    Show(relative);
    for (CustomButton* button :
         {notes->btnGoBack1, notes->btnGoBack, notes->btnGoForward, notes->btnGoForward1}) {
        notes->MyNotes->clear();
        // Clearing the text counts as an edit, and a move stores pending edits first. Without this
        // reset the empty text would be saved over the page instead of the stored text coming
        // back.
        notes->hasDataChanged = false;
        emit button->MouseUp(0, 0);
        EXPECT_EQ(notes->NotesId, only);
        EXPECT_EQ(Shown(), "only");
    }
}

// The move has to save before it loads: the edit goes to the row being left, and only then does
// NotesId change to the older page. In the other order the text would land in the wrong page.
TEST_F(NotesContainerTest, MovingAwayFromAnEditedPageStoresItInItsPage) {
    const qint64 older = AddPage(relative, "older", "2020-01-01 10:00:00", "2020-01-01 10:00:00");
    AddPage(relative, "newer", "2021-01-01 10:00:00", "2021-01-01 10:00:00");
    Show(relative);
    Type(" and more");
    emit notes->btnGoBack->MouseUp(0, 0);
    EXPECT_EQ(StoredPages(relative), QStringList({"older", "newer and more"}));
    EXPECT_EQ(notes->NotesId, older);
    EXPECT_FALSE(notes->hasDataChanged);
}

// A save updates the shown row only while that row exists and still belongs to the shown relative.
// Otherwise the text goes into a new page, so the edits are kept and a page that has passed to the
// other relative keeps its own text.
TEST_F(NotesContainerTest, ASaveWritesThePageShownOrElseANewPageWithTheEdits) {
    const struct {
        const char* what;
        // Changes the shown page's row before the save.
        const char* change;
        QStringList pages;       // the relative's pages afterwards
        QStringList otherPages;  // the other relative's
    } cases[] = {
        {"its own page is updated", "", {"edited"}, {"Bea's"}},
        {"a page that is gone", "DELETE FROM RelativeNotes WHERE Id = ?", {"edited"}, {"Bea's"}},
        {"a page now another relative's",
         "UPDATE RelativeNotes SET RelativeId = ? WHERE Id = ?",
         {"edited"},
         {"Bea's", "page"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting each case from an empty table leaves the relative with one page at the end, so
        // the id query below has a single answer.
        App::db->Execute("DELETE FROM RelativeNotes");
        AddPage(other, "Bea's", "2020-01-01 10:00:00", "2020-01-01 10:00:00");
        const qint64 shown =
            AddPage(relative, "page", "2020-01-01 10:00:00", "2020-01-01 10:00:00");
        Show(relative);
        notes->MyNotes->setPlainText("edited");
        const QString change = c.change;
        // The two statements take different values: the DELETE only the page's id, the UPDATE the
        // new owner followed by the id. The empty text of the first case runs neither.
        if (change.startsWith("DELETE")) App::db->Execute(change, {shown});
        if (change.startsWith("UPDATE")) App::db->Execute(change, {other, shown});
        ASSERT_TRUE(notes->SaveNotes());
        EXPECT_EQ(StoredPages(relative), c.pages);
        EXPECT_EQ(StoredPages(other), c.otherPages);
        EXPECT_EQ(Shown(), "edited");
        EXPECT_EQ(
            notes->NotesId,
            Read("SELECT Id FROM RelativeNotes WHERE RelativeId = ?", {relative}).toLongLong());
    }
    EXPECT_TRUE(platform.messages.isEmpty());
}

// Emptying a page is an edit, not a deletion: the row stays with an empty text and gets a new
// update date.
TEST_F(NotesContainerTest, AnEmptyTextIsStoredLikeAnyOther) {
    AddPage(relative, "to be emptied", "2020-01-01 10:00:00", "2020-01-01 10:00:00");
    Show(relative);
    notes->MyNotes->clear();
    ASSERT_TRUE(notes->SaveNotes());
    EXPECT_EQ(StoredPages(relative), QStringList({""}));
    EXPECT_NE(notes->LastUpdate->text(), "Last updated on 2020-01-01 10:00:00");
}

// Pending edits are saved to the old page before the new one is made. The new page looks like the
// blank one of a relative without notes, with the same title and no date, but its row is stored at
// once and NotesId is a real id.
TEST_F(NotesContainerTest, NewPageStoresPendingEditsThenAnEmptyNewestPage) {
    AddPage(relative, "old", "2020-01-01 10:00:00", "2020-01-01 10:00:00");
    Show(relative);
    Type(" edited");
    emit notes->btnNewPage->MouseUp(0, 0);
    EXPECT_EQ(StoredPages(relative), QStringList({"old edited", ""}));
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(notes->NotesTitle->text(), "New Research Note");
    EXPECT_EQ(notes->LastUpdate->text(), "");
    EXPECT_EQ(
        notes->NotesId,
        Read("SELECT max(Id) FROM RelativeNotes WHERE RelativeId = ?", {relative}).toLongLong());
    // This goes into the row the button made, so there are still two pages afterwards and not
    // three.
    Type("typed on the new page");
    ASSERT_TRUE(notes->SaveNotes());
    EXPECT_EQ(StoredPages(relative), QStringList({"old edited", "typed on the new page"}));
}

// Deleting is confirmed first, and the newest remaining page then takes the place of the deleted
// one. Once the last page is gone the panel is back in the state of a relative without notes, with
// NotesId at -1 and no row stored for the blank page.
TEST_F(NotesContainerTest, DeletePageAsksThenShowsTheNewestPageLeft) {
    AddPage(relative, "older", "2020-01-01 10:00:00", "2020-01-01 10:00:00");
    AddPage(relative, "newer", "2021-01-01 10:00:00", "2021-01-01 10:00:00");
    AddPage(other, "Bea's", "2022-01-01 10:00:00", "2022-01-01 10:00:00");
    Show(relative);

    platform.answers = {Platform::Answer::Alternate};
    emit notes->btnDelete->MouseUp(0, 0);
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions.first().title, "Delete Page?");
    EXPECT_EQ(platform.questions.first().message,
              "Do you want to delete this page from the Relative's research notes?");
    EXPECT_EQ(StoredPages(relative), QStringList({"older", "newer"})) << "No keeps the page";

    platform.answers = {Platform::Answer::Action};
    emit notes->btnDelete->MouseUp(0, 0);
    EXPECT_EQ(StoredPages(relative), QStringList({"older"}));
    EXPECT_EQ(Shown(), "older");

    const int written = WrittenRows();
    platform.answers = {Platform::Answer::Action};
    emit notes->btnDelete->MouseUp(0, 0);
    EXPECT_TRUE(StoredPages(relative).isEmpty());
    EXPECT_EQ(WrittenRows(), written + 1) << "the only page is deleted, no page is made";
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(notes->NotesTitle->text(), "New Research Note");
    EXPECT_EQ(notes->NotesId, -1);
    EXPECT_EQ(StoredPages(other), QStringList({"Bea's"}));
}

// After a failed read the panel looks as it does for a relative without pages, with NotesId at -1.
// That is what protects the stored page: a later save adds a new page instead of writing over text
// that was never shown.
TEST_F(NotesContainerTest, AFailedPageReadStoresNothingAndKeepsWhatIsTypedForTheSave) {
    AddPage(relative, "stored", "2020-01-01 10:00:00", "2020-01-01 10:00:00");
    const int written = WrittenRows();
    {
        // The block lasts only for this scope. It has to end before StoredPages runs, because that
        // helper reads the same table and would return an empty list on a failed read.
        TableReadBlocker blocked(*App::db, "RelativeNotes");
        Show(relative);
    }
    EXPECT_EQ(WrittenRows(), written);
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(notes->NotesId, -1);
    EXPECT_EQ(StoredPages(relative), QStringList({"stored"}));
    Type("typed meanwhile");
    ASSERT_TRUE(notes->SaveNotes());
    EXPECT_EQ(StoredPages(relative), QStringList({"stored", "typed meanwhile"}));
}

// The replacement is set off by the release of the double quote key and then covers the whole
// text, quotes that were pasted earlier included. Releasing another key leaves them all alone.
TEST_F(NotesContainerTest, ATypedDoubleQuoteTurnsEveryDoubleQuoteIntoAnApostrophe) {
    Show(relative);
    notes->MyNotes->setPlainText("pasted \"one\" and");
    Type(" \"two");
    QTextCursor caret = notes->MyNotes->textCursor();
    // The caret is moved away from the end so that the later check can tell whether it was put
    // back. One character replaces one character, so position 3 still marks the same place.
    caret.setPosition(3);
    notes->MyNotes->setTextCursor(caret);
    ReleaseKey(Qt::Key_A, "a");
    EXPECT_EQ(Shown(), "pasted \"one\" and \"two") << "only a typed double quote replaces";
    ReleaseKey(Qt::Key_QuoteDbl, "\"");
    EXPECT_EQ(Shown(), "pasted 'one' and 'two");
    EXPECT_EQ(notes->MyNotes->textCursor().position(), 3);
    EXPECT_TRUE(notes->hasDataChanged);
}

// The separator starts on a new line and ends with one, so "page" becomes "page", a line of dashes
// and an empty line with the caret on it. It only marks the text as changed; storing it is left to
// the next save or move.
TEST_F(NotesContainerTest, TheSeparatorIsAppendedAsAnEditThatIsNotStored) {
    AddPage(relative, "page", "2020-01-01 10:00:00", "2020-01-01 10:00:00");
    Show(relative);
    const int written = WrittenRows();
    emit notes->addNotes->MouseUp(0, 0);
    EXPECT_EQ(Shown(), "page\n-----\n");
    EXPECT_EQ(notes->MyNotes->textCursor().position(), Shown().size());
    EXPECT_TRUE(notes->hasDataChanged);
    EXPECT_EQ(WrittenRows(), written);
    EXPECT_EQ(notes->addNotes->Help(), "Add separator to bottom of notes");
}

TEST_F(NotesContainerTest, ThePanelKeepsItsDesignPlacesAndCaptions) {
    EXPECT_EQ(notes->size(), QSize(497, 500));
    EXPECT_EQ(notes->MyNotes->size(), QSize(480, 438));
    // No relative has been shown in this test, so the title still has its design text and not that
    // of a page.
    EXPECT_EQ(notes->NotesTitle->text(), "Add Research Notes");
    const struct {
        CustomButton* button;
        const char* caption;
        const char* help;
        QSize size;
    } buttons[] = {
        {notes->btnGoBack1, "<<", "Go to first note", {25, 22}},
        {notes->btnGoBack, "<", "Go to previous note", {25, 22}},
        {notes->btnGoForward, ">", "Go to next note", {25, 22}},
        {notes->btnGoForward1, ">>", "Go to last note", {25, 22}},
        {notes->btnDelete, "Delete Page", "Delete Current Page", {87, 22}},
        {notes->btnNewPage, "Add New Page", "Add new Page", {94, 22}},
    };
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button->Caption(), b.caption);
        EXPECT_EQ(b.button->toolTip(), b.help);
        EXPECT_EQ(b.button->size(), b.size) << b.caption;
    }
}

}  // namespace
