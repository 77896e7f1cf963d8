/*
 * Checks the quick-start box of the template page, where radio buttons grouped by company choose
 * the built-in templates to store in the Templates table. A test checks buttons, then Activate
 * queues the answer to the replace question and calls the button handler directly. The result is
 * read back from the table through Stored(), from the import menu and the list, and from the
 * messages and questions recorded by the test platform. The answer has to be queued before the
 * handler runs, because the question is asked inside it.
 */
#include <gtest/gtest.h>

#include "import/BuiltinTemplates.h"
#include "import/TemplateRows.h"
#include "import/ui/BasicTemplate.h"
#include "import/ui/TemplateFixture.h"
#include "ui/CustomRadioButton.h"

namespace {

// The number is only part of the text: btnMHDC stores this template beside "3. MyHeritage ICW
// Data". Templates are told apart by the whole description.
const QString kOlderSegments = "3. MyHeritage DNA Segments, Older File";
const QString kAdded =
    "Templates added.  Use Import Data in Top Menu to import data.  Use the Chrome Browser for "
    "copy/paste.";

class BasicTemplateTest : public TemplateFixture {
protected:
    BasicTemplate& Box() { return *Page().BasicBox; }
    // Spans all the group boxes. A button added to the box has to be added here too, or Checked()
    // and the test of btnClear pass over it.
    QList<CustomRadioButton*> Radios() {
        BasicTemplate& box = Box();
        return {box.btn23,   box.btn23DG,         box.btn529,          box.btnFTDNA,
                box.btnFTDG, box.btnGenesisBasic, box.btnGenesisTier1, box.btnMHDGC,
                box.btnMH,   box.btnMHDC,         box.btnMHPT};
    }
    QStringList Checked() {
        QStringList checked;
        for (CustomRadioButton* radio : Radios())
            if (radio->isChecked()) checked.append(radio->objectName());
        return checked;
    }
    // Action stands for Yes and Alternate for No. The assignment drops answers left from an
    // earlier call, so the handler starts with exactly one.
    void Activate(bool yes) {
        platform.answers = {yes ? Platform::Answer::Action : Platform::Answer::Alternate};
        Box().btnActivateTemplates_MouseUp(0, 0);
    }
};

TEST_F(BasicTemplateTest, EachOriginStoresItsCompanysTemplatesInTheirOrder) {
    struct Case {
        const char* button;
        QStringList stored;
    };
    // The first field is an object name for findChild, so it has to match a button exactly;
    // otherwise the lookup gives a null pointer.
    const Case cases[] = {
        {"btn23", {"Aggregate Download"}},
        {"btn529", {"Load FIA Matches with Profile Id as Key"}},
        {"btn23DG", {"1: 23andMe: Load RF file", "2: 23andMe: Load FIA file"}},
        {"btnFTDNA",
         {"1: Create Relative Records via the Family Finder Matches File",
          "2: Import Chromosome Browser data via the Chromosome Browser File",
          "3: Create Relative Records via the current Family Finder Matches File",
          "4: Import Chromosome Browser data via the current Chromosome Browser File"}},
        {"btnFTDG",
         {"1: FTDNA Family Finder Matches File", "2: FTDNA Chromosome Browser File",
          "3: FTDNA ICW File", "4. Family Finder Trees"}},
        {"btnGenesisBasic",
         {"1: One-To-Many DNA Comparison Results", "2: Autosomal 1-to-1 Comparison",
          "3: People Who Match Both Kits (ICW)", "4: One-To-Many Matches List Download",
          "5: One-To-Many Segments List Download"}},
        {"btnGenesisTier1",
         {"1: Segment Search (Tier 1)", "2: Triangulation (Tier 1)",
          "3: Autosomal One-to-One Comparison (Optional)",
          "4: One-To-Many DNA Comparison Result (Optional)",
          "5: Segment Search Download (Tier 1)"}},
        {"btnMHDGC",
         {"1. GedMatch Matches (Relative Data)", "2. GedMatch Chromosome Browser Data"}},
        {"btnMH", {"1. MyHeritage Relative List", "2. MyHeritage DNA Segments", kOlderSegments}},
        {"btnMHDC",
         {"1. MyHeritage Relative List", "2. MyHeritage DNA Segments", kOlderSegments,
          "3. MyHeritage ICW Data", "4. MyHeritage Triangulation Data"}},
        {"btnMHPT",
         {"1. MyHeritage Relative List", "2. MyHeritage DNA Segments", kOlderSegments,
          "MyHeritage ICWs", "MyHeritage Triangulations"}},
    };
    for (const Case& c : cases) {
        App::dbExecute("DELETE FROM Templates");
        // Choices in different group boxes do not exclude each other. Without this, btn23DG would
        // still be checked in the btnFTDNA case and its two templates would be stored as well.
        Box().btnClear_MouseUp(0, 0);
        Box().findChild<CustomRadioButton*>(c.button)->setChecked(true);
        Activate(true);
        EXPECT_EQ(Stored(), c.stored) << c.button;
    }
}

// One activation handles a choice from each of four group boxes: 1 + 4 + 5 + 5 gives 15 templates.
TEST_F(BasicTemplateTest, OneOriginPerCompanyStoresTheUnionOnceEach) {
    Box().btn529->setChecked(true);
    Box().btnFTDNA->setChecked(true);
    Box().btnGenesisTier1->setChecked(true);
    Box().btnMHPT->setChecked(true);
    Activate(true);
    EXPECT_EQ(Stored(),
              (QStringList{"Load FIA Matches with Profile Id as Key",
                           "1: Create Relative Records via the Family Finder Matches File",
                           "2: Import Chromosome Browser data via the Chromosome Browser File",
                           "3: Create Relative Records via the current Family Finder Matches File",
                           "4: Import Chromosome Browser data via the current Chromosome Browser "
                           "File",
                           "1: Segment Search (Tier 1)", "2: Triangulation (Tier 1)",
                           "3: Autosomal One-to-One Comparison (Optional)",
                           "4: One-To-Many DNA Comparison Result (Optional)",
                           "5: Segment Search Download (Tier 1)", "1. MyHeritage Relative List",
                           "2. MyHeritage DNA Segments", kOlderSegments, "MyHeritage ICWs",
                           "MyHeritage Triangulations"}));
    EXPECT_EQ(platform.messages, QStringList{kAdded});
    // The question is asked once for the whole choice, and even though no template was stored
    // beforehand.
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions.at(0).title, "Replace Existing Templates?");
    // Two of the five templates that btnMHPT stores are listed under this name; the other three
    // are not.
    EXPECT_EQ(ImportMenuItems("Zovararu Vevir"),
              (QStringList{"MyHeritage ICWs", "MyHeritage Triangulations"}));
    EXPECT_EQ(Checked().size(), 4) << "the choices stay after activating";

    // Activating again replaces each, leaving one row per description.
    Activate(true);
    EXPECT_EQ(Stored().size(), 15);
}

TEST_F(BasicTemplateTest, NoChoiceStillRefreshesAndNoAnswerDoesNothing) {
    // One row is stored first, so that activating without a choice can be seen neither to add nor
    // to remove anything.
    Globals::AddTemplateToDatabase(BuiltinTemplates::Rows().at(0));
    Activate(true);
    EXPECT_EQ(Stored(), QStringList{"Aggregate Download"});
    // The stored template takes the place of its built-in row: 1 + 30 rows.
    EXPECT_EQ(List().RowCount(), 31);
    EXPECT_EQ(platform.messages, QStringList{kAdded});

    Box().btn23DG->setChecked(true);
    // A refresh would bring back the same 31 rows, so the list is emptied to make one visible.
    List().DeleteAllRows();
    platform.messages.clear();
    Activate(false);
    EXPECT_EQ(Stored(), QStringList{"Aggregate Download"});
    EXPECT_EQ(List().RowCount(), 0) << "no refresh";
    EXPECT_TRUE(platform.messages.isEmpty());
    EXPECT_TRUE(Box().btn23DG->isChecked());
}

TEST_F(BasicTemplateTest, OneChoicePerGroupBoxAndClearEmptiesThemAll) {
    Box().btn23->setChecked(true);
    Box().btnFTDG->setChecked(true);
    Box().btn529->setChecked(true);
    EXPECT_FALSE(Box().btn23->isChecked()) << "same group box";
    EXPECT_TRUE(Box().btnFTDG->isChecked()) << "another group box";
    Box().btnMHDC->setChecked(true);
    Box().btnGenesisBasic->setChecked(true);
    // Four buttons in different group boxes are checked at this point, so clearing just one box
    // would not pass.
    Box().btnClear_MouseUp(0, 0);
    for (CustomRadioButton* radio : Radios()) EXPECT_FALSE(radio->isChecked());
    EXPECT_TRUE(Stored().isEmpty());
}

TEST_F(BasicTemplateTest, ProviderAndSourceMatchWhateverTheirLetterCase) {
    // Calls the storing step directly, so no answer is queued. The built-in rows spell this
    // provider DNAGedcom; a comparison that minds letter case would store 0 templates instead of
    // 4.
    Box().AddTemplates("dnagedcom", "FTDNA");
    EXPECT_EQ(Stored().size(), 4);
}

}  // namespace
