/*
 * Puts the same misspelt word into five text areas, accepts it through the spelling menu of one of
 * them and checks that its mark vanishes in all five. The fixture builds the windows on top of the
 * segment map's page and window, and the test reaches each highlighter through the area's
 * document. The areas are tied together by the shared checker, whose word list file is read back
 * at the end.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include "options/ui/OptionsContainer.h"
#include "reports/ui/ConfirmAncestors.h"
#include "reports/ui/DocumentAncestor.h"
#include "reports/ui/NarrativeTextArea.h"
#include "segments/ui/SegmentDetails.h"
#include "segments/ui/SegmentMapFixture.h"
#include "spelling/SpellChecker.h"
#include "spelling/ui/SpellHighlighter.h"
#include "spelling/ui/SpellMenu.h"
#include "spelling/ui/SpellUnderlines.h"

namespace {

// The five areas that check spelling, in their windows.
class SpellCheckedAreasTest : public SegmentMapFixture {
  protected:
    void SetUp() override {
        SegmentMapFixture::SetUp();
        ASSERT_TRUE(SpellChecker::Shared().IsOn()) << "no dictionary is installed";
        details = std::make_unique<SegmentDetails>(*page, 1.0f);
        confirm = std::make_unique<ConfirmAncestors>();
        options = window->OptionsPage();
    }
    void TearDown() override {
        // The details were built on the base fixture's page, so they go before the base is torn
        // down. options is only borrowed from the window and is not released here.
        confirm.reset();
        details.reset();
        SegmentMapFixture::TearDown();
    }

    std::vector<QTextDocument*> Documents() const {
        return {details->ResearchNotes->document(), options->FormLetter->document(),
                options->ReplyLetter->document(), confirm->Narrative->document(),
                document.Narrative->document()};
    }

    std::unique_ptr<SegmentDetails> details;
    std::unique_ptr<ConfirmAncestors> confirm;
    OptionsContainer* options = nullptr;
    DocumentAncestor document;
};

}  // namespace

TEST_F(SpellCheckedAreasTest, EveryAreaMarksItsWrongWordsAndSharesTheWordList) {
    // "recrods" is not accepted later, so its mark must outlast the other word's.
    details->ResearchNotes->setPlainText("Kwiatkowxq in the parish recrods");
    options->FormLetter->setPlainText("Kwiatkowxq");
    options->ReplyLetter->setPlainText("Kwiatkowxq");
    confirm->Narrative->setPlainText("Kwiatkowxq");
    document.Narrative->setPlainText("Kwiatkowxq");
    for (QTextDocument* area : Documents()) {
        SpellHighlighter* highlighter = SpellHighlighter::Of(area);
        ASSERT_TRUE(highlighter);
        highlighter->Recheck();
        EXPECT_TRUE(Underlined(*area).contains("Kwiatkowxq"));
    }
    // The menu finds its word by a point in the viewport, so the area is laid out and shown first.
    // Position 1 lies between the word's first two letters.
    details->resize(800, 600);
    details->show();
    QTextCursor word(details->ResearchNotes->document());
    word.setPosition(1);
    SpellMenu(details->ResearchNotes, details->ResearchNotes->cursorRect(word).center())
        .AddToDictionary();
    for (QTextDocument* area : Documents()) EXPECT_FALSE(Underlined(*area).contains("Kwiatkowxq"));
    EXPECT_EQ(Underlined(*details->ResearchNotes->document()), QStringList{"recrods"});

    QFile list(QDir(DataFolder()).filePath("TSKWords.txt"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    // The word is stored once, although five areas held it.
    EXPECT_EQ(list.readAll(), "Kwiatkowxq\n");
    EXPECT_TRUE(platform.messages.isEmpty());
}
