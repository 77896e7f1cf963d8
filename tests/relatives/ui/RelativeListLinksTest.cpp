// The relative list of the current profile after a write elsewhere links a
// relative to that profile: the relative is listed when the user comes back
// to the list, without a change of profile or a restart.

#include <functional>

#include "profiles/ResearchProfileBuilder.h"
#include "relatives/RelativeMerge.h"
#include "relatives/ui/NewRelativeAdd.h"
#include "relatives/ui/RelativeListFixture.h"
#include "ui/PagePanel.h"

namespace {

constexpr qint64 kFTDNA = 2;

class RelativeListLinksTest : public RelativeListFixture {
  protected:
    void SetUp() override {
        RelativeListFixture::SetUp();
        App::SaveSources();
        App::Options.ShowRelativeSaveMsg = false;
        window->show();
        Relative("Ann Listed");
    }
    // The list as the user left it, listing the profile's relatives.
    void ShowList() {
        window->myPagePanel()->SetSelectedPanelIndex(Main::kRelativeListPage);
        ListAll();
        ASSERT_EQ(Names(), QStringList({"Ann Listed"}));
    }
    // A relative of the other profile only, with a segment of its own.
    qint64 OtherProfilesRelative(const QString& name) const {
        const qint64 id = Add("Relatives", {{"Relative_Name", name}});
        Add("RelativeToProfile", {{"RelativeId", id}, {"ProfileId", otherProfile}});
        Add("Matches", {{"ProfileId", otherProfile},
                        {"RelativeId", id},
                        {"Chr", 1},
                        {"Start_Point", 10.0},
                        {"End_Point", 30.0},
                        {"cMs", 15.0},
                        {"Match_Source", 1}});
        return id;
    }
};

struct Linking {
    const char* writer;
    const char* listedName;
    std::function<void()> write;
};

}  // namespace

TEST_F(RelativeListLinksTest, ARelativeLinkedElsewhereIsListedOnTheWayBack) {
    const Linking cases[] = {
        {"the ICW entry window", "Nia New",
         [this] {
             window->myPagePanel()->SetSelectedPanelIndex(Main::kRelativeDetailPage);
             NewRelativeAdd form(*page, window.get());
             form.ShowPageRelative();
             form.btnNew_MouseUp(0, 0);
             form.SourceList->setCurrentIndex(form.SourceList->findData(kFTDNA));
             form.RelativeName->setText("Nia New");
             form.RelativeKey->setText("N100");
             form.btnSave_MouseUp(0, 0);
         }},
        {"the research-profile builder", "Ola Built",
         [this] {
             const qint64 id = OtherProfilesRelative("Ola Built");
             window->myPagePanel()->SetSelectedPanelIndex(Main::kProfilesPage);
             ASSERT_TRUE(ResearchProfileBuilder(profile).AddSegments(id, {}));
         }},
        {"a merge into a record of the other profile", "Pia Kept",
         [this] {
             const qint64 kept = OtherProfilesRelative("Pia Kept");
             const qint64 merged = Relative("Pia Merged");
             window->myPagePanel()->SetSelectedPanelIndex(Main::kRelativeDetailPage);
             ASSERT_TRUE(RelativeMerge::Merge(merged, kept, RelativeMerge::Mode::SamePerson, {}));
         }},
    };
    for (const Linking& linking : cases) {
        ShowList();
        linking.write();
        window->myPagePanel()->SetSelectedPanelIndex(Main::kRelativeListPage);
        EXPECT_EQ(SortedNames(), QStringList({"Ann Listed", linking.listedName})) << linking.writer;
        App::db->Execute(
            "DELETE FROM RelativeToProfile WHERE RelativeId IN (SELECT Id FROM "
            "Relatives WHERE Relative_Name <> 'Ann Listed')");
        list->ProfileRelatives.clear();
    }
}

// The list shown while the write happens lists the relative at once.
TEST_F(RelativeListLinksTest, TheShownListListsANewLinkAtOnce) {
    ShowList();
    const qint64 id = OtherProfilesRelative("Ola Built");
    ASSERT_TRUE(ResearchProfileBuilder(profile).AddSegments(id, {}));
    EXPECT_EQ(SortedNames(), QStringList({"Ann Listed", "Ola Built"}));
}
