/*
 * Checks how the relative list turns a search text and a chosen field into a set of names. The
 * fixture stores six relatives whose names, surname lists and notes overlap on "smith" and
 * "jones"; Search() fills the list's own widgets, runs the search and gives the names found in
 * sorted order. The tests cover the rules for terms, letter case beyond ASCII, the reset of the
 * popups, the keys typed in the box and profile-specific results. The name searches with accented
 * letters are repeated on the relative page, which must find the same relative as the list.
 */
#include <gtest/gtest.h>

#include "relatives/ui/RelativeListFixture.h"

namespace {

// The surname lists use both ";" and "|" as separators, one with stray blanks, so that a surname
// is found however its list was written. Smith Jones is added with 0 instead of 50: he is the one
// that All Sources and profile-specific results leave out.
class RelativeListSearchTest : public RelativeListFixture {
  protected:
    void SetUp() override {
        RelativeListFixture::SetUp();
        Relative("Ann Smith", 50, {{"Surname_List", "Jones;Smith"}, {"Research_Notes", "smith"}});
        Relative("Bo Smithson", 50, {{"Surname_List", "Smithson"}});
        Relative("Cy Goldsmith", 50, {{"Surname_List", "Jones|Smith"}});
        Relative("Dee Jones-Smith", 50, {{"Surname_List", "Brown;  Smith "}});
        Relative("Smith Jones", 0, {{"Research_Notes", "jones and smith"}});
        const qint64 notes = Relative("Eve Lee", 50);
        // Eve's own record mentions neither name; only this separate note page can make a notes
        // search find her.
        Add("RelativeNotes", {{"RelativeId", notes}, {"Research_Notes", "a page on jones"}});
    }
    QStringList Search(const QString& type, const QString& text) {
        list->Search->setText(text);
        // Changing the field searches at once, so the signal is held back and the search runs just
        // once, by the call below.
        const QSignalBlocker quiet(list->btnSearchSelection);
        list->btnSearchSelection->setCurrentIndex(
            list->btnSearchSelection->findText(type, Qt::MatchFixedString));
        // The names come back sorted, so the expected lists below are alphabetical and say nothing
        // of the order on screen.
        list->SearchForIt();
        return SortedNames();
    }
};

// A name term matches anywhere unless "%" ties it to an end: "SMITH%" finds just Smith Jones,
// "%smith" the three names that end so. With ";" every term must occur, and "smith ;jones" loses
// Dee Jones-Smith because no blank follows her Smith. A surname term must equal a whole entry of
// the list, so "smith" does not find Smithson and "smi%" finds nothing.
TEST_F(RelativeListSearchTest, TermsFindRelativesByTheChosenField) {
    const struct {
        const char* type;
        const char* text;
        QStringList names;
    } cases[] = {
        {"Search Names",
         "smith",
         {"Ann Smith", "Bo Smithson", "Cy Goldsmith", "Dee Jones-Smith", "Smith Jones"}},
        {"Search Names", "SMITH%", {"Smith Jones"}},
        {"Search Names", "%smith", {"Ann Smith", "Cy Goldsmith", "Dee Jones-Smith"}},
        {"Search Names", "%smithson", {"Bo Smithson"}},
        {"Search Names", "%smith_on", {}},  // "_" is no wildcard
        {"Search Names", "smith;", {"Ann Smith", "Bo Smithson", "Cy Goldsmith", "Dee Jones-Smith",
                                    "Smith Jones"}},  // no empty term
        {"Search Names", "smith;jones", {"Dee Jones-Smith", "Smith Jones"}},
        {"Search Names", "smith; jones", {"Dee Jones-Smith", "Smith Jones"}},
        // The blank before ";" belongs to the term.
        {"Search Names", "smith ;jones", {"Smith Jones"}},
        {"Search Names", "nobody", {}},
        {"Search Surnames", "smith", {"Ann Smith", "Cy Goldsmith", "Dee Jones-Smith"}},
        {"Search Surnames", "smithson", {"Bo Smithson"}},
        {"Search Surnames", "smi%", {}},
        // Every term in the relative's notes, or any term on one of its note pages.
        {"Search Research Notes", "smith;jones", {"Eve Lee", "Smith Jones"}},
        {"search research notes", "smith", {"Ann Smith", "Smith Jones"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Search(c.type, c.text), c.names) << c.type << ": " << c.text;
}

// Case folding limited to ASCII would fail here, as the differing letters lie outside it. The
// capital "ẞ" must match "ß" in both directions.
TEST_F(RelativeListSearchTest, NamesOfEveryAlphabetAreFoundInEitherCase) {
    Relative("Åsa ÖBERG", 50, {{"Surname_List", "Öberg"}});
    Relative("Øyvind Ørsted", 50, {{"Surname_List", "ØRSTED|Lind"}});
    Relative("Élodie Núñez", 50, {{"Surname_List", "NÚÑEZ"}});
    Relative("Heinz Strauß", 50, {{"Surname_List", "STRAUẞ"}});
    Relative("Łucja Łuczak", 50, {{"Surname_List", "łuczak"}});
    const struct {
        const char* type;
        const char* text;
        const char* name;  // the one relative found
    } cases[] = {
        {"Search Names", "ÖBERG", "Åsa ÖBERG"},
        {"Search Names", "öberg", "Åsa ÖBERG"},
        {"Search Names", "Åsa", "Åsa ÖBERG"},
        {"Search Names", "åSA ö%", "Åsa ÖBERG"},
        {"Search Names", "ØRSTED", "Øyvind Ørsted"},
        {"Search Names", "øyvind", "Øyvind Ørsted"},
        {"Search Names", "ÉLODIE", "Élodie Núñez"},
        {"Search Names", "núñez", "Élodie Núñez"},
        {"Search Names", "STRAUẞ", "Heinz Strauß"},
        {"Search Names", "strauß", "Heinz Strauß"},
        {"Search Names", "ŁUCJA", "Łucja Łuczak"},
        {"Search Names", "łuczak", "Łucja Łuczak"},
        {"Search Surnames", "Öberg", "Åsa ÖBERG"},
        {"Search Surnames", "ÖBERG", "Åsa ÖBERG"},
        {"Search Surnames", "ørsted", "Øyvind Ørsted"},
        {"Search Surnames", "núñez", "Élodie Núñez"},
        {"Search Surnames", "Strauß", "Heinz Strauß"},
        {"Search Surnames", "ŁUCZAK", "Łucja Łuczak"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QStringList found{QString::fromUtf8(c.name)};
        EXPECT_EQ(Search(c.type, text), found) << c.type << ": " << c.text;
        // The relative page is asked for names only, so surname cases end here.
        if (QString(c.type) != "Search Names") continue;
        // The relative page lists what it finds only while it is shown.
        window->myPagePanel()->SetSelectedPanelIndex(Main::kRelativeDetailPage);
        page->SearchSelection("Relative_Name", text);
        // The list page is shown again before the check, so the found rows must outlast the hiding
        // of the relative page, and the next case starts from the list page.
        window->myPagePanel()->SetSelectedPanelIndex(Main::kRelativeListPage);
        EXPECT_EQ(Column(page->RelativeList), found) << "relative page: " << c.text;
    }
}

// Pins the number of fields, both ends and the field chosen at the start; adding a field means
// changing 17 and the index of the last entry.
TEST_F(RelativeListSearchTest, TheSearchTypesAreTheSeventeenFields) {
    ASSERT_EQ(list->btnSearchSelection->count(), 17);
    EXPECT_EQ(list->btnSearchSelection->itemText(0), "Search Names");
    EXPECT_EQ(list->btnSearchSelection->itemText(16), "Search Ahnentafel Groups");
    EXPECT_EQ(list->btnSearchSelection->currentIndex(), 0);
}

TEST_F(RelativeListSearchTest, ASearchResetsThePopupsAndSaysHowToLeave) {
    ListAll();
    // Moved off row 0 so that the reset by the search can be seen.
    list->btnStatusSelect->setCurrentIndex(1);
    EXPECT_EQ(Search("Search Names", "bo\r\n smith\n"), QStringList({"Bo Smithson"}));
    EXPECT_EQ(list->Search->text(), "bo smith") << "line breaks are removed";
    EXPECT_EQ(list->SourceList->currentIndex(), 0);
    EXPECT_EQ(list->btnStatusSelect->currentIndex(), 0);
    EXPECT_EQ(list->SourceIndex, -1);
    // While this flag is set a popup change reloads nothing, so it must be down again once the
    // search is over.
    EXPECT_FALSE(App::SearchOn);
    EXPECT_EQ(window->Status()->text(), "Press ESC to Exit Search List");
    // Choosing a source lists it again and empties the box.
    list->SourceList->setCurrentIndex(list->SourceList->findText("All Sources"));
    // Five of the six: Smith Jones is not listed.
    EXPECT_EQ(Names().size(), 5);
    EXPECT_TRUE(list->Search->text().isEmpty());
}

TEST_F(RelativeListSearchTest, KeysAndAnEmptyBox) {
    Search("Search Names", "lee");
    list->Search->setText("");
    // Return on an empty box leaves the earlier result standing instead of listing everybody or
    // nobody.
    list->Search_KeyUp("\r");
    EXPECT_EQ(Names(), QStringList({"Eve Lee"})) << "an empty box searches nothing";
    list->Search->setText("\"Ann\" smith");
    // Any key other than Return only tidies the text: the quotes go, the list stays as it was.
    list->Search_KeyUp("\"");
    EXPECT_EQ(list->Search->text(), "Ann smith");
    EXPECT_EQ(Names(), QStringList({"Eve Lee"})) << "only Return searches";
    list->Search_KeyUp("\r");
    EXPECT_EQ(Names(), QStringList({"Ann Smith"}));
    // Picking another field searches the box's text at once.
    list->btnSearchSelection->setCurrentIndex(
        list->btnSearchSelection->findText("Search Surnames"));
    // The box still holds "Ann smith", which is nobody's whole surname.
    EXPECT_TRUE(Names().isEmpty());
}

TEST_F(RelativeListSearchTest, ProfileSpecificResultsLeaveOutOtherRelatives) {
    App::Options.ProfileSpecificSearchResults = true;
    EXPECT_EQ(Search("Search Names", "smith"),
              QStringList({"Ann Smith", "Bo Smithson", "Cy Goldsmith", "Dee Jones-Smith"}));
    // The options are shared by the whole program, so the switch must not stay on for later tests.
    // A failed EXPECT does not leave the test, so this line is still reached.
    App::Options.ProfileSpecificSearchResults = false;
}

}  // namespace
