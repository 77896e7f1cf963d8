/*
 * Drives the note replacement window as a user would, through its fields, buttons and key events,
 * and then checks the database, the recorded platform messages and the dialog result. Each test
 * starts with a fresh database holding one relative, whose short note is the text to be replaced.
 * The window is shown rather than executed, so the test keeps control and can look at it after
 * every click.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "maintenance/ui/NotesReplace.h"
#include "records/WriterFixture.h"
#include "ui/CustomTextField.h"
#include "ui/UiEvents.h"
#include "ui/Windows.h"

namespace {

// Sends just the release, carrying the typed character as its text. It inserts nothing into the
// field, so a test sets the text first. sendEvent delivers at once, and the result can be read on
// the next line.
void ReleaseKey(QWidget* field, const QString& text) {
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
    QApplication::sendEvent(field, &release);
}

// Relative 5's MRCA note holds "smith"; the window is shown without blocking.
class NotesReplaceTest : public WriterFixture {
  protected:
    void SetUp() override {
        WriterFixture::SetUp();
        Add("Relatives", {{"Id", 5}, {"Short_Note", "smith line"}, {"Research_Notes", ""}});
        window = std::make_unique<NotesReplace>();
        window->show();
    }
    // The window goes first, while the fixture beneath it is still standing.
    void TearDown() override {
        window.reset();
        WriterFixture::TearDown();
    }

    // click() runs the connected slots before it returns, so the messages and the stored note are
    // final when this ends.
    void Replace(const QString& oldText, const QString& newText) {
        window->OldValue->setText(oldText);
        window->NewValue->setText(newText);
        window->btnGo->click();
    }
    static QString ShortNote() {
        return Read("SELECT Short_Note FROM Relatives WHERE Id = 5").toString();
    }

    std::unique_ptr<NotesReplace> window;
};

TEST_F(NotesReplaceTest, ASmallWindowWhoseButtonsAreNeitherDefault) {
    EXPECT_EQ(window->windowTitle(), "Replace MRCA and Research Notes");
    EXPECT_EQ(window->height(), 154);
    EXPECT_EQ(window->width(), std::max(320, Globals::TitleWidth(window.get())))
        << "the design width, or wide enough for the title";
    EXPECT_EQ(window->OldValue->placeholderText(), "Old Value");
    EXPECT_EQ(window->NewValue->placeholderText(), "New Value");
    // Qt makes push buttons inside a dialog auto-default unless told otherwise, which would let
    // Return press one of them.
    for (QPushButton* button : {window->btnCancel, window->btnGo}) {
        EXPECT_FALSE(button->isDefault());
        EXPECT_FALSE(button->autoDefault());
    }
    EXPECT_FALSE(window->btnCancel->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(window->OldValue->nextInFocusChain(), window->NewValue);
    EXPECT_NE(window->focusWidget(), window->OldValue);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinMaxButtonsHint);
}

TEST_F(NotesReplaceTest, ATypedDoubleQuoteLeavesTheField) {
    // setText stands in for a paste. Releasing "a" leaves both quotes alone; releasing a quote
    // strips them all, not just the last, giving smith.
    window->OldValue->setText("sm\"it\"h");
    ReleaseKey(window->OldValue, "a");
    EXPECT_EQ(window->OldValue->text(), "sm\"it\"h") << "a pasted quote stays";
    ReleaseKey(window->OldValue, "\"");
    EXPECT_EQ(window->OldValue->text(), "smith");
    window->NewValue->setText("\"Smyth\"");
    ReleaseKey(window->NewValue, "\"");
    EXPECT_EQ(window->NewValue->text(), "Smyth");
}

TEST_F(NotesReplaceTest, ReplaceAllCountsTheRowsAndCloses) {
    // The search ignores letter case, while the new text goes in exactly as typed and the rest of
    // the note, " line", stays. The empty research note is not counted.
    Replace("SMITH", "Smyth");
    EXPECT_EQ(ShortNote(), "Smyth line");
    EXPECT_EQ(platform.messages, QStringList({"1 note values found and replaced"}));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Accepted);
}

TEST_F(NotesReplaceTest, NoneFoundOrAFailureKeepsTheWindowOpen) {
    RefuseWrites("Relatives");
    Replace("smith", "Smyth");
    EXPECT_EQ(platform.messages,
              QStringList({"NotesReplace/btnGo/Pressed Database Error: refused"}));
    EXPECT_EQ(ShortNote(), "smith line");
    EXPECT_TRUE(window->isVisible());

    // The refusing triggers cover deletes as well, so they must go before the table can be
    // emptied.
    for (const char* action : {"INSERT", "UPDATE", "DELETE"})
        App::db->Execute(QString("DROP TRIGGER refuse_Relatives_%1").arg(action));
    App::db->Execute("DELETE FROM Relatives");
    Replace("smith", "Smyth");
    EXPECT_EQ(platform.messages.last(), "None found");
    EXPECT_TRUE(window->isVisible());
}

TEST_F(NotesReplaceTest, CancelAndEscapeChangeNothing) {
    window->OldValue->setText("smith");
    window->NewValue->setText("Smyth");
    window->btnCancel->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Rejected);

    window->show();
    // The window was shown again after Cancel, so Escape is tested on an open window. The empty
    // message list at the end shows that no replacement ran.
    UiEvents::Key(window->NewValue, Qt::Key_Return);
    EXPECT_TRUE(window->isVisible()) << "Return presses no button";
    UiEvents::Key(window->NewValue, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(ShortNote(), "smith line");
    EXPECT_TRUE(platform.messages.isEmpty());
}

}  // namespace
