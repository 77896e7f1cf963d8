/*
 * Checks the list of views against the source tree and then opens each listed view over one main
 * window. The first two tests need no window: they compare class names and look for doubled view
 * names. The fixture below adds the sample data and shows the window before the last test, which
 * walks the list in order over that same window, so a view starts from whatever state the ones
 * before it left.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QSet>

#include "ui/ProgramViews.h"
#include "ui/ProgramViewsFixture.h"

namespace {

TEST(ProgramViewsTest, TheListHoldsEveryWindowClassThatTheSourcesDefine) {
    const QStringList defined = ProgramViews::DefinedWindowClasses(TSK_SOURCE_DIR);
    // Two empty lists would compare equal below, so a scan that found nothing has to stop the test
    // here.
    ASSERT_GE(defined.size(), 10) << "the scan finds the window classes";
    EXPECT_EQ(ProgramViews::ListedWindowClasses(), defined)
        << "a window class is missing from the list, or a listed one is gone";
}

TEST(ProgramViewsTest, TheViewsHaveDistinctNames) {
    QSet<QString> names;
    for (const ProgramViews::View& view : ProgramViews::All()) names.insert(view.name);
    EXPECT_EQ(names.size(), ProgramViews::All().size());
}

class ProgramViewsOpenTest : public ProgramViewsFixture {
  protected:
    void SetUp() override {
        ProgramViewsFixture::SetUp();
        AddViewData();
        window->show();
    }
};

// Each opener shows its view over the main window without a message, a
// question or a modal loop, and a window is shown and handed over.
TEST_F(ProgramViewsOpenTest, EveryViewOpensWithoutAQuestionOrAMessage) {
    for (const ProgramViews::View& view : ProgramViews::All()) {
        SCOPED_TRACE(view.name.toStdString());
        // Emptied on each pass, so that a message or question is counted against the view that
        // raised it.
        platform.messages.clear();
        platform.questions.clear();
        const std::unique_ptr<QWidget> opened = view.open(*window, platform);
        EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join("\n").toStdString();
        EXPECT_TRUE(platform.questions.isEmpty());
        EXPECT_EQ(opened != nullptr, !view.windowClass.isEmpty());
        // A view inside the main window hands over nothing, so the window checks below do not
        // apply to it.
        if (!opened) continue;
        EXPECT_TRUE(opened->isVisible());
        EXPECT_EQ(opened->metaObject()->className(), view.windowClass);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        opened->hide();
    }
    EXPECT_TRUE(window->RelativePage()->RelativeId >= 0) << "the relative was opened";
}

}  // namespace
