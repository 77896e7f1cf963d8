#include <gtest/gtest.h>

#include <QApplication>
#include <QStackedWidget>
#include <functional>

#include "app/App.h"
#include "options/ui/OptionsContainer.h"
#include "relatives/ui/RelativeContainer.h"
#include "ui/LayoutCheck.h"
#include "ui/MainFixture.h"
#include "ui/PagePanel.h"

namespace {

// A maximised main window on a common screen over a small research database:
// two profiles and relatives of every kind of text a list shows.
class LayoutTest : public MainFixture {
  protected:
    void SetUp() override {
        MainFixture::SetUp();
        OpenNewDatabase("Family.sqlite");
        const qint64 ann = App::db->InsertRow("Profiles", {"Name", "Profile_Order"},
                                              {"Ann Berg", 1});
        App::db->InsertRow("Profiles", {"Name", "Profile_Order"}, {"Inga Carlsson", 2});
        const struct {
            const char* name;
            int status;
            double shared;
            const char* relationship;
        } relatives[] = {{"Tove K. Dahlberg", 5, 2321.5, "Distant Cousin"},
                         {"Erik Green-Anderson", 1, 195.4, "3rd - 5th Cousin"},
                         {"Jo Roe", 3, 22.0, "Half Sibling"}};
        for (const auto& r : relatives) {
            const qint64 id = App::db->InsertRow("Relatives", {"Relative_Name", "Status"},
                                                 {r.name, r.status});
            App::db->InsertRow("RelativeToProfile",
                               {"ProfileId", "RelativeId", "DNA_Shared", "Segments",
                                "Relationship", "MRCA_Note"},
                               {ann, id, r.shared, 12, r.relationship, "Lars and Kerstin"});
            App::db->InsertRow("Matches",
                               {"ProfileId", "RelativeId", "Side", "Grp", "Chr", "Start_Point",
                                "End_Point", "cMs", "SNPs", "Match_Source"},
                               {ann, id, "P", "Green-Anderson", 1, 230.5, 247.9, 2321.5, 9000, 2});
            ids.append(id);
        }
        window->LoadProfileNames();
        window->SetCurrentProfile(ann);
        ShowMaximisedWithResizing();
    }
    void TearDown() override {
        App::AppLoaded = false;
        App::UseResizeMyControls = false;
        MainFixture::TearDown();
    }
    void ExpectNothingCut(const QWidget& shown, const std::string& view) {
        QApplication::processEvents();
        const QVector<LayoutCheck::Cut> cuts = LayoutCheck::CutTexts(shown);
        EXPECT_TRUE(cuts.isEmpty()) << view << "\n" << LayoutCheck::Describe(cuts);
    }
    void ShowPage(int page) {
        window->myPagePanel()->SetSelectedPanelIndex(page);
        QApplication::processEvents();
    }

    QVector<qint64> ids;
};

TEST_F(LayoutTest, NoPageCutsItsTexts) {
    for (int page = 0; page < window->myPagePanel()->PanelCount(); ++page) {
        ShowPage(page);
        ExpectNothingCut(*window, "page " + std::to_string(page));
    }
}

TEST_F(LayoutTest, NoOptionsSubPageCutsItsTexts) {
    ShowPage(Main::kOptionsPage);
    OptionsContainer& options = *window->OptionsPage();
    const std::pair<const char*, void (OptionsContainer::*)(int, int)> tabs[] = {
        {"templates", &OptionsContainer::btnImportTemplateTab_MouseUp},
        {"settings", &OptionsContainer::btnAppOptionsTab_MouseUp},
        {"routines", &OptionsContainer::btnDBCleanupTab_MouseUp},
        {"tables", &OptionsContainer::btnTableTab_MouseUp},
    };
    for (const auto& [name, click] : tabs) {
        (options.*click)(0, 0);
        ExpectNothingCut(*window, name);
    }
}

TEST_F(LayoutTest, NoTabOfTheRelativePageCutsItsTexts) {
    ShowPage(Main::kRelativeDetailPage);
    RelativeContainer& relative = *window->RelativePage();
    ASSERT_TRUE(relative.LoadRelativeRecord(ids.first(), -1));
    const std::pair<const char*, void (RelativeContainer::*)(int, int)> tabs[] = {
        {"about", &RelativeContainer::btnAbout_MouseUp},
        {"family", &RelativeContainer::btnCompare_MouseUp},
        {"dna", &RelativeContainer::btnDNACompare_MouseUp},
        {"merge", &RelativeContainer::btnMergePage_MouseUp},
        {"ahnentafel", &RelativeContainer::btnAhnentafel_MouseUp},
    };
    for (const auto& [name, click] : tabs) {
        (relative.*click)(0, 0);
        ExpectNothingCut(*window, name);
    }
}

}  // namespace
