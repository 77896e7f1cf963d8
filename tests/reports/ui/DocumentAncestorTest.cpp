/*
 * Exercises the working-document window by calling its button and menu handlers and sending it key
 * events, then checks the text, styles and paragraph alignment of the editor's document, the
 * stored row and the recorded prompts. One fixture holds a bare window whose ancestor is set by
 * hand; the other opens the window by double-clicking a row of the ancestors page, so list markers
 * and page reloads can be checked too. Prompts are answered from `platform.answers`, which must be
 * filled before the call that asks. Settings under `App` are global, so they are put back between
 * tests.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextList>
#include <QTimer>
#include <functional>

#include "ancestors/TreeFixture.h"
#include "ancestors/ui/AncestorContainer.h"
#include "common/Dates.h"
#include "reports/NarrativeDocument.h"
#include "reports/NarrativeStore.h"
#include "reports/RtfDocuments.h"
#include "reports/ui/DocumentAncestor.h"
#include "reports/ui/NarrativeTextArea.h"
#include "ui/CustomButton.h"
#include "ui/CustomRadioButton.h"
#include "ui/EditCommands.h"
#include "ui/ListBox.h"
#include "ui/UiEvents.h"
#include "ui/Windows.h"

namespace {

using namespace RtfDocuments;
using Answer = Platform::Answer;
using AncestorListing::Column;

// Counts the page's reloads and then hands on to the real one, so the list still fills as usual
// while a test can tell whether closing the window caused a reload.
class CountingPage : public AncestorContainer {
  public:
    void LoadAncestors() override {
        ++loads;
        AncestorContainer::LoadAncestors();
    }
    int loads = 0;
};

// Holds a window that no page opened. What the opener would supply, such as the sequence number,
// the name and at times the id or the global window pointer, is set by the fixture or by the test
// itself.
class DocumentAncestorTest : public TreeFixture {
  protected:
    // The base set-up comes first because the lines after it rely on the environment it prepares.
    // Sequence 6 is the key the tests use later, both for the tree row they add and for the stored
    // document they read back.
    void SetUp() override {
        TreeFixture::SetUp();
        App::Delta = false;
        window.Seq = 6;
        window.SetAncestorName("Ann Doe");
    }
    // These options and Qt's default locale belong to the whole process, so a value left by one
    // test, such as the German locale, would carry over into the next.
    void TearDown() override {
        App::Delta = false;
        App::Options.Privatize = false;
        App::Options.SignatureText.clear();
        QLocale::setDefault(QLocale::system());
        TreeFixture::TearDown();
    }

    QTextDocument& document() { return *window.Narrative->document(); }
    NarrativeDocument narrative() { return NarrativeDocument(document()); }
    // Takes a character's index counted from 0, with each paragraph break taking one place. In
    // "one\ntwo" the break is 3 and the first letter of "two" is 4.
    RtfRunStyle At(int position) { return StyleAt(document(), position); }
    // The anchor goes to start and the caret to end; equal values give a bare caret. textCursor()
    // returns a copy, so nothing changes in the editor until setTextCursor() puts it back.
    void Select(int start, int end) {
        QTextCursor cursor = window.Narrative->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        window.Narrative->setTextCursor(cursor);
    }
    // The flag is reset after the clear, so the next step starts from an empty document that
    // counts as unchanged, whatever the clear did to the flag.
    void Empty() {
        window.Narrative->clear();
        window.hasChanged = false;
    }
    // sendEvent delivers the key at once and returns when it has been handled, so the event can
    // live on the stack and the result can be checked on the next line.
    void Key(int key, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(window.Narrative, &press);
        // The application keeps the modifiers of the last key pressed, which
        // would stretch later list selections: press one without them.
        QWidget elsewhere;
        // This goes to a throwaway widget, so the document under test does not receive it.
        QKeyEvent plain(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier);
        QApplication::sendEvent(&elsewhere, &plain);
    }

    // Made before SetUp runs and destroyed after TearDown, with a new one for each test. It is a
    // plain member, so tests can go on reading it after it has been closed.
    DocumentAncestor window;
};

TEST_F(DocumentAncestorTest, ANewDocumentOpensWithItsTitleBlockAndTheButtonsOfTheDesign) {
    window.LoadNarrative();
    EXPECT_EQ(window.windowTitle(), "Working Document");
    EXPECT_EQ(window.size(), QSize(555, 720));
    EXPECT_EQ(Text(document()), "Ann Doe\nWorking Document\n\n");
    // One letter stands for each paragraph's alignment. Three line breaks make four paragraphs:
    // the name and the title are centred, the two empty ones after them are left-aligned.
    EXPECT_EQ(Letters(document()), "CCLL");
    EXPECT_TRUE(At(0).bold);
    // Filling in the title block does not count as an edit, so a new document can be closed at
    // once without a question.
    EXPECT_FALSE(window.hasChanged);
    EXPECT_EQ(window.Narrative->textCursor().position(), 0);
    EXPECT_FALSE(window.Narrative->textCursor().hasSelection());
    const QStringList captions = {
        window.btnDelete->Caption(),    window.btnBold->Caption(),     window.btnItilac->Caption(),
        window.btnUnderline->Caption(), window.btnUnindent->Caption(), window.btnIndent->Caption(),
        window.btnLeft->Caption(),      window.btnCenter->Caption(),   window.btnRight->Caption(),
        window.btnSave->Caption(),      window.btnCancel->Caption()};
    EXPECT_EQ(captions, QStringList({"Delete", "B", "I", "U", "<", ">", "Left", "Center", "Right",
                                     "Save", "Close"}));
    EXPECT_EQ(window.btnSave->toolTip(), "Save Working Document");
    EXPECT_EQ(window.btnItilac->toolTip(), "Itilac");
}

TEST_F(DocumentAncestorTest, TheMenuEndsWithCopyTextUnlessDeltaAddsTheSignature) {
    QVector<ContextMenus::Entry> menu = window.Narrative_ConstructContextualMenu();
    ASSERT_EQ(menu.size(), 6);
    EXPECT_EQ(menu.last().text, "Copy Text");
    EXPECT_EQ(menu.at(2).items, QStringList({"Birth", "Marriage", "Death", "-", "Timeline", "-",
                                             "Biography", "Family Story", "-", "Eulogy", "Obituary",
                                             "-", "References", "Research Notes"}));
    EXPECT_EQ(menu.at(3).items, QStringList({"Confident", "Circumstantial", "Speculative"}));
    // The menu is built anew on each call, so the flag takes effect on the same window. The
    // separator and the signature come after the six usual entries, at indexes 6 and 7.
    App::Delta = true;
    menu = window.Narrative_ConstructContextualMenu();
    ASSERT_EQ(menu.size(), 8);
    EXPECT_EQ(menu.at(6).text, "-");
    EXPECT_EQ(menu.at(7).text, "Signature");
}

TEST_F(DocumentAncestorTest, SectionsAndConfidenceWordsAreAppendedAtTheEndAndStyled) {
    // The action is matched without regard to case: "birth" still writes the heading as "Birth".
    EXPECT_TRUE(window.Narrative_ContextualMenuAction("birth"));
    EXPECT_EQ(Text(document()), "\nBirth\n");
    EXPECT_TRUE(window.hasChanged);
    // Index 0 is the break that ends the empty first paragraph, so the heading's "B" is at 1.
    EXPECT_TRUE(At(1).bold && At(1).underline);
    EXPECT_EQ(Letters(document()), "LCL");
    // The new heading is left selected.
    EXPECT_EQ(window.Narrative->textCursor().selectedText(), "Birth");

    Empty();
    window.Narrative->setPlainText("start");
    Select(0, 2);  // insertions ignore the caret
    window.Narrative_ContextualMenuAction("Confident");
    // Unlike a section heading, a confidence word starts no paragraph of its own: it joins the
    // last line, and two breaks follow it.
    EXPECT_EQ(Text(document()), "start(Confident)\n\n");
    Empty();
    window.Narrative_ContextualMenuAction("Speculative");
    EXPECT_EQ(Text(document()), "(Speculative)\n\n");
    EXPECT_TRUE(At(0).italic && !At(0).bold && !At(0).underline);
    // The paragraph holding the word is centred, and the two that follow go back to left.
    EXPECT_EQ(Letters(document()), "CLL");
}

TEST_F(DocumentAncestorTest, TheTimelineHoldsTheSummaryWithoutItsFirstLine) {
    const qint64 id = AddTreeRow(6);
    App::db->Execute("UPDATE ProfileAhnentafel SET Event_Summary = ? WHERE Id = ?",
                     {"Ann Doe\nBorn 1850 in York\nDied 1900\n", id});
    // This row is given no summary, unlike the one above.
    const qint64 empty = AddTreeRow(7);
    struct Case {
        qint64 id;
        QString text;
    };
    // The first summary loses "Ann Doe", and its other lines are each indented by two tabs. A row
    // without a summary still gets the heading and an empty line. Id 999 has no row, so nothing is
    // written, not even the heading.
    for (const Case& c : {Case{id, "\nTimeline\n\n\t\tBorn 1850 in York\n\t\tDied 1900\n"},
                          Case{empty, "\nTimeline\n\n"}, Case{999, ""}}) {
        Empty();
        window.AncestorId = c.id;
        window.Narrative_ContextualMenuAction("Timeline");
        EXPECT_EQ(Text(document()), c.text) << c.id;
    }
    window.AncestorId = id;
    Empty();
    window.Narrative_ContextualMenuAction("Timeline");
    EXPECT_TRUE(At(1).bold && At(1).underline);
    EXPECT_EQ(Letters(document()), "LCLLLL");
    // Paragraphs count from 0: empty, heading, empty, then "Born 1850 in York" at 3. The heading's
    // bold must not run on into the entries.
    EXPECT_FALSE(At(int(narrative().Paragraph(3).position())).bold);
}

TEST_F(DocumentAncestorTest, TheSignatureIsRightAlignedWithTheDateInTheUsersLocale) {
    // A fixed locale keeps the result independent of the machine running the test.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    App::Options.SignatureText = "J. Doe";
    // The time is taken before and after the action, because the clock may move on to a new value
    // in between; a match with either one passes.
    const QString before = Globals::ToMediumDateTime(QDateTime::currentDateTime());
    // The action works here although App::Delta is off: that flag decides only whether the menu
    // offers it.
    window.Narrative_ContextualMenuAction("Signature");
    const QString after = Globals::ToMediumDateTime(QDateTime::currentDateTime());
    const QString date = narrative().Paragraph(2).text();
    EXPECT_TRUE(date == before || date == after) << date.toStdString();
    // Checks the month against Qt's own short name for the default locale, so the test does not
    // rest on ToMediumDateTime alone.
    EXPECT_TRUE(
        date.contains(QLocale().monthName(QDate::currentDate().month(), QLocale::ShortFormat)));
    EXPECT_EQ(narrative().Paragraph(1).text(), "J. Doe");
    EXPECT_EQ(Letters(document()), "LRRL");
}

TEST_F(DocumentAncestorTest, CopyTextCopiesTheWholeDocumentWithoutStyles) {
    window.LoadNarrative();
    // With only "Ann" selected, a copy that followed the selection would put three letters on the
    // clipboard instead of the whole text.
    Select(0, 3);
    window.Narrative_ContextualMenuAction("Copy Text");
    EXPECT_EQ(platform.clipboardText, "Ann Doe\nWorking Document\n\n");
    EXPECT_TRUE(platform.clipboardHtml.isEmpty());
    EXPECT_FALSE(window.hasChanged);
}

TEST_F(DocumentAncestorTest, PastedHtmlKeepsOnlyTheFormatsThatAreStored) {
    platform.clipboardHtml =
        "<table border=1><tr><td><b style='color:#ff0000'>Bold</b></td><td><span "
        "style='background:yellow;font-family:Arial;font-size:20pt'><s>struck</s></span></td>"
        "</tr></table><ul><li><i>item</i></li></ul><p align=right><img src='x.png'>end</p>";
    platform.clipboardText = "Bold struck item end";
    // Run after each way of pasting, since the shortcut and the edit command must leave the same
    // document; `how` names the way in a failure message.
    const auto check = [this](const char* how) {
        // Each table cell and list item a paragraph, the table between empty ones.
        EXPECT_EQ(Text(document()), "\nBold\nstruck\n\nitem\nend") << how;
        // Qt keeps a table as a child frame of the root frame, so an empty list means that the
        // cells became ordinary paragraphs.
        EXPECT_TRUE(document().rootFrame()->childFrames().isEmpty()) << how;
        for (QTextBlock block = document().begin(); block.isValid(); block = block.next())
            EXPECT_EQ(block.textList(), nullptr) << how;
        // The HTML gives "Bold" a weight and a colour but no font, so family and size come from
        // the editor. Sizes are kept in half points: 12 points would be 24.
        EXPECT_EQ(At(int(narrative().Paragraph(1).position())),
                  RtfRunStyle({window.Narrative->font().family(),
                               int(window.Narrative->font().pointSizeF() * 2), QColor(255, 0, 0),
                               true, false, false}))
            << how;
        // charFormat() describes the character before the cursor, so one place past the
        // paragraph's start reads the first letter of "struck". Strike-out and background are
        // gone, while the Arial family stays.
        QTextCursor struck(&document());
        struck.setPosition(int(narrative().Paragraph(2).position()) + 1);
        EXPECT_FALSE(struck.charFormat().fontStrikeOut()) << how;
        EXPECT_FALSE(struck.charFormat().hasProperty(QTextFormat::BackgroundBrush)) << how;
        EXPECT_EQ(struck.charFormat().fontFamilies().toStringList(), QStringList({"Arial"})) << how;
        EXPECT_TRUE(At(int(narrative().Paragraph(4).position())).italic) << how;
        EXPECT_EQ(Letters(document()).back(), 'R') << how;
    };
    Key(Qt::Key_V, Qt::ControlModifier);
    check("Ctrl+V");
    Empty();
    window.Narrative->setFocus();
    EditCommands::Apply(EditCommands::Command::Paste, window.Narrative);
    check("Edit menu");

    Empty();
    // With no HTML on the clipboard the plain text is used, and "\r\n" makes one paragraph break,
    // not two.
    platform.clipboardHtml.clear();
    platform.clipboardText = "one\r\ntwo";
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(document()), "one\ntwo");
}

TEST_F(DocumentAncestorTest, ShiftEnterStartsANewParagraph) {
    window.Narrative->setPlainText("ab");
    Select(1, 1);
    Key(Qt::Key_Return, Qt::ShiftModifier, "\r");
    // Qt's text editor by default answers Shift+Enter with a line separator inside the same block.
    // Counting two blocks shows that a real paragraph was started instead.
    EXPECT_EQ(document().blockCount(), 2);
    EXPECT_EQ(Text(document()), "a\nb");
}

TEST_F(DocumentAncestorTest, IndentAndUnindentActOnEveryLineOfTheSelection) {
    window.Narrative->setPlainText("one\n\nthree");
    window.hasChanged = false;
    // 0 to 10 is the whole text: three letters, two breaks and five letters. The empty middle line
    // is therefore included and gets a tab as well.
    Select(0, 10);
    window.btnIndent_MouseUp(0, 0);
    EXPECT_EQ(Text(document()), "\tone\n\t\n\tthree");
    EXPECT_TRUE(window.hasChanged);
    window.btnUnindent_MouseUp(0, 0);
    // The first call has already taken the tabs away; the second finds none and must leave the
    // words whole.
    window.btnUnindent_MouseUp(0, 0);
    EXPECT_EQ(Text(document()), "one\n\nthree");
}

TEST_F(DocumentAncestorTest, TheToolbarStylesAndAlignsTheSelectionAndResetFontKeepsStyles) {
    window.Narrative->setPlainText("one\ntwo\nthree");
    // Covers the "e" of "one", the break and the "t" of "two", so the selection reaches into two
    // paragraphs without filling either.
    Select(2, 5);
    window.btnBold_MouseUp(0, 0);
    window.btnUnderline_MouseUp(0, 0);
    window.btnCenter_MouseUp(0, 0);
    EXPECT_TRUE(At(2).bold && At(4).underline);
    // Character styles stop exactly at the selection: the "n" at 1 and the "w" at 5 stay plain.
    EXPECT_FALSE(At(1).bold || At(5).bold);
    // Alignment belongs to whole paragraphs, so both that the selection touches are centred and
    // "three" keeps its own.
    EXPECT_EQ(Letters(document()), "CCL");
    window.btnRight_MouseUp(0, 0);
    // The selection is already bold, so pressing the button again takes the bold off.
    window.btnBold_MouseUp(0, 0);
    EXPECT_EQ(Letters(document()), "RRL");
    EXPECT_FALSE(At(2).bold);

    Select(0, 3);
    window.btnItilac_MouseUp(0, 0);
    QTextCursor cursor(&document());
    cursor.select(QTextCursor::Document);
    QTextCharFormat odd;
    odd.setFontFamilies({"Courier New"});
    odd.setFontPointSize(30);
    // Merging sets only the family and size given in `odd`, so the italic and underline applied
    // earlier are still there for the reset to preserve.
    cursor.mergeCharFormat(odd);
    window.Narrative_ContextualMenuAction("Reset Font");
    EXPECT_EQ(At(0).family, window.Narrative->font().family());
    EXPECT_EQ(At(0).halfPoints, int(window.Narrative->font().pointSizeF() * 2));
    EXPECT_TRUE(At(0).italic && At(4).underline);
    // The reset leaves the whole document selected, though only "one" was before: 3 + 1 + 3 + 1 +
    // 5 characters make 13, as selectedText() gives each break one character.
    EXPECT_EQ(window.Narrative->textCursor().selectedText().size(), 13);
}

TEST_F(DocumentAncestorTest, AFailedSaveKeepsTheTextAndItsChangesAndSaysSo) {
    window.LoadNarrative();
    // This save goes through, so a stored row exists before writing is refused and the later save
    // and delete both concern a document already in the table.
    window.btnSave_MouseUp(0, 0);
    window.Narrative_ContextualMenuAction("Death");
    RefuseWrites("WorkingDocuments");
    window.btnSave_MouseUp(0, 0);
    EXPECT_TRUE(window.hasChanged);
    EXPECT_EQ(Text(document()), "Ann Doe\nWorking Document\n\n\nDeath\n");
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_TRUE(platform.messages.first().contains("Database Error"));
    // The user agrees to the deletion, but it fails too. The text must stay as it is rather than
    // turn into a new title block.
    platform.answers = {Answer::Action};
    window.btnDelete_MouseUp(0, 0);
    EXPECT_EQ(Text(document()), "Ann Doe\nWorking Document\n\n\nDeath\n");
    // The list is not cleared in between, so the two are one message from the save and one from
    // the delete.
    EXPECT_EQ(platform.messages.size(), 2);
}

// The window is modal, so a profile change, a database switch or a quit cannot
// reach it while it is open; these are its ways out.
TEST_F(DocumentAncestorTest, EveryWayOutAsksAboutUnsavedTextAndANoKeepsIt) {
    enum class Way { CloseButton, CloseBox, Escape, SecondOpening };
    // Unchanged documents are paired with the answer No on purpose: if a needless question were
    // asked, it would be counted and the No would keep the window open, so both checks would
    // notice.
    const struct {
        Way way;
        bool typed;
        Answer answer;
    } cases[] = {
        {Way::CloseButton, false, Answer::Alternate}, {Way::CloseButton, true, Answer::Alternate},
        {Way::CloseButton, true, Answer::Action},     {Way::CloseBox, false, Answer::Alternate},
        {Way::CloseBox, true, Answer::Alternate},     {Way::CloseBox, true, Answer::Action},
        {Way::Escape, false, Answer::Alternate},      {Way::Escape, true, Answer::Alternate},
        {Way::Escape, true, Answer::Action},          {Way::SecondOpening, false, Answer::Alternate},
        {Way::SecondOpening, true, Answer::Alternate}, {Way::SecondOpening, true, Answer::Action},
    };
    for (const auto& c : cases) {
        const std::string label = std::to_string(int(c.way)) + (c.typed ? " typed " : " ") +
                                  (c.answer == Answer::Action ? "Yes" : "No");
        // The window is shared by the rounds, so each one loads again to drop the text typed in
        // the last one and start unchanged.
        window.LoadNarrative();
        window.show();
        // Set by hand, as no page opened this window; the second-opening case passes this pointer
        // to ShutDown.
        App::DocumentAncestorWindow = &window;
        if (c.typed) window.Narrative->insertPlainText("typed");
        platform.questions.clear();
        platform.answers = {c.answer};
        switch (c.way) {
            case Way::CloseButton: window.btnCancel_MouseUp(0, 0); break;
            case Way::CloseBox: window.close(); break;
            case Way::Escape: UiEvents::Key(&window, Qt::Key_Escape); break;
            case Way::SecondOpening: Globals::ShutDown(App::DocumentAncestorWindow); break;
        }
        // Only a No to the question about changed text keeps the window; an unchanged one closes
        // without asking.
        const bool kept = c.typed && c.answer == Answer::Alternate;
        // Stops the test on a mismatch, because first() below needs an entry in the list.
        ASSERT_EQ(platform.questions.size(), c.typed ? 1 : 0) << label;
        if (c.typed) {
            EXPECT_EQ(platform.questions.first().title, "Working Document Changed") << label;
            EXPECT_EQ(platform.questions.first().message,
                      "Working Document has changed.  Do you want to close without saving?");
        }
        EXPECT_EQ(window.isVisible(), kept) << label;
        // Typed text is still in the editor after a Yes as well: closing discards the window's
        // changes by not saving them, not by clearing the editor.
        EXPECT_EQ(window.Narrative->toPlainText().contains("typed"), c.typed) << label;
        if (kept) {
            EXPECT_TRUE(window.hasChanged) << label;
        }
        // Escape ends the dialog's run; its opener then forgets it.
        if (c.way != Way::Escape) {
            EXPECT_EQ(App::DocumentAncestorWindow, kept ? &window : nullptr) << label;
        }
        // hide() sends no close event, so a window that was kept goes away without asking again
        // before the next round.
        window.hide();
        // The pointer refers to a member of the fixture and must not outlive it.
        App::DocumentAncestorWindow = nullptr;
    }
}

TEST_F(DocumentAncestorTest, DeleteAsksFirstAndANoKeepsTheStoredDocument) {
    window.LoadNarrative();
    window.Narrative_ContextualMenuAction("Death");
    window.btnSave_MouseUp(0, 0);
    ASSERT_EQ(Count("WorkingDocuments"), 1);
    // The first answer is No: the row and the text on screen must both stay as they were.
    platform.answers = {Answer::Alternate};
    window.btnDelete_MouseUp(0, 0);
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions.first().title, "Delete Working Document?");
    EXPECT_EQ(Count("WorkingDocuments"), 1);
    EXPECT_EQ(Text(document()), "Ann Doe\nWorking Document\n\n\nDeath\n");
    platform.answers = {Answer::Action};
    window.btnDelete_MouseUp(0, 0);
    EXPECT_EQ(Count("WorkingDocuments"), 0);
    // After a Yes the window does not go blank; it shows the title block of a new document.
    EXPECT_EQ(Text(document()), "Ann Doe\nWorking Document\n\n");
}

// Through the Ancestors page, as the user opens it.
class DocumentAncestorPageTest : public TreeFixture {
  protected:
    // Three rows let the tests work on the middle one and see that a neighbour is untouched. The
    // counter is zeroed after the first load, so it shows only the reloads that opening and
    // closing the window cause.
    void SetUp() override {
        TreeFixture::SetUp();
        for (const qint64 seq : {1, 2, 3}) AddTreeRow(seq, 1, QString("Doe, Person %1").arg(seq));
        page.resize(1240, 570);
        page.btnBoth->setChecked(true);
        page.LoadAncestors();
        page.loads = 0;
    }
    // Reads the cell as the list holds it now, "True" or "False", without loading the page again.
    QString Marker(int row) const { return page.AncestorList->Cell(row, Column::WorkingDocument); }
    // Opens the window from the second row and works in it while it is shown.
    void Open(std::function<void(DocumentAncestor&)> work) {
        page.AncestorList->Model().Publish();
        page.AncestorList->SetListIndex(1);
        ASSERT_EQ(page.AncestorList->ListIndex(), 1);
        // Must be queued before the double click, which does not return until the modal window is
        // done. The timer fires inside that window's own event loop, when the global pointer is
        // already set.
        QTimer::singleShot(0, [work] {
            auto* window = qobject_cast<DocumentAncestor*>(App::DocumentAncestorWindow);
            if (!window) return;
            work(*window);
            // If the work leaves the window open it is closed here, or the double click below
            // would never return.
            if (window->isVisible()) window->close();
        });
        page.AncestorList_DoubleClick();
        EXPECT_EQ(App::DocumentAncestorWindow, nullptr);
    }

    CountingPage page;
};

TEST_F(DocumentAncestorPageTest, SaveReloadAndDeleteFollowTheRowsMarkerWithoutAReload) {
    Open([this](DocumentAncestor& window) {
        EXPECT_EQ(window.Seq, 2);
        EXPECT_EQ(window.AncestorName->text(), "Person 2 Doe");
        EXPECT_EQ(window.AncestorId, page.AncestorList->RowTag(1).toLongLong());
        window.Narrative_ContextualMenuAction("Biography");
        window.btnSave_MouseUp(0, 0);
        EXPECT_FALSE(window.hasChanged);
        // The marker changes while the window is still open, and only in the row that was saved;
        // the reload count checked below shows that the page was not loaded again for it.
        EXPECT_EQ(Marker(1), "True");
        EXPECT_EQ(Marker(0), "False");
        // Counting from 0, the name, the title, two empty paragraphs and "Biography" take 0 to 4,
        // so 5 is the empty last paragraph and the caret stands at the end of the document.
        EXPECT_EQ(window.Narrative->textCursor().position(),
                  NarrativeDocument(*window.Narrative->document()).Paragraph(5).position());
    });
    EXPECT_EQ(page.loads, 0);  // the close box reloads nothing
    EXPECT_EQ(Read("SELECT AncestorName FROM WorkingDocuments WHERE ProfileId = 1 AND Seq = 2")
                  .toString(),
              "Person 2 Doe");

    Open([this](DocumentAncestor& window) {
        EXPECT_EQ(Text(*window.Narrative->document()),
                  "Person 2 Doe\nWorking Document\n\n\nBiography\n");
        EXPECT_FALSE(window.hasChanged);
        platform.answers = {Answer::Action};
        window.btnDelete_MouseUp(0, 0);
        EXPECT_EQ(Marker(1), "False");
        EXPECT_EQ(Text(*window.Narrative->document()), "Person 2 Doe\nWorking Document\n\n");
        // The title block shown after a deletion counts as a change, unlike the same block in a
        // newly opened document, so closing now asks.
        EXPECT_TRUE(window.hasChanged);
        platform.answers = {Answer::Alternate};
        window.btnCancel_MouseUp(0, 0);
        EXPECT_TRUE(window.isVisible());
        // Refusing to close must not reload the page; the reload comes only once the window really
        // closes.
        EXPECT_EQ(page.loads, 0);
        platform.answers = {Answer::Action};
        window.btnCancel_MouseUp(0, 0);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(page.loads, 1);
    });
    // One question from the delete and two from the close button, answered No and then Yes; index
    // 1 is the first of the close questions.
    ASSERT_EQ(platform.questions.size(), 3);
    EXPECT_EQ(platform.questions.at(1).title, "Working Document Changed");
    EXPECT_EQ(platform.questions.at(1).message,
              "Working Document has changed.  Do you want to close without saving?");
    EXPECT_EQ(Count("WorkingDocuments"), 0);

    Open([this](DocumentAncestor& window) {
        window.btnCancel_MouseUp(0, 0);  // nothing changed: no question
        EXPECT_FALSE(window.isVisible());
    });
    EXPECT_EQ(platform.questions.size(), 3);
    // The close button reloads the page even when nothing was changed, which makes the second
    // reload; the close box used in the first opening made none.
    EXPECT_EQ(page.loads, 2);
}

}  // namespace

// With the privacy option on, a document that names the ancestor (a new one's
// title, a stored one's text) shows the name as the option does and is only
// read; a save stores it as it was, with the stored name. Deleting the stored
// document shows the new title the same way.
TEST_F(DocumentAncestorTest, UnderPrivacyTheAncestorsNameIsDisguisedAndTheStoredOneSaved) {
    App::Options.Privatize = true;
    // Set again because SetUp gave the name while the option was still off.
    window.SetAncestorName("Ann Doe");
    const QString shown = window.AncestorName->text();
    // If the disguised name were the same as the real one, the checks below would prove nothing.
    ASSERT_NE(shown, "Ann Doe");
    window.LoadNarrative();
    EXPECT_EQ(Text(document()), shown + "\nWorking Document\n\n");
    EXPECT_TRUE(window.Narrative->isReadOnly());
    EXPECT_FALSE(window.btnBold->isEnabled());
    ASSERT_EQ(window.Narrative_ConstructContextualMenu().size(), 1);
    EXPECT_EQ(window.Narrative_ConstructContextualMenu().first().text, "Copy Text");

    window.btnSave_MouseUp(0, 0);
    // Reads the stored row into a separate document, past the window and its disguise, to see the
    // name that was really saved.
    QTextDocument stored;
    ASSERT_TRUE(NarrativeStore::WorkingDocument(1, 6).Load(stored));
    EXPECT_EQ(Text(stored), "Ann Doe\nWorking Document\n\n");
    // Now the text comes from the stored row instead of a new title block, so this covers the
    // other source of the name.
    window.LoadNarrative();
    EXPECT_EQ(Text(document()), shown + "\nWorking Document\n\n");

    platform.answers = {Answer::Action};
    window.btnDelete_MouseUp(0, 0);
    EXPECT_EQ(Text(document()), shown + "\nWorking Document\n\n");
}
