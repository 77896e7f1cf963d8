#include <gtest/gtest.h>

#include <QApplication>
#include <QSet>

#include "relatives/ui/RelativeListFixture.h"
#include "ui/ProgramViews.h"

namespace {

TEST(ProgramViewsTest, TheListHoldsEveryWindowClassThatTheSourcesDefine) {
    const QStringList defined = ProgramViews::DefinedWindowClasses(TSK_SOURCE_DIR);
    ASSERT_GE(defined.size(), 10) << "the scan finds the window classes";
    EXPECT_EQ(ProgramViews::ListedWindowClasses(), defined)
        << "a window class is missing from the list, or a listed one is gone";
}

TEST(ProgramViewsTest, TheViewsHaveDistinctNames) {
    QSet<QString> names;
    for (const ProgramViews::View& view : ProgramViews::All()) names.insert(view.name);
    EXPECT_EQ(names.size(), ProgramViews::All().size());
}

// A profile with a tree and a relative with a segment and a tree of its own.
class ProgramViewsOpenTest : public RelativeListFixture {
  protected:
    void SetUp() override {
        RelativeListFixture::SetUp();
        const qint64 id = Relative("Ada Lind", 120);
        Add("Matches", {{"ProfileId", profile},
                        {"RelativeId", id},
                        {"Match_Source", 1},
                        {"Side", "M"},
                        {"Grp", "Lind"},
                        {"Chr", 1},
                        {"Start_Point", 10.0},
                        {"End_Point", 20.0},
                        {"cMs", 12.0},
                        {"SNPs", 700}});
        Add("Ahnentafel", {{"RelativeId", id}, {"Sequence", 1}, {"Name", "Ada Lind"}});
        Add("ProfileAhnentafel",
            {{"ProfileId", profile}, {"Seq", 1}, {"Name", "Pat Holm"}, {"Generation", 1}});
        Add("ProfileAhnentafel", {{"ProfileId", profile},
                                  {"Seq", 2},
                                  {"Name", "Olof Holm"},
                                  {"Generation", 2},
                                  {"isPaternal", 1},
                                  {"GrpName", "Holm"}});
        window->show();
    }
};

// Each opener shows its view over the main window without a message, a
// question or a modal loop, and a window is shown and handed over.
TEST_F(ProgramViewsOpenTest, EveryViewOpensWithoutAQuestionOrAMessage) {
    for (const ProgramViews::View& view : ProgramViews::All()) {
        SCOPED_TRACE(view.name.toStdString());
        platform.messages.clear();
        platform.questions.clear();
        const std::unique_ptr<QWidget> opened = view.open(*window, platform);
        EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join("\n").toStdString();
        EXPECT_TRUE(platform.questions.isEmpty());
        EXPECT_EQ(opened != nullptr, !view.windowClass.isEmpty());
        if (!opened) continue;
        EXPECT_TRUE(opened->isVisible());
        EXPECT_EQ(opened->metaObject()->className(), view.windowClass);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        opened->hide();
    }
    EXPECT_TRUE(window->RelativePage()->RelativeId >= 0) << "the relative was opened";
}

}  // namespace
