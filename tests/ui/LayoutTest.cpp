/*
 * Checks on a real, maximised main window that no visible text is cut off and that secondary
 * windows fit the screen. Two fixtures fill a research database and then show the window:
 * LayoutTest with a few ordinary rows, LongDataLayoutTest with very long names and large counts.
 * The tests switch pages, tabs or views, or open a window, let Qt process its events and hand the
 * widgets to LayoutCheck, whose list of cuts has to be empty. Options, the log and the resizing
 * switch live in App and outlast a test, so each fixture's TearDown resets what the next test must
 * not inherit. Row and window counts are asserted as well, because an empty list or a skipped view
 * would cut nothing and pass.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QStackedWidget>
#include <cmath>
#include <functional>
#include <memory>

#include "ancestors/ui/AhnentafelContainer.h"
#include "ancestors/ui/ImportAhnentafel.h"
#include "ancestors/PedigreePersons.h"
#include "ancestors/ui/Pedigree.h"
#include "ancestors/ui/PedigreeChart.h"
#include "app/App.h"
#include "import/gedcom/ui/NewGedcomImport.h"
#include "import/gedcom/ui/UpdateSurnames.h"
#include "import/AddedAgain.h"
#include "import/RepeatedKeys.h"
#include "import/ui/CopyPaste.h"
#include "import/ui/EditTemplate.h"
#include "import/ui/ImportSummary.h"
#include "maintenance/ui/NotesReplace.h"
#include "options/OptionRows.h"
#include "options/ui/OptionsContainer.h"
#include "profiles/ui/ProfileContainer.h"
#include "profiles/ui/ResearchProfile.h"
#include "relatives/ui/AdvanceSearch.h"
#include "relatives/ui/NewRelativeAdd.h"
#include "relatives/ui/RelativeContainer.h"
#include "relatives/ui/RelativeListContainer.h"
#include "reports/ui/ConfirmAncestors.h"
#include "reports/ui/DocumentAncestor.h"
#include "segments/ui/MatchGridContainer.h"
#include "segments/ui/SegmentDetails.h"
#include "ui/Fonts.h"
#include "ui/LayoutCheck.h"
#include "ui/MainFixture.h"
#include "ui/PagePanel.h"
#include "ui/ProgramViews.h"
#include "ui/ProgramViewsFixture.h"

namespace {

// A maximised main window on a common screen over a small research database:
// two profiles and relatives of every kind of text a list shows.
class LayoutTest : public MainFixture {
  protected:
    // The order matters: the base class makes the window, the database is opened before rows are
    // inserted, and the profile names are loaded once both profiles exist. Showing the window
    // comes last, so it is resized with its data in place.
    void SetUp() override {
        MainFixture::SetUp();
        OpenNewDatabase("Family.sqlite");
        const qint64 ann =
            App::db->InsertRow("Profiles", {"Name", "Profile_Order"}, {"Ann Berg", 1});
        const qint64 inga =
            App::db->InsertRow("Profiles", {"Name", "Profile_Order"}, {"Inga Carlsson", 2});
        App::db->InsertRow("ProfileKeys", {"ProfileId", "ProfileKey", "SourceName"},
                           {ann, "A123456", "GedMatch"});
        // Each entry becomes one relative with a single match row. The row counts of three in
        // NoPageCutsItsTexts rest on the length of this table, so a new entry changes them too.
        const struct {
            const char* name;
            int status;
            double shared;
            const char* relationship;
        } relatives[] = {{"Tove K. Dahlberg", 5, 2321.5, "Distant Cousin"},
                         {"Erik Green-Anderson", 1, 195.4, "3rd - 5th Cousin"},
                         {"Jo Roe", 3, 22.0, "Half Sibling"}};
        for (const auto& r : relatives) {
            const qint64 id =
                App::db->InsertRow("Relatives", {"Relative_Name", "Status"}, {r.name, r.status});
            App::db->InsertRow(
                "RelativeToProfile",
                {"ProfileId", "RelativeId", "DNA_Shared", "Segments", "Relationship", "MRCA_Note"},
                {ann, id, r.shared, 12, r.relationship, "Lars and Kerstin"});
            // Matches are added for the first profile only, which is also the one made current
            // below. The match page therefore has three rows to show.
            App::db->InsertRow("Matches",
                               {"ProfileId", "RelativeId", "Side", "Grp", "Chr", "Start_Point",
                                "End_Point", "cMs", "SNPs", "Match_Source"},
                               {ann, id, "P", "Green-Anderson", 1, 230.5, 247.9, 2321.5, 9000, 2});
            // The same relative is tied to the second profile with half the shared amount, 1160.75
            // instead of 2321.5 for the first entry. Segments and MRCA_Note are left out, so this
            // row has no values for them from here.
            App::db->InsertRow("RelativeToProfile",
                               {"ProfileId", "RelativeId", "DNA_Shared", "Relationship"},
                               {inga, id, r.shared / 2, r.relationship});
            ids.append(id);
        }
        window->LoadProfileNames();
        window->SetCurrentProfile(ann);
        ShowMaximisedWithResizing();
    }
    // These two flags belong to App and not to the window, so they would carry over into the next
    // test of the same process. They are cleared before the base class takes its own part down.
    void TearDown() override {
        App::AppLoaded = false;
        App::UseResizeMyControls = false;
        MainFixture::TearDown();
    }
    // Pending events are run first because Qt may put off layout and resizing until the event loop
    // turns; measuring earlier could see old sizes. The view's name only labels the failure, and
    // EXPECT lets the remaining views be checked after one has failed.
    void ExpectNothingCut(const QWidget& shown, const std::string& view) {
        QApplication::processEvents();
        const QVector<LayoutCheck::Cut> cuts = LayoutCheck::CutTexts(shown);
        EXPECT_TRUE(cuts.isEmpty()) << view << "\n" << LayoutCheck::Describe(cuts);
    }
    // Clicks each tab of the page in turn and checks what it shows.
    template <class Page>
    void ExpectNoTabCuts(Page& page,
                         std::initializer_list<std::pair<const char*, void (Page::*)(int, int)>> tabs) {
        // The page's type is deduced from the first argument alone, so the handlers can be given
        // as a plain braced list of member pointers. They run in list order on the same page, each
        // starting from the state the one before left.
        for (const auto& [name, click] : tabs) {
            (page.*click)(0, 0);
            // The whole window is measured and not just the page, so the page has to be the one on
            // show. Callers therefore call ShowPage first.
            ExpectNothingCut(*window, name);
        }
    }
    // The summary of an import whose template has one of the longest titles,
    // listing the longest outcome words.
    QWidget* NewImportSummary(double ratio) {
        // The words are logged before the summary is built, since its rows are counted right after
        // construction. Four different words have to give exactly four rows, which also requires
        // that the log held nothing else.
        for (const char* word : {"Existing Relative Skipped", "Triangulation/ICW Updated",
                                 "FormatRelative bad data", "Added"})
            App::AddToLog(word, {}, App::eLogFile::AddEntry);
        auto* summary = new ImportSummary(window.get(), ratio, [] {});
        summary->setWindowTitle(
            "FTDNA: 2: Import Chromosome Browser data via the Chromosome Browser File");
        // EXPECT is used because gtest's ASSERT macros return without a value and so compile only
        // in functions returning void. The summary is handed back even when the count is wrong,
        // and the caller takes ownership of it.
        EXPECT_EQ(summary->ErrorList->RowCount(), 4) << "the rows were checked";
        return summary;
    }
    // Selects by index and then runs the event loop, so that the page has its final geometry
    // before a test clicks on it or measures it.
    void ShowPage(int page) {
        window->myPagePanel()->SetSelectedPanelIndex(page);
        QApplication::processEvents();
    }

    // Ids of the relatives in the order SetUp inserted them, so first() is the one with the
    // largest shared amount. SetUp fills the list anew for each test, as gtest builds a new
    // fixture object every time.
    QVector<qint64> ids;
};

// Walks the pages by index up to PanelCount, so a page added later is covered without a change
// here. The list page is given its relatives only after it is shown, and the row counts at the end
// prove that both lists held data while they were measured.
TEST_F(LayoutTest, NoPageCutsItsTexts) {
    for (int page = 0; page < window->myPagePanel()->PanelCount(); ++page) {
        ShowPage(page);
        if (page == Main::kRelativeListPage) window->DetailedList()->ShowRelatives(ids);
        ExpectNothingCut(*window, "page " + std::to_string(page));
    }
    EXPECT_EQ(window->DetailedList()->RelativeListBox->RowCount(), 3) << "the rows were checked";
    EXPECT_EQ(window->MatchPage()->MatchListBox->RowCount(), 3);
}

// The options page is shown once, and its sub-pages are then reached through the same handlers a
// mouse click would run. The loop in NoPageCutsItsTexts sees only the sub-page that is open when
// the page appears.
TEST_F(LayoutTest, NoOptionsSubPageCutsItsTexts) {
    ShowPage(Main::kOptionsPage);
    ExpectNoTabCuts(*window->OptionsPage(),
                    {{"templates", &OptionsContainer::btnImportTemplateTab_MouseUp},
                     {"settings", &OptionsContainer::btnAppOptionsTab_MouseUp},
                     {"routines", &OptionsContainer::btnDBCleanupTab_MouseUp},
                     {"tables", &OptionsContainer::btnTableTab_MouseUp}});
}

TEST_F(LayoutTest, NoTabOfTheRelativePageCutsItsTexts) {
    ShowPage(Main::kRelativeDetailPage);
    RelativeContainer& relative = *window->RelativePage();
    // A relative has to be loaded before the tabs are clicked, or they would be measured without a
    // record. ASSERT ends the test here if loading fails, because the checks below would then say
    // nothing.
    ASSERT_TRUE(relative.LoadRelativeRecord(ids.first(), -1));
    ExpectNoTabCuts(relative, {{"about", &RelativeContainer::btnAbout_MouseUp},
                               {"family", &RelativeContainer::btnCompare_MouseUp},
                               {"dna", &RelativeContainer::btnDNACompare_MouseUp},
                               {"merge", &RelativeContainer::btnMergePage_MouseUp},
                               {"ahnentafel", &RelativeContainer::btnAhnentafel_MouseUp}});
}

// Opens the windows one at a time, checks the outer frame against the screen and then the texts
// inside. SCOPED_TRACE adds the window's name to failures raised in helpers, such as the row count
// in NewImportSummary.
TEST_F(LayoutTest, EverySecondaryWindowFitsTheScreenAndCutsNoText) {
    const double ratio = window->ResizeRatio;
    // Captured by reference in the table below and declared ahead of it, so it outlives both the
    // table and the CopyPaste window, which is gone at the end of its own turn of the loop.
    QStringList pasted;
    // The table holds functions and not windows, so a window is built only when its turn comes and
    // is destroyed before the next. A window that needs its own preparation, like the import
    // summary, can do it inside its function.
    const std::pair<const char*, std::function<QWidget*()>> windows[] = {
        {"SegmentDetails", [&] { return new SegmentDetails(*window->SegmentPage(), ratio); }},
        {"NewRelativeAdd", [&] { return new NewRelativeAdd(*window->RelativePage()); }},
        {"ConfirmAncestors", [&] { return new ConfirmAncestors(window.get(), ratio); }},
        {"DocumentAncestor", [&] { return new DocumentAncestor(window.get(), ratio); }},
        {"PedigreeChart", [&] { return new PedigreeChart(window.get(), ratio); }},
        {"EditTemplate", [&] { return new EditTemplate(-1, {}, float(ratio)); }},
        {"AdvanceSearch", [&] { return new AdvanceSearch(*window->DetailedList(), float(ratio)); }},
        {"ImportSummary", [&] { return NewImportSummary(ratio); }},
        {"CopyPaste", [&] { return new CopyPaste(window.get(), ratio, "FTDNA", pasted); }},
        {"NotesReplace", [&] { return new NotesReplace(window.get()); }},
        {"ResearchProfile", [&] { return new ResearchProfile(window.get()); }},
        {"UpdateSurnames", [&] { return new UpdateSurnames(float(ratio), window.get()); }},
        {"NewGedcomImport", [&] { return new NewGedcomImport(window.get(), ratio); }},
        {"ImportAhnentafel",
         [&] {
             return new ImportAhnentafel(window.get(), ImportAhnentafel::Target::ProfileTree,
                                         ImportAhnentafel::PasteKind::Text, ratio);
         }},
    };
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const auto& [name, make] : windows) {
        SCOPED_TRACE(name);
        // The unique_ptr owns the window even where it also has the main window as parent. That is
        // sound in Qt because a child deleted first removes itself from its parent, and the main
        // window outlives this loop.
        std::unique_ptr<QWidget> opened(make());
        // With this attribute set, Qt would delete the widget itself once it was closed, and the
        // unique_ptr would then delete it a second time.
        opened->setAttribute(Qt::WA_DeleteOnClose, false);
        opened->show();
        QApplication::processEvents();
        // The frame is taken after show() and a turn of the event loop, since the title bar and
        // borders are known only once the window system has placed the window.
        EXPECT_TRUE(screen.contains(LayoutCheck::Frame(*opened)))
            << name << " " << LayoutCheck::Describe(LayoutCheck::Frame(*opened));
        ExpectNothingCut(*opened, name);
        opened->hide();
    }
}

}  // namespace

namespace {

// Checks the sizes themselves and not only the texts: lists inside the options sub-pages and the
// ahnentafel tab have to grow in proportion to the frame around them. A tolerance of two pixels
// leaves room for rounding to whole pixels.
TEST_F(LayoutTest, TheOptionsSubPagesAndTheAhnentafelTabScaleWithTheirFrames) {
    const double ratio = window->ResizeRatio;
    // The test means something only when the window is clearly enlarged. Near a ratio of 1,
    // widgets that never scaled would still come within two pixels of the expected widths, and the
    // font check below could not pass.
    ASSERT_GT(ratio, 1.2);
    ShowPage(Main::kOptionsPage);
    OptionsContainer& options = *window->OptionsPage();
    options.btnAppOptionsTab_MouseUp(0, 0);
    QApplication::processEvents();
    // The factor is 1 for a frame 1040 wide. With a frame of 1560 it is 1.5, so the options list
    // should be about 652.5 wide, the form letter 660 and the group list 375.
    const double across = options.OptionPages->width() / 1040.0;
    EXPECT_NEAR(options.OptionsList->width(), 435 * across, 2);
    EXPECT_NEAR(options.FormLetter->width(), 440 * across, 2);
    // pointSizeF gives -1 for a font whose size was set in pixels, so this also requires the
    // list's font to be sized in points.
    EXPECT_GT(options.OptionsList->font().pointSizeF(), Fonts::Georgia().pointSizeF() * 1.2);
    const ListBox& settings = *options.OptionsList;
    // The viewport leaves out the frame and a visible scroll bar, so columns that fit it can be
    // read without scrolling sideways.
    EXPECT_LE(settings.columnWidth(0) + settings.columnWidth(1), settings.viewport()->width())
        << "both columns lie inside the list";
    // The group list is measured after its own tab is opened, using the factor already taken from
    // the shared frame.
    options.btnTableTab_MouseUp(0, 0);
    QApplication::processEvents();
    EXPECT_NEAR(options.GroupListBox->width(), 250 * across, 2);

    ShowPage(Main::kRelativeDetailPage);
    RelativeContainer& relative = *window->RelativePage();
    ASSERT_TRUE(relative.LoadRelativeRecord(ids.first(), -1));
    relative.btnAhnentafel_MouseUp(0, 0);
    QApplication::processEvents();
    const QWidget* tab = relative.AhnentafelPage;
    // Looked up by object name among the descendants of the tab, so only a list below this tab can
    // be found. The pointer is null if the name or the type does not match, hence the ASSERT
    // before it is used.
    const ListBox* tree = tab->findChild<ListBox*>("RelativeListBox");
    ASSERT_NE(tree, nullptr);
    // The leading floating-point number keeps the division from being cut to an integer. A tab
    // 1530 wide expects a list of 1518, and a tab 1026 high expects one of 1008.
    EXPECT_NEAR(tree->width(), 1012.0 * tab->width() / 1020, 2);
    EXPECT_NEAR(tree->height(), 504.0 * tab->height() / 513, 2);
}

}  // namespace

namespace {

// The views of the window list over the data of some years of research with
// a royal tree: counts of five and six digits, the long names and places of
// real trees, MyHeritage keys and group names of twenty letters, on a
// maximised window on a common screen.
class LongDataLayoutTest : public ProgramViewsFixture {
  protected:
    // The rows go in before the names are loaded, because AddLongData also renames the current
    // profile. The window moves to the laptop screen before it is maximised, since maximising
    // fills the screen the window is on.
    void SetUp() override {
        ProgramViewsFixture::SetUp();
        App::SaveSources();
        AddLongData();
        window->LoadProfileNames();
        window->SetCurrentProfile(profile);
        ListAll();
        MoveToLaptopScreen();
        ShowMaximisedWithResizing();
    }
    // AddLongData changes App's options and error list, which are shared by the whole process.
    // Both go back to their defaults here, or later tests would run with this signature and these
    // counters.
    void TearDown() override {
        App::UseResizeMyControls = false;
        App::Options = UserOptions();
        App::ErrorMessages.clear();
        ProgramViewsFixture::TearDown();
    }

    void AddLongData() {
        App::Options.ArchivedDomain = "https://www.ancestry.co.uk";
        App::Options.SignatureText = "Anna Wallenberg-Lind";
        // Renames the profile the base fixture already made instead of adding one, so rows that
        // refer to its id stay valid.
        App::db->Execute("UPDATE Profiles SET Name = ? WHERE Id = ?",
                         {"Annika Lindqvist-Berg", profile});
        Add("ProfileKeys",
            {{"ProfileId", profile}, {"ProfileKey", kMyHeritageKey}, {"SourceName", "MyHeritage"}});
        Add("ImportList", {{"ProfileId", profile},
                           {"TemplateName", kLongTemplate},
                           {"ImportDate", "2024/11/23 14:05:09"},
                           {"Added", 123456}});
        Add("Templates", {{"Provider", "FTDNA"},
                          {"DataSource", "FTDNA"},
                          {"Description", kLongTemplate + " (family finder)"},
                          {"DatabaseTable", "DNA Segments"},
                          {"InputType", ".csv"}});
        AddViewData();
        const QString given[] = {"Maximiliane", "Bartholomew", "Cornelia", "Fredrika"};
        // Makes 120 relatives, each with a two-person tree, a key, two links and a match. The
        // remainders spread the values: four given names, sources 1 to 6 and chromosomes 1 to 22,
        // with number 21 on chromosome 22 and number 22 back on 1. The shared amount falls from
        // 3487.5 to 3368.5, so no two of them are equal.
        for (int each = 0; each < 120; ++each) {
            const QString name = given[each % 4] + " Lindqvist-Berg";
            const qint64 id = Relative(name, 3487.5 - each,
                                       {{"Contact_Name", "Gunnel Lindqvist-Berg"},
                                        {"FamilyGroup", kLongGroup},
                                        {"Data_Source", 1 + each % 6}});
            // An UPDATE without a matching row changes nothing and reports no error, so these long
            // values arrive only if Relative() has already written the relative's row in
            // RelativeToProfile.
            App::db->Execute(
                "UPDATE RelativeToProfile SET Segments = ?, Relationship = ?, MRCA_Note = ?, "
                "Largest_Segment = ? WHERE RelativeId = ?",
                {12345 + each, "3rd Cousin 1x Removed", kLongGroup, 287.45, id});
            Add("Ahnentafel", {{"RelativeId", id},
                               {"Sequence", 1},
                               {"Name", name},
                               {"Surname", "Lindqvist-Berg"},
                               {"StdSurname", "Lindqvist-Berg"},
                               {"BirthYear", 1950},
                               {"BirthPlace", kLongPlace},
                               {"GrpName", kLongGroup}});
            Add("Ahnentafel", {{"RelativeId", id},
                               {"Sequence", 2},
                               {"Name", "John (of Balvenie) 1st Earl Of Atholl"},
                               {"Surname", "1st Earl Of Atholl"},
                               {"StdSurname", "1st Earl Of Atholl"},
                               {"BirthYear", 1440},
                               {"BirthPlace", kLongPlace},
                               {"GrpName", kLongGroup}});
            Add("MatchKeys", {{"RelativeId", id},
                              {"MatchSource", kMyHeritage},
                              {"MatchKey", kMyHeritageKey},
                              {"MatchName", name},
                              {"isPrimaryKey", 1}});
            for (const char* type : {"Tree", "Profile"})
                Add("RelativeLinks",
                    {{"ProfileId", profile},
                     {"RelativeId", id},
                     {"Data_Source", kMyHeritage},
                     {"The_URL", "https://www.myheritage.com/names/john_stewart"},
                     {"Type_URL", type}});
            Add("Matches", {{"ProfileId", profile},
                            {"RelativeId", id},
                            {"Match_Source", 1 + each % 6},
                            {"Side", "P"},
                            {"Grp", kSegmentGroup},
                            {"Chr", 1 + each % 22},
                            {"Start_Point", 100.25},
                            {"End_Point", 248.75},
                            {"cMs", 123.45},
                            {"SNPs", 123456}});
        }
        AddDistantRelatives();
        AddImportCounters();
        Add("Segments", {{"ProfileId", profile},
                         {"SegmentName", kSegmentGroup},
                         {"Generation", 5},
                         {"Layer", 1},
                         {"Chr", 7},
                         {"Start_Point", 100.25},
                         {"End_Point", 148.75},
                         {"Side", "P"},
                         {"Paternal_Ancestor", "John (of Balvenie) 1st Earl Of Atholl"},
                         {"Description", "Lindqvist-Berg line of Kristinestad"}});
        // A royal tree, surname first, as a family file brings it.
        const QString names[] = {"Windsor, Charles Philip Arthur George",
                                 "1st Earl Of Atholl, John (of Balvenie)",
                                 "Stewart, Anne (Elizabeth) Of Scotland",
                                 "Windsor, Elizabeth_II Alexandra Mary"};
        for (int seq = 3; seq <= 31; ++seq) {
            // Sequence 3 gives generation 2, 4 to 7 give 3, 8 to 15 give 4 and 16 to 31 give 5. In
            // generation 5 the limit below is 3 << 4 = 48, so 23 (46) is still paternal and 24
            // (48) is not. Sequence 3 compares 6 with 6 and is therefore maternal.
            const int generation = 1 + int(std::log2(seq));
            // The father's half of a generation comes first.
            const bool paternal = 2 * seq < 3 << (generation - 1);
            // The surname is the part of the name before the first comma, such as "1st Earl Of
            // Atholl". A name without a comma would be taken whole.
            Add("ProfileAhnentafel", {{"ProfileId", profile},
                                      {"Seq", seq},
                                      {"Name", names[seq % 4]},
                                      {"Surname", names[seq % 4].section(',', 0, 0)},
                                      {"StandardSurname", names[seq % 4].section(',', 0, 0)},
                                      {"Birth_Date", "10 Jun 1921"},
                                      {"Birth_Location", kLongPlace},
                                      {"Death_Date", "21 Apr 2021"},
                                      {"Death_Location", kLongPlace},
                                      {"Generation", generation},
                                      {"isPaternal", int(paternal)},
                                      {"GrpName", kLongGroup}});
        }
    }
    // What the summary of a big import lists: every outcome word, counted
    // six-digit times.
    static void AddImportCounters() {
        // A braced list in a range-for needs a single element type, which is why the literals are
        // wrapped in QString beside the two constants.
        for (const QString& word : {AddedAgain::kWord, RepeatedKeys::kWord,
                                    QString("Existing Relative Skipped"),
                                    QString("Triangulation/ICW Updated"), QString("Added")}) {
            // The entry is built from its word alone and the count is then set on the stored copy,
            // so last() has to follow the append directly.
            App::ErrorMessages.append(ErrorMessage(word));
            App::ErrorMessages.last().Qty = 123456;
        }
    }
    // The many distant matches of a big database, each with the long group in
    // its tree, so that the group counts run to five digits.
    void AddDistantRelatives() const {
        // The recursion starts at 1 and adds a row while k is below the limit, so it stops at k =
        // 12000 and yields exactly that many relatives. One statement replaces thousands of
        // separate inserts.
        App::db->Execute(
            "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < ?) "
            "INSERT INTO Relatives (Relative_Name, Data_Source) "
            "SELECT 'Distant Cousin ' || k, 6 FROM n",
            {kDistantRelatives});
        // The name pattern is the only link between the three statements, so the prefix has to be
        // the same in each and the relatives have to be inserted first.
        App::db->Execute(
            "INSERT INTO RelativeToProfile (ProfileId, RelativeId, DNA_Shared, Segments) "
            "SELECT ?, Id, 8.5, 1 FROM Relatives WHERE Relative_Name LIKE 'Distant Cousin %'",
            {profile});
        // The distant relatives carry the same group as the 120 close ones, which brings its count
        // to at least 12120.
        App::db->Execute(
            "INSERT INTO Ahnentafel (RelativeId, Sequence, Name, Surname, StdSurname, GrpName) "
            "SELECT Id, 2, 'Olof Holm', 'Holm', 'Holm', ? FROM Relatives "
            "WHERE Relative_Name LIKE 'Distant Cousin %'",
            {kLongGroup});
    }

    // A laptop's screen of 1600 x 1000, where the windows open over the main window.
    void MoveToLaptopScreen() {
        // Looks for the screen by size and not by position, so the order of the test screens does
        // not matter.
        for (QScreen* screen : QGuiApplication::screens()) {
            if (screen->size() != QSize(1600, 1000)) continue;
            window->setScreen(screen);
            window->move(screen->geometry().topLeft());
            return;
        }
        // FAIL returns from this function only, so SetUp still runs to its end. gtest then skips
        // the test body, because a fatal failure was recorded during SetUp.
        FAIL() << "the test screens have a laptop's";
    }

    // Selects the page first and then its settings tab, and runs the event loop so that the value
    // column has its final width before an editor is opened in it.
    void ShowOptions() {
        window->myPagePanel()->SetSelectedPanelIndex(Main::kOptionsPage);
        window->OptionsPage()->btnAppOptionsTab_MouseUp(0, 0);
        QApplication::processEvents();
    }

    inline static const QString kLongTemplate =
        "FTDNA: 2: Import Chromosome Browser data via the Chromosome Browser File";
    // kSegmentGroup below is a copy of this string made during static initialisation, so it has to
    // stay declared after this one.
    inline static const QString kLongGroup = "Bowes-Lyon-Cavendish";
    inline static const QString kLongPlace = "Balvenie Castle, Banffshire, Scotland";
    inline static const QString kMyHeritageKey = "D-6A05906B-236B-4B8E-9F2C-1A2B3C4D5E6F";
    static constexpr int kMyHeritage = 6;
    // Has to stay well above 9999 if the group counts are to reach five digits.
    static constexpr int kDistantRelatives = 12000;
    // The segment grid's group column shares its row with the bar of the
    // longest chromosome, and the map's group list is narrow: they hold a
    // group name of twenty letters as well.
    inline static const QString kSegmentGroup = kLongGroup;
};

// Opens each entry of the view list in turn and checks its texts, and its frame too if it has a
// window of its own. The profile is set again for each view, so one that switches profiles does
// not affect the next.
TEST_F(LongDataLayoutTest, NoViewOfTheWindowListCutsItsTexts) {
    for (const ProgramViews::View& view : ProgramViews::All()) {
        SCOPED_TRACE(view.name.toStdString());
        window->SetCurrentProfile(profile);
        std::unique_ptr<QWidget> opened = view.open(*window, platform);
        QApplication::processEvents();
        // A null result from open() means the view is shown inside the main window, so the main
        // window is measured instead.
        const QWidget& shown = opened ? *opened : static_cast<QWidget&>(*window);
        const QVector<LayoutCheck::Cut> cuts = LayoutCheck::CutTexts(shown);
        EXPECT_TRUE(cuts.isEmpty()) << LayoutCheck::Describe(cuts);
        if (opened) {
            // Compares with the screen the main window is on, which SetUp chose, and not with the
            // primary screen, which may have another size.
            const QRect screen = window->screen()->availableGeometry();
            EXPECT_TRUE(screen.contains(LayoutCheck::Frame(*opened)))
                << "frame " << LayoutCheck::Describe(LayoutCheck::Frame(*opened))
                << " on the screen " << LayoutCheck::Describe(screen);
        }
        if (opened) opened->hide();
    }
}

// A click on each box of either chart shows the box's person in the details
// panel: the names, dates and places of a real tree, whole.
TEST_F(LongDataLayoutTest, EveryPedigreeBoxAndItsDetailsShowTheirTexts) {
    int charts = 0;
    for (const ProgramViews::View& view : ProgramViews::All()) {
        if (view.windowClass != "PedigreeChart") continue;
        SCOPED_TRACE(view.name.toStdString());
        window->SetCurrentProfile(profile);
        std::unique_ptr<QWidget> opened = view.open(*window, platform);
        // The cast is unchecked. It relies on the class name tested above and on open() having
        // returned a window, as a null pointer would be dereferenced here.
        Pedigree& chart = *static_cast<PedigreeChart&>(*opened).ThePedigree;
        ++charts;
        // Boxes are numbered from 1, and kBoxes itself is included. The whole window is measured
        // after each click, so the chart and the details panel are both covered.
        for (int k = 1; k <= PedigreePersons::kBoxes; ++k) {
            chart.BoxClicked(chart.p(k));
            QApplication::processEvents();
            const QVector<LayoutCheck::Cut> cuts = LayoutCheck::CutTexts(*opened);
            EXPECT_TRUE(cuts.isEmpty()) << "box " << k << "\n" << LayoutCheck::Describe(cuts);
        }
        opened->hide();
    }
    // If the class name in the view list changed, the loop would skip the charts and check
    // nothing; this count would then fail.
    EXPECT_EQ(charts, 2) << "both charts were checked";
}

// A value is typed into an editor as wide as the value's column.
TEST_F(LongDataLayoutTest, EverySettingsValueEditorHoldsItsValue) {
    ShowOptions();
    ListBox& settings = *window->OptionsPage()->OptionsList;
    int edited = 0;
    // Tries each row but keeps only the three kinds that are edited as typed text. The kind comes
    // from the tag stored with the row, so the test does not depend on the order of the settings.
    for (int row = 0; row < settings.RowCount(); ++row) {
        const OptionRows::Kind kind = OptionRows::KindOf(settings.RowTag(row).toLongLong());
        if (kind != OptionRows::Kind::Text && kind != OptionRows::Kind::Signature &&
            kind != OptionRows::Kind::Number)
            continue;
        // Column 1 holds the value and column 0 the setting's name, which is used below to label a
        // failure. ASSERT stops the test if the click is not accepted, as there would be no editor
        // to measure.
        ASSERT_TRUE(window->OptionsPage()->OptionsList_CellClick(row, 1));
        QApplication::processEvents();
        // The cast gives null both when no editor is open and when it is some other widget, so the
        // ASSERT below covers the two cases.
        const auto* editor = qobject_cast<const QLineEdit*>(settings.OpenEditor());
        ASSERT_NE(editor, nullptr) << settings.Cell(row, 0).toStdString();
        ++edited;
        QVector<LayoutCheck::Cut> cuts;
        // Only the editor is measured, with its findings added to the list passed in. It has to be
        // measured before FinishEdit closes it, and closing it leaves the list ready for the next
        // row.
        LayoutCheck::CheckField(*editor, cuts);
        EXPECT_TRUE(cuts.isEmpty()) << LayoutCheck::Describe(cuts);
        settings.FinishEdit();
    }
    // Requires at least three edited rows, so the test cannot pass by skipping the whole list.
    EXPECT_GT(edited, 2) << "the typed values were checked";
}

}  // namespace
