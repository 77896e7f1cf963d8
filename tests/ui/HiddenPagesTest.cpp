#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>

#include "app/App.h"
#include "support/StatementCounter.h"
#include "ui/Main.h"
#include "ui/PagePanel.h"
#include "ui/ProgramViewsFixture.h"
#include "ui/ShownTexts.h"

namespace {

// The views' data for the first profile and a relative, a segment and a tree
// of the second, over a main window that shows its help page.
class HiddenPagesTest : public ProgramViewsFixture {
  protected:
    void SetUp() override {
        ProgramViewsFixture::SetUp();
        AddViewData();
        const qint64 other = Add("Relatives", {{"Relative_Name", "Bo Berg"}});
        Add("RelativeToProfile",
            {{"RelativeId", other}, {"ProfileId", otherProfile}, {"DNA_Shared", 80.0}});
        Add("Matches", {{"ProfileId", otherProfile},
                        {"RelativeId", other},
                        {"Match_Source", 1},
                        {"Side", "P"},
                        {"Grp", "Berg"},
                        {"Chr", 2},
                        {"Start_Point", 30.0},
                        {"End_Point", 45.0},
                        {"cMs", 15.0},
                        {"SNPs", 900}});
        Add("ProfileAhnentafel",
            {{"ProfileId", otherProfile}, {"Seq", 1}, {"Name", "Quinn Berg"}, {"Generation", 1}});
        window->LoadProfileNames();
        window->show();
        QApplication::processEvents();
    }

    void Choose(qint64 id) {
        window->myProfile()->setCurrentIndex(window->myProfile()->findData(id));
        QApplication::processEvents();
    }
    void Show(int page) {
        window->myPagePanel()->SetSelectedPanelIndex(page);
        QApplication::processEvents();
    }
    static QStringList Texts() {
        QStringList texts;
        for (const ShownTexts::Shown& shown : ShownTexts::Visible())
            texts.append(shown.where + ": " + shown.text);
        return texts;
    }
};

// A change of the profile while the help page is shown reads what making
// the profile current reads, and nothing for the pages behind it.
TEST_F(HiddenPagesTest, AProfileChangeReadsNothingForTheHiddenPages) {
    QStringList madeCurrent;
    {
        StatementCounter counter(*App::db);
        window->SetCurrentProfile(otherProfile);
        madeCurrent = counter.statements;
    }
    window->SetCurrentProfile(profile);
    for (int page = 0; page < Main::kPageCount; ++page) {
        Show(page);
        Show(Main::kHelpPage);
    }
    StatementCounter counter(*App::db);
    Choose(otherProfile);
    EXPECT_EQ(counter.statements, madeCurrent);
}

// Every page shown after a change of the profile made while it was hidden
// shows what it shows, shown again, after the change made while it is shown.
TEST_F(HiddenPagesTest, APageShownAfterTheChangeShowsTheNewProfile) {
    for (int page = 0; page < Main::kPageCount; ++page) {
        SCOPED_TRACE(page);
        Choose(profile);
        Show(page);
        Choose(otherProfile);
        Show(Main::kHelpPage);
        Show(page);
        const QStringList toldWhileShown = Texts();

        Show(Main::kHelpPage);
        Choose(profile);
        Show(page);
        Show(Main::kHelpPage);
        Choose(otherProfile);
        Show(page);
        EXPECT_EQ(Texts(), toldWhileShown);
        Show(Main::kHelpPage);
    }
}

}  // namespace
