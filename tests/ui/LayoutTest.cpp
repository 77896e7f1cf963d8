#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QStackedWidget>
#include <functional>
#include <memory>

#include "ancestors/ui/AhnentafelContainer.h"
#include "ancestors/ui/ImportAhnentafel.h"
#include "ancestors/ui/PedigreeChart.h"
#include "app/App.h"
#include "import/gedcom/ui/NewGedcomImport.h"
#include "import/gedcom/ui/UpdateSurnames.h"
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
    void SetUp() override {
        MainFixture::SetUp();
        OpenNewDatabase("Family.sqlite");
        const qint64 ann =
            App::db->InsertRow("Profiles", {"Name", "Profile_Order"}, {"Ann Berg", 1});
        const qint64 inga =
            App::db->InsertRow("Profiles", {"Name", "Profile_Order"}, {"Inga Carlsson", 2});
        App::db->InsertRow("ProfileKeys", {"ProfileId", "ProfileKey", "SourceName"},
                           {ann, "A123456", "GedMatch"});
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
            App::db->InsertRow("Matches",
                               {"ProfileId", "RelativeId", "Side", "Grp", "Chr", "Start_Point",
                                "End_Point", "cMs", "SNPs", "Match_Source"},
                               {ann, id, "P", "Green-Anderson", 1, 230.5, 247.9, 2321.5, 9000, 2});
            App::db->InsertRow("RelativeToProfile",
                               {"ProfileId", "RelativeId", "DNA_Shared", "Relationship"},
                               {inga, id, r.shared / 2, r.relationship});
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
    // Clicks each tab of the page in turn and checks what it shows.
    template <class Page>
    void ExpectNoTabCuts(Page& page,
                         std::initializer_list<std::pair<const char*, void (Page::*)(int, int)>> tabs) {
        for (const auto& [name, click] : tabs) {
            (page.*click)(0, 0);
            ExpectNothingCut(*window, name);
        }
    }
    // The summary of an import whose template has one of the longest titles,
    // listing the longest outcome words.
    QWidget* NewImportSummary(double ratio) {
        for (const char* word : {"Existing Relative Skipped", "Triangulation/ICW Updated",
                                 "FormatRelative bad data", "Added"})
            App::AddToLog(word, {}, App::eLogFile::AddEntry);
        auto* summary = new ImportSummary(window.get(), ratio, [] {});
        summary->setWindowTitle(
            "FTDNA: 2: Import Chromosome Browser data via the Chromosome Browser File");
        EXPECT_EQ(summary->ErrorList->RowCount(), 4) << "the rows were checked";
        return summary;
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
        if (page == Main::kRelativeListPage) window->DetailedList()->ShowRelatives(ids);
        ExpectNothingCut(*window, "page " + std::to_string(page));
    }
    EXPECT_EQ(window->DetailedList()->RelativeListBox->RowCount(), 3) << "the rows were checked";
    EXPECT_EQ(window->MatchPage()->MatchListBox->RowCount(), 3);
}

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
    ASSERT_TRUE(relative.LoadRelativeRecord(ids.first(), -1));
    ExpectNoTabCuts(relative, {{"about", &RelativeContainer::btnAbout_MouseUp},
                               {"family", &RelativeContainer::btnCompare_MouseUp},
                               {"dna", &RelativeContainer::btnDNACompare_MouseUp},
                               {"merge", &RelativeContainer::btnMergePage_MouseUp},
                               {"ahnentafel", &RelativeContainer::btnAhnentafel_MouseUp}});
}

TEST_F(LayoutTest, EverySecondaryWindowFitsTheScreenAndCutsNoText) {
    const double ratio = window->ResizeRatio;
    QStringList pasted;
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
        std::unique_ptr<QWidget> opened(make());
        opened->setAttribute(Qt::WA_DeleteOnClose, false);
        opened->show();
        QApplication::processEvents();
        EXPECT_TRUE(screen.contains(opened->geometry())) << name;
        ExpectNothingCut(*opened, name);
        opened->hide();
    }
}

}  // namespace

namespace {

TEST_F(LayoutTest, TheOptionsSubPagesAndTheAhnentafelTabScaleWithTheirFrames) {
    const double ratio = window->ResizeRatio;
    ASSERT_GT(ratio, 1.2);
    ShowPage(Main::kOptionsPage);
    OptionsContainer& options = *window->OptionsPage();
    options.btnAppOptionsTab_MouseUp(0, 0);
    QApplication::processEvents();
    const double across = options.OptionPages->width() / 1040.0;
    EXPECT_NEAR(options.OptionsList->width(), 435 * across, 2);
    EXPECT_NEAR(options.FormLetter->width(), 440 * across, 2);
    EXPECT_GT(options.OptionsList->font().pointSizeF(), Fonts::Georgia().pointSizeF() * 1.2);
    const ListBox& settings = *options.OptionsList;
    EXPECT_LE(settings.columnWidth(0) + settings.columnWidth(1), settings.viewport()->width())
        << "both columns lie inside the list";
    options.btnTableTab_MouseUp(0, 0);
    QApplication::processEvents();
    EXPECT_NEAR(options.GroupListBox->width(), 250 * across, 2);

    ShowPage(Main::kRelativeDetailPage);
    RelativeContainer& relative = *window->RelativePage();
    ASSERT_TRUE(relative.LoadRelativeRecord(ids.first(), -1));
    relative.btnAhnentafel_MouseUp(0, 0);
    QApplication::processEvents();
    const QWidget* tab = relative.AhnentafelPage;
    const ListBox* tree = tab->findChild<ListBox*>("RelativeListBox");
    ASSERT_NE(tree, nullptr);
    EXPECT_NEAR(tree->width(), 1012.0 * tab->width() / 1020, 2);
    EXPECT_NEAR(tree->height(), 504.0 * tab->height() / 513, 2);
}

}  // namespace

namespace {

// The views of the window list over the data of some years of research: counts
// of three digits, long names, values and template descriptions, on a
// maximised window on a common screen.
class LongDataLayoutTest : public ProgramViewsFixture {
  protected:
    void SetUp() override {
        ProgramViewsFixture::SetUp();
        App::SaveSources();
        AddLongData();
        window->LoadProfileNames();
        window->SetCurrentProfile(profile);
        ListAll();
        ShowMaximisedWithResizing();
    }
    void TearDown() override {
        App::UseResizeMyControls = false;
        App::Options = UserOptions();
        ProgramViewsFixture::TearDown();
    }

    void AddLongData() {
        App::Options.ArchivedDomain = "https://www.ancestry.co.uk";
        App::Options.SignatureText = "Anna Wallenberg-Lind";
        App::db->Execute("UPDATE Profiles SET Name = ? WHERE Id = ?",
                         {"Annika Lindqvist-Berg", profile});
        Add("ProfileKeys", {{"ProfileId", profile},
                            {"ProfileKey", "B7C3-F9A1-2E45-8D6C-40AA"},
                            {"SourceName", "MyHeritage"}});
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
        for (int each = 0; each < 120; ++each) {
            const QString name = given[each % 4] + " Lindqvist-Berg";
            const qint64 id = Relative(name, 1234.5 - each,
                                       {{"Contact_Name", "Gunnel Lindqvist-Berg"},
                                        {"FamilyGroup", kLongGroup},
                                        {"Data_Source", 1 + each % 6}});
            App::db->Execute(
                "UPDATE RelativeToProfile SET Segments = ?, Relationship = ?, MRCA_Note = ? "
                "WHERE RelativeId = ?",
                {100 + each, "3rd Cousin 1x Removed", kLongGroup, id});
            Add("Ahnentafel", {{"RelativeId", id},
                               {"Sequence", 1},
                               {"Name", name},
                               {"Surname", "Lindqvist-Berg"},
                               {"StdSurname", "Lindqvist-Berg"},
                               {"BirthYear", 1950},
                               {"GrpName", kLongGroup}});
            Add("Ahnentafel", {{"RelativeId", id},
                               {"Sequence", 2},
                               {"Name", "Carl-Johan Lindqvist-Berg"},
                               {"Surname", "Lindqvist-Berg"},
                               {"StdSurname", "Lindqvist-Berg"},
                               {"BirthYear", 1920},
                               {"GrpName", kLongGroup}});
            Add("Matches", {{"ProfileId", profile},
                            {"RelativeId", id},
                            {"Match_Source", 1 + each % 6},
                            {"Side", "P"},
                            {"Grp", kSegmentGroup},
                            {"Chr", 1 + each % 22},
                            {"Start_Point", 100.25},
                            {"End_Point", 248.75},
                            {"cMs", 123.45},
                            {"SNPs", 12345}});
        }
        Add("Segments", {{"ProfileId", profile},
                         {"SegmentName", kSegmentGroup},
                         {"Generation", 5},
                         {"Layer", 1},
                         {"Chr", 7},
                         {"Start_Point", 100.25},
                         {"End_Point", 148.75},
                         {"Side", "P"},
                         {"Paternal_Ancestor", "Carl-Johan Lindqvist-Berg"},
                         {"Description", "Lindqvist-Berg line of Kristinestad"}});
        for (int seq = 1; seq <= 15; ++seq)
            Add("ProfileAhnentafel", {{"ProfileId", profile},
                                      {"Seq", 100 + seq},
                                      {"Name", "Maximiliane Lindqvist-Berg"},
                                      {"Surname", "Lindqvist-Berg"},
                                      {"StandardSurname", "Lindqvist-Berg"},
                                      {"Generation", 7},
                                      {"isPaternal", 1},
                                      {"GrpName", kLongGroup}});
    }

    void ShowOptions() {
        window->myPagePanel()->SetSelectedPanelIndex(Main::kOptionsPage);
        window->OptionsPage()->btnAppOptionsTab_MouseUp(0, 0);
        QApplication::processEvents();
    }

    inline static const QString kLongTemplate =
        "FTDNA: 2: Import Chromosome Browser data via the Chromosome Browser File";
    inline static const QString kLongGroup = "Lindqvist-Österberg";
    // The segment grid's group column shares its row with the bar of the
    // longest chromosome, and the map's group list is narrow: they hold a
    // group name of fourteen letters.
    inline static const QString kSegmentGroup = "Lindqvist-Berg";
};

TEST_F(LongDataLayoutTest, NoViewOfTheWindowListCutsItsTexts) {
    for (const ProgramViews::View& view : ProgramViews::All()) {
        SCOPED_TRACE(view.name.toStdString());
        window->SetCurrentProfile(profile);
        std::unique_ptr<QWidget> opened = view.open(*window, platform);
        QApplication::processEvents();
        const QWidget& shown = opened ? *opened : static_cast<QWidget&>(*window);
        const QVector<LayoutCheck::Cut> cuts = LayoutCheck::CutTexts(shown);
        EXPECT_TRUE(cuts.isEmpty()) << LayoutCheck::Describe(cuts);
        if (opened) opened->hide();
    }
}

// A value is typed into an editor as wide as the value's column.
TEST_F(LongDataLayoutTest, EverySettingsValueEditorHoldsItsValue) {
    ShowOptions();
    ListBox& settings = *window->OptionsPage()->OptionsList;
    int edited = 0;
    for (int row = 0; row < settings.RowCount(); ++row) {
        const OptionRows::Kind kind = OptionRows::KindOf(settings.RowTag(row).toLongLong());
        if (kind != OptionRows::Kind::Text && kind != OptionRows::Kind::Signature &&
            kind != OptionRows::Kind::Number)
            continue;
        ASSERT_TRUE(window->OptionsPage()->OptionsList_CellClick(row, 1));
        QApplication::processEvents();
        const auto* editor = qobject_cast<const QLineEdit*>(settings.OpenEditor());
        ASSERT_NE(editor, nullptr) << settings.Cell(row, 0).toStdString();
        ++edited;
        QVector<LayoutCheck::Cut> cuts;
        LayoutCheck::CheckField(*editor, cuts);
        EXPECT_TRUE(cuts.isEmpty()) << LayoutCheck::Describe(cuts);
        settings.FinishEdit();
    }
    EXPECT_GT(edited, 2) << "the typed values were checked";
}

}  // namespace
