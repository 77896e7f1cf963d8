/*
 * Attaches spelling highlighters to rich and plain text areas and compares the words they mark
 * with fixed lists. Each test gets its own checker with the real en_US dictionary and a word list
 * in a temporary folder, so a word accepted in one test is unknown again in the next. The marks
 * are read from the display formats of the paragraph layouts, apart from the document's own
 * character formats, which is why many tests also check that text, RTF and change signals stay as
 * they were. Menu tests turn a text position into a viewport point, build a SpellMenu there and
 * act through it.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>

#include "reports/Rtf.h"
#include "spelling/SpellChecker.h"
#include "spelling/ui/SpellHighlighter.h"
#include "spelling/ui/SpellMenu.h"
#include "spelling/ui/SpellUnderlines.h"
#include "support/QtPrinters.h"
#include "support/ScriptedPlatform.h"

namespace {

// Weight and colour are both set each time, so a piece inserted with Styled(false) does not carry
// on the bold or the colour of the piece before it.
QTextCharFormat Styled(bool bold, const QColor& color = Qt::black) {
    QTextCharFormat format;
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setForeground(color);
    return format;
}

class SpellHighlighterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto dictionary = SpellDictionary::Find(SpellDictionary::SystemFolders(), "en_US");
        // Stopping here matters: a checker without a dictionary marks nothing, so the tests would
        // fail with misleading lists of words.
        ASSERT_TRUE(dictionary) << "the en_US dictionary (hunspell-en-us) is missing";
        checker = std::make_unique<SpellChecker>(std::move(dictionary),
                                                 m_folder.filePath("TSKWords.txt"));
    }

    // "The <bold red>ancester</bold red> lived in Kwiatkow.", a second paragraph
    // with an address, a number and capitals, and a third with a wrong word.
    void BuildStyled(QTextDocument& document) {
        // Positions used by the tests: "The " fills 0 to 3, "ancester" 4 to 11, and the space
        // after it is 12.
        QTextCursor cursor(&document);
        cursor.insertText("The ", Styled(false));
        cursor.insertText("ancester", Styled(true, Qt::red));
        cursor.insertText(" lived in ", Styled(false));
        cursor.insertText("Kwiatkow", Styled(false, Qt::blue));
        cursor.insertText(".", Styled(false));
        cursor.insertBlock();
        // The address holds a misspelt part on purpose; nothing from this paragraph belongs in the
        // expected marks.
        cursor.insertText("See www.exampel.org, 1854 and FTDNA. ", Styled(false));
        cursor.insertBlock();
        cursor.insertText("A marraige record.", Styled(true));
    }

    // Paragraphs of awkward words: apostrophes, letters beyond ASCII, a wrong
    // word split by formats and wrong words at a paragraph's end.
    void BuildAwkward(QTextDocument& document) {
        QTextCursor cursor(&document);
        cursor.insertText("O'Brien and O\u2019Brien don't know M\u00fcller's cousn", Styled(false));
        cursor.insertBlock();
        cursor.insertText("G\u00f6rlitzz near Z\u00fcrich, the ", Styled(false));
        // "ances" and "ter" are two runs of different format but one word, so a check run by run
        // would not find "ancester".
        cursor.insertText("ances", Styled(true));
        cursor.insertText("ter", Styled(false, Qt::red));
        cursor.insertText(" did recieve", Styled(false));
        // Two blocks in a row leave an empty paragraph between the text before and after.
        cursor.insertBlock();
        cursor.insertBlock();
        cursor.insertText("1850 DNA www.exampel.org 'marraige' Kwiatkow's", Styled(true));
    }

    // Where the display formats of each paragraph lie, and how they look.
    static QStringList Marks(const QTextDocument& document) {
        // Takes in every display format, not just spelling underlines, so two documents compare
        // equal only if place, length and colour all agree. A mark on "ancester" in BuildStyled
        // gives "0:4+8" and the colour's name.
        QStringList marks;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
                marks.append(QString("%1:%2+%3 %4")
                                 .arg(block.blockNumber())
                                 .arg(range.start)
                                 .arg(range.length)
                                 .arg(range.format.underlineColor().name()));
            }
        }
        return marks;
    }

    // The point in the area's viewport where the word starting at position lies.
    template <typename Area>
    QPoint PointOf(Area& area, int position) {
        // One past the start puts the cursor behind the word's first letter, so the point does not
        // fall on the border with the character before. QTextEdit and QPlainTextEdit share no base
        // class with cursorRect, hence the template.
        QTextCursor cursor(area.document());
        cursor.setPosition(position + 1);
        return area.cursorRect(cursor).center();
    }

    // A shown plain area of the text with a highlighter, when highlighted.
    void Show(QPlainTextEdit& area, const QString& text, bool highlighted = true) {
        area.setPlainText(text);
        if (highlighted) new SpellHighlighter(area.document(), *checker);
        area.resize(600, 200);
        area.show();
    }

    std::unique_ptr<SpellChecker> checker;

  private:
    QTemporaryDir m_folder;
};

}  // namespace

TEST_F(SpellHighlighterTest, MarksTheWrongWordsAndLeavesTheRtfAsItWas) {
    QTextEdit area;
    BuildStyled(*area.document());
    // Building the text set the modified flag; clearing it lets the later check see a change
    // caused by the highlighter alone.
    area.document()->setModified(false);
    const QByteArray before = Rtf::Write(*area.document());
    int changes = 0;
    QObject::connect(&area, &QTextEdit::textChanged, [&changes] { ++changes; });
    auto* highlighter = new SpellHighlighter(area.document(), *checker);
    EXPECT_EQ(Underlined(*area.document()), (QStringList{"ancester", "Kwiatkow", "marraige"}));
    highlighter->Recheck();
    // Lets work queued by the highlighter run, so that a late change would show in the checks
    // below.
    QCoreApplication::processEvents();
    EXPECT_EQ(Rtf::Write(*area.document()), before);
    EXPECT_FALSE(area.document()->isModified());
    EXPECT_EQ(changes, 0);
}

TEST_F(SpellHighlighterTest, ALettersPlaceholdersAreNeverMarked) {
    QPlainTextEdit area;
    // The wrong word outside the braces shows that the text was checked at all.
    Show(area, "Hi {name},\n\n{dna segments}\n\nThe {dna segments by chr} of the marraige.");
    EXPECT_EQ(Underlined(*area.document()), QStringList{"marraige"});
}

TEST_F(SpellHighlighterTest, AnAcceptedWordIsUnmarkedInEveryArea) {
    QTextEdit first;
    QPlainTextEdit second;
    BuildStyled(*first.document());
    second.setPlainText("Kwiatkow and kwiatkow");
    for (QTextDocument* document : {first.document(), second.document()})
        new SpellHighlighter(document, *checker);
    int changes = 0;
    QObject::connect(&first, &QTextEdit::textChanged, [&changes] { ++changes; });
    QObject::connect(&second, &QPlainTextEdit::textChanged, [&changes] { ++changes; });
    EXPECT_EQ(Underlined(*second.document()), (QStringList{"Kwiatkow", "kwiatkow"}));
    // The lower-case form is added, and the capitalised one must be accepted with it, in both
    // documents. Neither Recheck nor the event loop runs in between, so the marks have to follow
    // the checker at once.
    checker->AddToDictionary("kwiatkow");
    EXPECT_EQ(Underlined(*first.document()), (QStringList{"ancester", "marraige"}));
    EXPECT_TRUE(Underlined(*second.document()).isEmpty());
    checker->IgnoreAll("marraige");
    EXPECT_EQ(Underlined(*first.document()), QStringList{"ancester"});
    EXPECT_EQ(changes, 0);
}

TEST_F(SpellHighlighterTest, TextLoadedAfterAttachingIsCheckedAndChangesOnce) {
    QTextEdit area;
    new SpellHighlighter(area.document(), *checker);
    int changes = 0;
    QObject::connect(&area, &QTextEdit::textChanged, [&changes] { ++changes; });
    area.setPlainText("A cousn");
    // A pass still queued after loading would have sent its own textChanged by now; the one change
    // counted is the text itself.
    QCoreApplication::processEvents();
    EXPECT_EQ(Underlined(*area.document()), QStringList{"cousn"});
    EXPECT_EQ(changes, 1);
}

TEST_F(SpellHighlighterTest, AttachingToAShownTextMarksAsTypingItDoes) {
    // The reference: here the highlighter is attached first and sees the text arrive piece by
    // piece.
    QTextEdit typed;
    new SpellHighlighter(typed.document(), *checker);
    BuildAwkward(*typed.document());
    const QStringList expected = Marks(*typed.document());
    ASSERT_TRUE(Underlined(*typed.document()).contains("cousn"));
    ASSERT_TRUE(Underlined(*typed.document()).contains("ancester"));
    ASSERT_TRUE(Underlined(*typed.document()).contains("recieve"));

    QTextEdit area;
    BuildAwkward(*area.document());
    area.document()->setModified(false);
    area.resize(300, 200);
    area.show();
    int changes = 0;
    // The document's contentsChange also reports formatting, so marks applied as real formats
    // would be counted.
    QObject::connect(area.document(), &QTextDocument::contentsChange, [&changes] { ++changes; });
    new SpellHighlighter(area.document(), *checker);
    // Compared twice: once straight after attaching and once after the events, so a queued pass
    // can neither supply missing marks nor alter them unnoticed.
    EXPECT_EQ(Marks(*area.document()), expected);
    QCoreApplication::processEvents();
    EXPECT_EQ(Marks(*area.document()), expected);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(area.document()->isModified());

    // Typing is checked at once, with no pass of the whole text still due.
    QTextCursor end(area.document());
    end.movePosition(QTextCursor::End);
    // The leading space keeps the word before it unchanged, so exactly one mark is added to those
    // of the typed text.
    end.insertText(" cousn");
    EXPECT_EQ(Underlined(*area.document()).last(), "cousn");
    EXPECT_EQ(Underlined(*area.document()).size(), Underlined(*typed.document()).size() + 1);
}

TEST_F(SpellHighlighterTest, TypingRechecksTheChangedParagraph) {
    QPlainTextEdit area;
    new SpellHighlighter(area.document(), *checker);
    area.setPlainText("Kwiatkow\nnothing wrong");
    QTextCursor typing(area.document());
    typing.movePosition(QTextCursor::End);
    typing.insertText(" in a cousn");
    EXPECT_EQ(Underlined(*area.document()), (QStringList{"Kwiatkow", "cousn"}));
    // Deleting the last letter leaves "cous", and "in" makes it "cousin", so the mark must go.
    // "Kwiatkow" sits in the other paragraph and keeps its mark throughout.
    typing.deletePreviousChar();
    typing.insertText("in");
    EXPECT_EQ(Underlined(*area.document()), QStringList{"Kwiatkow"});
}

TEST_F(SpellHighlighterTest, ASuggestionReplacesTheWordKeepingBoldAndColour) {
    QTextEdit area;
    BuildStyled(*area.document());
    new SpellHighlighter(area.document(), *checker);
    area.resize(600, 300);
    area.show();
    const SpellMenu spelling(&area, PointOf(area, 4));
    ASSERT_EQ(spelling.Word(), "ancester");
    ASSERT_TRUE(spelling.Suggestions().contains("ancestor"));

    QMenu menu;
    // An entry already in the menu shows that the spelling entries go in front of it.
    menu.addAction("Copy");
    spelling.AddTo(menu);
    QStringList texts;
    for (const QAction* action : menu.actions()) texts.append(action->isSeparator() ? "-" : action->text());
    const qsizetype count = spelling.Suggestions().size();
    EXPECT_EQ(texts.mid(0, count), spelling.Suggestions());
    EXPECT_EQ(texts.mid(count), (QStringList{"-", "Add to Dictionary", "Ignore All", "-", "Copy"}));

    // The suggestions were just shown to be the menu's first entries in the same order, so an
    // index in that list is also the index of the action.
    menu.actions().at(spelling.Suggestions().indexOf("ancestor"))->trigger();
    EXPECT_EQ(area.document()->begin().text(), "The ancestor lived in Kwiatkow.");
    for (int position = 4; position < 12; ++position) {
        QTextCursor cursor(area.document());
        // charFormat describes the character before the cursor, so position + 1 reads the letter
        // at position. "ancestor" has eight letters and fills 4 to 11 as the wrong word did.
        cursor.setPosition(position + 1);
        EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold) << position;
        EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(Qt::red)) << position;
    }
    QTextCursor after(area.document());
    // By the same rule 13 reads the space at 12, where the bold must have ended.
    after.setPosition(13);
    EXPECT_NE(after.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(Underlined(*area.document()), (QStringList{"Kwiatkow", "marraige"}));
}

TEST_F(SpellHighlighterTest, MenuEntriesActOnTheWordUnderThePoint) {
    QPlainTextEdit area;
    // "cousn" starts at 2 and "Kwiatkow" at 11, the positions passed to PointOf below.
    Show(area, "A cousn of Kwiatkow");
    EXPECT_TRUE(SpellMenu(&area, PointOf(area, 0)).Word().isEmpty()) << "a right word";
    SpellMenu(&area, PointOf(area, 11)).AddToDictionary();
    EXPECT_TRUE(checker->IsRight("Kwiatkow"));
    SpellMenu(&area, PointOf(area, 2)).IgnoreAll();
    EXPECT_TRUE(checker->IsRight("cousn"));
    EXPECT_TRUE(SpellMenu(&area, PointOf(area, 2)).Word().isEmpty());
    EXPECT_TRUE(Underlined(*area.document()).isEmpty());
    EXPECT_EQ(area.toPlainText(), "A cousn of Kwiatkow");
}

TEST_F(SpellHighlighterTest, AWordListThatCannotBeWrittenIsReported) {
    ScriptedPlatform platform;
    // A folder in the place of the word list file makes writing it fail.
    ASSERT_TRUE(QDir().mkpath(checker->WordListFile()));
    QPlainTextEdit area;
    Show(area, "A cousn");
    SpellMenu(&area, PointOf(area, 2)).AddToDictionary();
    EXPECT_EQ(platform.messages, QStringList{"Add to Dictionary failed"});
    // The word still counts as right for this checker although it could not be stored.
    EXPECT_TRUE(checker->IsRight("cousn"));
    EXPECT_TRUE(Underlined(*area.document()).isEmpty());
}

TEST_F(SpellHighlighterTest, NoEntriesWhereNothingMayChange) {
    QPlainTextEdit area;
    // The same text is tried without a highlighter, then with one but read-only; either way the
    // menu finds no word.
    Show(area, "A cousn", false);
    EXPECT_TRUE(SpellMenu(&area, PointOf(area, 2)).Word().isEmpty()) << "no highlighter";
    new SpellHighlighter(area.document(), *checker);
    area.setReadOnly(true);
    const SpellMenu spelling(&area, PointOf(area, 2));
    EXPECT_TRUE(spelling.Word().isEmpty());
    QMenu menu;
    menu.addAction("Copy");
    // Without a word AddTo leaves the menu alone, with no stray separator.
    spelling.AddTo(menu);
    EXPECT_EQ(menu.actions().size(), 1);

    // A checker without a dictionary is off, and a highlighter using it marks nothing.
    SpellChecker off(nullptr, {});
    QPlainTextEdit unchecked;
    unchecked.setPlainText("A cousn");
    new SpellHighlighter(unchecked.document(), off);
    EXPECT_TRUE(Underlined(*unchecked.document()).isEmpty());
}

TEST_F(SpellHighlighterTest, AReplacementAfterTheWordChangedDoesNothing) {
    QPlainTextEdit area;
    Show(area, "A cousn");
    const SpellMenu spelling(&area, PointOf(area, 2));
    ASSERT_EQ(spelling.Word(), "cousn");
    // The menu was made for characters 2 to 6, which now read "other". Replacing by position alone
    // would give "Ancousin text".
    area.setPlainText("Another text");
    spelling.Replace("cousin");
    EXPECT_EQ(area.toPlainText(), "Another text");
}
