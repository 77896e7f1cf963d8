/*
 * Checks the window in which a user pastes a web page to import, first on its own and then as the
 * modal window that ImportController opens. The window holds a reference to the caller's list of
 * lines: Import replaces the contents with what it reads from the text box, while Cancel or
 * closing leaves them alone. Which reader is used depends on the data source given to the
 * constructor. The controller tests have to schedule their actions before opening the window,
 * since ShowPasteWindow returns only after it has closed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>

#include "app/App.h"
#include "import/ui/CopyPaste.h"
#include "import/ui/ImportController.h"
#include "support/AppFixture.h"
#include "ui/CustomButton.h"
#include "ui/UiEvents.h"

namespace {

class CopyPasteTest : public AppFixture {
protected:
    // A marker rather than real input: if it is still there, nothing was imported, and if it is
    // gone, the import replaced the list instead of adding to it.
    QStringList lines = {"before"};
};

TEST_F(CopyPasteTest, PasteInsertsTheClipboardTextAtTheInsertionPoint) {
    CopyPaste window(nullptr, 1.0, "FTDNA", lines);
    window.show();
    platform.clipboardText = "Ann, Bo";
    UiEvents::Click(window.btnPaste);
    // The second click inserts after the first text, so the cursor has to stay behind what was
    // inserted.
    UiEvents::Click(window.btnPaste);
    EXPECT_EQ(window.PasteData->toPlainText(), "Ann, BoAnn, Bo");

    window.PasteData->selectAll();
    platform.clipboardText = "Cy / Di\tEd\n(x)";
    UiEvents::Click(window.btnPaste);
    EXPECT_EQ(window.PasteData->toPlainText(), "Cy / Di\tEd\n(x)") << "the selection is replaced";
    EXPECT_EQ(lines, QStringList({"before"})) << "pasting imports nothing yet";

    UiEvents::Click(window.btnImport);
    // The slash with its spaces and the tab each become a ~ between fields, and the line break
    // before "(x)" becomes a space, so two pasted lines give one.
    EXPECT_EQ(lines, QStringList({"Cy~Di~Ed (x)"}));
    EXPECT_FALSE(window.isVisible());
}

TEST_F(CopyPasteTest, ImportReadsThePageOfTheImportsDataSource) {
    const QString page =
        "Chromosome Segment Matching\nx\tx\tx\tMatching segments on Chromosome 5\n"
        "1\tK1\tCousin A (K100)\t1,234,567-2,345,678 (12.3 cM)";
    // Both windows share the same list. The second count is 3 and not 4 because the line from the
    // first import is replaced.
    for (const char* source : {"GedMatch", "FTDNA"}) {
        CopyPaste window(nullptr, 1.0, source, lines);
        window.PasteData->setPlainText(page);
        UiEvents::Click(window.btnImport);
        // The same page gives one line for its single segment row when read as GedMatch, but one
        // line per text line when read as FTDNA.
        EXPECT_EQ(lines.size(), QString(source) == "GedMatch" ? 1 : 3) << source;
    }
    EXPECT_EQ(lines.first(), "Chromosome Segment Matching");

    CopyPaste empty(nullptr, 1.0, "GedMatch", lines);
    UiEvents::Click(empty.btnImport);
    EXPECT_TRUE(lines.isEmpty()) << "an empty box gives no line";
}

TEST_F(CopyPasteTest, CancelAndTheCloseBoxLeaveTheLines) {
    CopyPaste cancelled(nullptr, 1.0, "FTDNA", lines);
    cancelled.show();
    cancelled.PasteData->setPlainText("a,b");
    UiEvents::Click(cancelled.btnCancel);
    EXPECT_FALSE(cancelled.isVisible());

    CopyPaste closed(nullptr, 1.0, "FTDNA", lines);
    closed.show();
    closed.PasteData->setPlainText("a,b");
    closed.close();
    EXPECT_EQ(lines, QStringList({"before"}));
}

// Sizes are 600 by 412 times the ratio, with fractions cut off: 1.2345 gives 740.7 by 508.6 and so
// 740 by 508. The ratio 0.25 is still accepted at 150 by 103, but 0.24 would give 144 by 98, and
// the window opens unscaled instead.
TEST_F(CopyPasteTest, OpensAtTheScaledSizeUnlessThatIsTooSmall) {
    const struct {
        double ratio;
        QSize size;
    } cases[] = {{1.0, {600, 412}},  {1.5, {900, 618}},  {1.2345, {740, 508}},
                 {0.25, {150, 103}}, {0.24, {600, 412}}, {0.1, {600, 412}}};
    for (const auto& c : cases)
        EXPECT_EQ(CopyPaste(nullptr, c.ratio, "FTDNA", lines).size(), c.size) << c.ratio;
}

TEST_F(CopyPasteTest, WithWindowResizingOnTheControlsScaleWithTheWindow) {
    // Both switches are set before the window is built, so that scaling is on from its first
    // layout.
    App::AppLoaded = true;
    App::UseResizeMyControls = true;
    CopyPaste window(nullptr, 2.0, "FTDNA", lines);
    // The window has to be visible, because Qt holds back the resize event of a hidden widget
    // until it is shown.
    window.show();
    EXPECT_EQ(window.PasteData->geometry(), QRect(18, 72, 1162, 676));
    EXPECT_EQ(window.btnImport->geometry(), QRect(1020, 758, 160, 44));
    // Half of the opening size of 1200 by 824, so the button's position and size halve too: 1020
    // becomes 510 and 160 becomes 80.
    window.resize(600, 412);
    EXPECT_EQ(window.btnImport->geometry(), QRect(510, 379, 80, 22));
}

class PasteWindowTest : public AppFixture {
protected:
    // Runs what the paste window should do once it has opened.
    void WhenOpen(std::function<void(CopyPaste&)> action) {
        // The zero timer fires in the event loop of the modal window, so this has to be called
        // before ShowPasteWindow. The action is captured by copy because WhenOpen has returned by
        // then.
        QTimer::singleShot(0, [this, action] {
            QWidget* modal = QApplication::activeModalWidget();
            CopyPaste* window = controller.PasteWindow();
            // An ASSERT would leave the lambda here, before the closing step below, and the test
            // would hang.
            EXPECT_TRUE(window && modal == window) << "the paste window is the modal one";
            if (window) action(*window);
            // Never leave the test waiting on an open window.
            if (modal && modal->isVisible()) {
                ADD_FAILURE() << "the window stayed open";
                modal->close();
            }
        });
    }

    // Declared before the controller, which keeps its address, and therefore destroyed after it.
    QWidget main;
    ImportController controller{&main, {nullptr, [] { return 1.5; }, {}, {}, {}}};
};

TEST_F(PasteWindowTest, TheImportersPasteWindowIsModalAndFillsTheLines) {
    QStringList lines;
    WhenOpen([](CopyPaste& window) {
        EXPECT_EQ(window.windowTitle(), "Paste Data");
        EXPECT_EQ(window.size(), QSize(900, 618));
        window.PasteData->setPlainText(
            "x\tx\tx\tMatching segments on Chromosome 2\n"
            "x\tx\tCousin (K1)\t1-2 (3 cM)\nChromosome Segment Matching");
        UiEvents::Click(window.btnImport);
    });
    controller.ShowPasteWindow("GedMatch", lines);
    // The name, the kit in brackets, the chromosome from the heading line, then start, end and
    // length: "Cousin (K1)" with "1-2 (3 cM)" under Chromosome 2. The headings give no lines
    // themselves.
    EXPECT_EQ(lines, QStringList({"Cousin~K1~2~1~2~3"}));
    EXPECT_EQ(controller.PasteWindow(), nullptr);
}

TEST_F(PasteWindowTest, ShuttingDownClosesAnOpenPasteWindowWithoutLines) {
    QStringList lines;
    WhenOpen([this](CopyPaste& window) {
        window.PasteData->setPlainText("a,b");
        // Runs inside the window's own event loop; closing it from here is what lets
        // ShowPasteWindow return. The typed "a,b" is dropped, as with Cancel.
        controller.CloseImportWindows();
    });
    controller.ShowPasteWindow("FTDNA", lines);
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(controller.PasteWindow(), nullptr);
    controller.CloseImportWindows();  // nothing open: nothing happens
}

}  // namespace
