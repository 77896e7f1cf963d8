#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QMap>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>

#include "analysis/ui/GroupAnalysisContainer.h"
#include "analysis/ui/GroupCompareContainer.h"
#include "analysis/ui/SurnameAnalysisContainer.h"
#include "ancestors/ui/AncestorContainer.h"
#include "ancestors/ui/Pedigree.h"
#include "ancestors/ui/PedigreeContainer.h"
#include "common/RelativeStatus.h"
#include "db/Schema.h"
#include "options/OptionRows.h"
#include "options/ui/DatabaseCleanup.h"
#include "options/ui/OptionsContainer.h"
#include "profiles/ui/ProfileContainer.h"
#include "profiles/ui/ResearchProfile.h"
#include "relatives/RelativeCriteria.h"
#include "relatives/RelativeListRow.h"
#include "relatives/ui/LinkControl.h"
#include "relatives/ui/RelativeListFixture.h"
#include "reports/ui/ConfirmAncestors.h"
#include "reports/ui/DocumentAncestor.h"
#include "segments/ui/MatchGridContainer.h"
#include "support/LivedInDatabase.h"
#include "ui/CustomTextField.h"
#include "ui/ProgramViews.h"
#include "ui/ShownTexts.h"

namespace {

using Answer = Platform::Answer;

const QString kGroup = "Riverbend-Clan";
const QString kExport = "Export Displayed Data to .csv file";

// The stored names and keys of the fixture: none may be shown, copied or
// exported while the privacy option is on.
const QStringList kStored = {
    "Annabel Smithfield", "Bartholomew Jonesworth", "Cornelius Contactor", "Ulrich Unlinked",
    "annabel@mail.example", "AKEY0815",           "BKEY9999",            "PKEY4711",
    "Patricia Kitowner",  "Jonathan Smithfield",  "Mariana Brownlee",    "Frederick Kitowner",
    "Gregor Kitowner",    "Hilda Ancestorly",
};

QStringList Cells(const ListBox* list) {
    QStringList cells;
    for (int row = 0; row < list->RowCount(); ++row)
        for (int column = 0; column < list->ColumnCount(); ++column)
            cells.append(list->Cell(row, column));
    return cells;
}

void SelectAll(ListBox* list) {
    list->Model().Publish();
    list->SetListIndex(-1);
    list->selectAll();
}

QString Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Two relatives who share a couple of their trees and a segment with the
// profile, a namesake of the first, a relative of no profile, the profile's
// own tree and keys everywhere; the privacy option scrambles names.
class PrivacySweepTest : public RelativeListFixture {
  protected:
    void SetUp() override { SetUpOn(LivedIn::Fixture::Fresh); }
    // The rows on a fresh database, or on one grown as a user's after them.
    void SetUpOn(LivedIn::Fixture fixture) {
        RelativeListFixture::SetUp();
        App::SaveSources();
        App::Options.ShowRelativeSaveMsg = false;
        App::Options.FormLetter = "Hi {name},~{dna segments}~{relationship}";
        App::db->Execute("UPDATE Profiles SET Name = 'Patricia Kitowner', Profile_Initials = 'PK' "
                         "WHERE Id = ?",
                         {profile});
        Add("ProfileKeys", {{"ProfileId", profile}, {"ProfileKey", "PKEY4711"},
                            {"SourceName", "23andMe"}});
        ann = Relative("Annabel Smithfield", 100,
                       {{"Contact_Name", "Cornelius Contactor"},
                        {"Contact_Email", "annabel@mail.example"},
                        {"Data_Source", 1}});
        namesake = Relative("Annabel Smithfield");
        bob = Relative("Bartholomew Jonesworth", 100, {{"Data_Source", 1}});
        Relative("Ulrich Unlinked", 0);
        Add("MatchKeys", {{"RelativeId", ann}, {"MatchSource", 1}, {"MatchKey", "AKEY0815"},
                          {"MatchName", "Annabel Smithfield"}});
        Add("MatchKeys", {{"RelativeId", bob}, {"MatchSource", 1}, {"MatchKey", "BKEY9999"}});
        Add("MatchKeys", {{"RelativeId", bob}, {"MatchSource", 1},
                          {"MatchKey", "Bartholomew Jonesworth"}});
        for (const auto& [id, name] : {std::pair{ann, "Annabel Smithfield"},
                                       std::pair{bob, "Bartholomew Jonesworth"}}) {
            Segment(id, name);
            Person(id, 1, name, "", kGroup);
            Person(id, 2, "Jonathan Smithfield", "Smithfield");
            Person(id, 3, "Mariana Brownlee", "Brownlee");
        }
        Add("Triangulations", {{"RelativeId1", ann}, {"RelativeId2", bob}, {"MatchSource", 1},
                               {"Chr", 1}, {"Start_Point", 12.0}, {"End_Point", 18.0},
                               {"cMs", 8.0}});
        Ancestor(1, "Patricia Kitowner", {});
        Ancestor(2, "Frederick Kitowner", "Hillcrest-Line");
        Ancestor(4, "Gregor Kitowner", {});
        Ancestor(5, "Hilda Ancestorly", {});
        if (fixture == LivedIn::Fixture::LivedIn) {
            window->show();
            LivedIn::Grow(*window, platform, profile, otherProfile);
            TurnPrivacyOnInTheOptions();
        }
        App::Options.Privatize = true;
        App::UseInitialsLastName = false;
    }
    void TearDown() override {
        chart.reset();
        delete report;
        App::ConfirmAncestorsWindow = nullptr;
        App::Options.Privatize = false;
        RelativeListFixture::TearDown();
    }

    // As a user turns the option on, on the settings of the Options page,
    // saying No to initials.
    void TurnPrivacyOnInTheOptions() {
        window->myPagePanel()->SetSelectedPanelIndex(Main::kOptionsPage);
        OptionsContainer& options = *window->OptionsPage();
        options.btnAppOptionsTab_MouseUp(0, 0);
        QApplication::processEvents();
        ListBox& settings = *options.OptionsList;
        int row = 0;
        while (row < settings.RowCount() &&
               settings.RowTag(row).toLongLong() != OptionRows::kPrivatize)
            ++row;
        ASSERT_LT(row, settings.RowCount());
        platform.answers.push_back(Answer::Alternate);  // "Use Initials?"
        ASSERT_TRUE(options.OptionsList_CellClick(row, 1));
        ASSERT_TRUE(App::Options.Privatize);
        platform.answers.clear();
    }
    void Segment(qint64 id, const QString& name) {
        Add("Matches", {{"ProfileId", profile}, {"Profile_Name", "Patricia Kitowner"},
                        {"RelativeId", id}, {"Relative_Name", name}, {"Match_Source", 1},
                        {"Side", "M"}, {"Grp", kGroup},
                        {"Chr", 1}, {"Start_Point", 10.0}, {"End_Point", 20.0}, {"cMs", 12.0},
                        {"SNPs", 700}});
    }
    static void Person(qint64 id, qint64 seq, const QString& name, const QString& surname,
                       const QString& group = {}) {
        Add("Ahnentafel", {{"RelativeId", id}, {"Sequence", seq}, {"Name", name},
                           {"Surname", surname}, {"StdSurname", surname}, {"BirthYear", 1800 + seq},
                           {"DeathYear", 0}, {"GrpName", group}});
    }
    void Ancestor(qint64 seq, const QString& name, const QString& group) {
        const QString surname = name.section(' ', -1);
        Add("ProfileAhnentafel", {{"ProfileId", profile},
                                  {"Seq", seq},
                                  {"Name", name},
                                  {"Surname", surname},
                                  {"StandardSurname", surname},
                                  {"Generation", 1},
                                  {"isPaternal", 1},
                                  {"GrpName", group}});
    }
    QString Path(const QString& name) const { return folder.filePath(name); }
    // The file that an export writes to the next chosen path.
    QString Exported(const QString& name, const std::function<void()>& run) {
        platform.fileNames.push_back(Path(name));
        run();
        const QString text = Contents(Path(name));
        EXPECT_FALSE(text.isEmpty()) << name.toStdString();
        return text;
    }
    static void ChooseRow(ListBox* list, const QString& text) {
        list->Model().Publish();
        for (int row = 0; row < list->RowCount(); ++row)
            if (list->Cell(row, 0) == text) list->SetListIndex(row);
    }
    QStringList Found() const { return Column(page->RelativeList); }
    // The search by name of what the search field shows, as Return runs it.
    void SearchShownText() {
        {
            const QSignalBlocker quiet(page->btnSearchSelection);
            page->btnSearchSelection->setCurrentIndex(0);
        }
        page->SearchForIt();
    }
    QVector<qint64> FoundIds() const {
        QVector<qint64> ids;
        for (int row = 0; row < page->RelativeList->RowCount(); ++row)
            ids.append(page->RelativeList->RowTag(row).toLongLong());
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    DatabaseCleanup& Routines() { return *window->OptionsPage()->DatabaseCleanupPage; }
    QStringList Review(const QString& routine) {
        DatabaseCleanup& routines = Routines();
        routines.cmsCriteria->setText("50");
        platform.answers = {Answer::Action};
        for (int row = 0; row < routines.DatabaseRoutines->RowCount(); ++row)
            if (routines.DatabaseRoutines->Cell(row, 0) == routine)
                routines.DatabaseRoutines->SetListIndex(row);
        routines.DatabaseRoutines_DoubleClick();
        EXPECT_GT(routines.ChangeList->RowCount(), 0) << routine.toStdString();
        routines.ChangeList->SetListIndex(0);
        routines.ChangeList_ContextualMenuAction("Copy List to Clipboard");
        return Cells(routines.ChangeList) << platform.clipboardText;
    }
    QStringList WorkingDocument() {
        AncestorContainer* ancestors = window->AncestorPage();
        ancestors->btnBoth_Action();
        ancestors->AncestorList->Model().Publish();
        for (int row = 0; row < ancestors->AncestorList->RowCount(); ++row)
            if (ancestors->AncestorList->Cell(row, 0) == "2") ancestors->AncestorList->SetListIndex(row);
        QStringList seen = Cells(ancestors->AncestorList);
        QTimer::singleShot(0, [&seen] {
            auto* document = qobject_cast<DocumentAncestor*>(App::DocumentAncestorWindow);
            if (!document) return;
            seen << document->AncestorName->text();
            document->btnSave_MouseUp(0, 0);
            document->close();
        });
        ancestors->AncestorList_DoubleClick();
        return seen;
    }

    qint64 ann = -1, namesake = -1, bob = -1;
    QTemporaryDir folder;
    std::unique_ptr<Pedigree> chart;
    ConfirmAncestors* report = nullptr;
};

// The sweep over the views on both databases.
class PrivacyViewsSweepTest : public PrivacySweepTest,
                              public ::testing::WithParamInterface<LivedIn::Fixture> {
  protected:
    void SetUp() override { SetUpOn(GetParam()); }
};

// One row per view that shows people: it opens the view, runs its copies,
// exports and letters, and gives every text shown, copied or written.
TEST_P(PrivacyViewsSweepTest, NoViewShowsCopiesOrExportsAStoredNameOrKeyAndNoDisguiseIsStored) {
    const struct {
        const char* view;
        std::function<QStringList()> run;
    } views[] = {
        {"the relative page, its list and its keys",
         [&] {
             window->myPagePanel()->SetSelectedPanelIndex(Main::kRelativeDetailPage);
             page->LoadRelativeRecord(ann, -1);
             page->Field_ContextualMenuAction(page->Relative_Name, "Search");
             EXPECT_EQ(FoundIds(), QVector<qint64>({ann, namesake}))
                 << "the name's Search looks for the stored name";
             QStringList seen = Found();
             page->Field_ContextualMenuAction(page->Contact, "Search");
             EXPECT_EQ(FoundIds(), QVector<qint64>({ann})) << "so does the contact's";
             return seen << Found() << page->Relative_Name->text() << page->RelativeName->text()
                         << page->Contact->text() << page->Links->Email->text()
                         << Cells(page->SourceList);
         }},
        {"the relative tree tab and the DNA comparison tab",
         [&] {
             page->LoadRelativeRecord(ann, -1);
             page->AhnentafelPage->LoadListBox();
             EXPECT_EQ(page->AhnentafelPage->RelativeListBox->RowCount(), 3);
             return Cells(page->AhnentafelPage->RelativeListBox)
                    << Cells(page->AssignMRCAs->MatchList);
         }},
        {"the DNA comparison tab's triangulation copy and the page's key copy",
         [&] {
             page->LoadRelativeRecord(ann, -1);
             page->AssignMRCAs->OverlappingSegmentList_ContextualMenuAction(
                 "Copy DNA Segments used in Triangulations to Clipboard");
             const QString triangulations = platform.clipboardText;
             EXPECT_TRUE(triangulations.contains(" Chr 1 12.0-18.0 8.0 cMS"))
                 << "the partner's row is copied";
             page->SourceList->SetListIndex(0);
             page->SourceList_ContextualMenuAction("Copy All Keys to Clipboard");
             return QStringList{triangulations, platform.clipboardText};
         }},
        {"the relative list page",
         [&] {
             ListAll();
             EXPECT_GE(list->RelativeListBox->RowCount(), 3);
             return Cells(list->RelativeListBox);
         }},
        {"the chromosome browser",
         [&] {
             window->MatchPage()->AddMatches();
             EXPECT_GT(window->MatchPage()->MatchListBox->RowCount(), 0);
             return Cells(window->MatchPage()->MatchListBox);
         }},
        {"the profile page's profiles and keys",
         [&] {
             ProfileContainer* profiles = window->ProfilePage();
             profiles->ProfileId = profile;
             profiles->LoadProfileList();
             profiles->LoadProfileKeys();
             EXPECT_GT(profiles->ProfileKeyList->RowCount(), 0);
             return Cells(profiles->Profile_Listbox) << Cells(profiles->ProfileKeyList);
         }},
        {"the merge tab's field grid and candidates",
         [&] {
             page->LoadRelativeRecord(ann, -1);
             page->MergeRelatives->LoadToRelative(ann, RelativeCriteria::kIdenticalNames, -1);
             EXPECT_EQ(page->MergeRelatives->MergeFrom, namesake);
             return Cells(page->MergeRelatives->FieldListBox)
                    << Cells(page->MergeRelatives->MergeFromList);
         }},
        {"the family comparison tab's segment export",
         [&] {
             page->LoadRelativeRecord(ann, -1);
             return QStringList{Exported("Segments.csv", [&] { page->ExportSegments(0); })};
         }},
        {"the copied letter, and the letter mailed to the relative",
         [&] {
             page->LoadRelativeRecord(ann, -1);
             page->Links->Email_ContextualMenuAction("Copy Form Letter");
             const QString copied = platform.clipboardText;
             platform.openedUrls.clear();
             page->Links->btnEmail_MouseUp();
             // The letter goes to the relative, named as stored, and nothing of it is shown.
             const QString mailed = QUrl::fromPercentEncoding(platform.openedUrls.value(0).toUtf8());
             EXPECT_TRUE(mailed.startsWith("mailto:annabel@mail.example?subject=DNA Match with "
                                           "Annabel Smithfield&body=Hi Cornelius,"))
                 << mailed.toStdString();
             EXPECT_TRUE(mailed.contains("Patricia Kitowner")) << mailed.toStdString();
             return QStringList{copied} << platform.messages;
         }},
        {"the group analysis, its export and opening a relative",
         [&] {
             GroupAnalysisContainer* panel = list->GroupAnalysis;
             panel->LoadRelatives({ann, bob}, false);
             ChooseRow(panel->GroupList, kGroup);
             EXPECT_EQ(panel->RelativeListBox->RowCount(), 2);
             QStringList seen = Cells(panel->RelativeListBox) << Cells(panel->GroupList);
             panel->RelativeListBox->SetListIndex(0);
             seen << Exported("group.csv", [&] { panel->RelativeListBox_ContextualMenuAction(kExport); });
             const qint64 opened = panel->RelativeListBox->RowTag(0).toLongLong();
             panel->ShowRelativeRecord({});
             seen << page->Search->text();
             SearchShownText();
             EXPECT_TRUE(FoundIds().contains(opened)) << "the shown search finds the stored name";
             return seen << Found();
         }},
        {"the group comparison and its lines of descent",
         [&] {
             GroupCompareContainer* compare = list->GroupCompare;
             compare->ShowGroup(kGroup, 1);
             SelectAll(compare->RelativeListBox);
             compare->RelativeListBox_ContextualMenuAction("Show Line of Descent");
             EXPECT_GT(compare->DescendantList->RowCount(), 0);
             return Cells(compare->RelativeListBox) << Cells(compare->SegmentListBox)
                                                    << Cells(compare->DescendantList);
         }},
        {"the surname analysis and its export",
         [&] {
             SurnameAnalysisContainer* panel = list->SurnameAnalysis;
             panel->LoadSurnames({ann, bob});
             ChooseRow(panel->SurnameList, "Smithfield");
             EXPECT_EQ(panel->RelativeListBox->RowCount(), 2);
             panel->RelativeListBox->SetListIndex(0);
             return Cells(panel->RelativeListBox)
                    << Exported("surname.csv",
                                [&] { panel->RelativeListBox_ContextualMenuAction(kExport); });
         }},
        {"the pedigree chart's boxes and details panel",
         [&] {
             page->LoadRelativeRecord(ann, -1);
             page->AhnentafelPage->LoadListBox();
             chart = std::make_unique<Pedigree>(nullptr);
             chart->SetRelativeTree(page->AhnentafelPage->RelativeListBox, ann,
                                    [&] { page->AhnentafelPage->LoadListBox(); });
             EXPECT_TRUE(chart->AddSeqNums(1));
             QStringList seen;
             for (int box = 1; box <= 3; ++box) seen << chart->p(box)->pname();
             chart->BoxClicked(chart->p(2));
             chart->BirthPlace->setText("Knox");
             chart->btnSave_MouseUp();
             EXPECT_EQ(Read("SELECT BirthPlace FROM Ahnentafel WHERE RelativeId = ? AND "
                            "Sequence = 2",
                            {ann})
                           .toString(),
                       "Knox");
             return seen << chart->Name->text() << chart->Surname->text();
         }},
        {"the segment routines' review list and its copy",
         [&] { return Review("0"); }},
        {"the unlinked relatives' review list, its copy and its double click",
         [&] {
             QStringList seen = Review("7");
             Routines().ChangeList_DoubleClick();
             seen << page->Search->text();
             SearchShownText();
             EXPECT_EQ(Found().size(), 1) << "the search looks for the stored name";
             return seen << Found();
         }},
        {"the keys' review list and its copy", [&] { return Review("25"); }},
        {"the confirmation report's couple and lists",
         [&] {
             report = new ConfirmAncestors;
             report->AncestorPage = window->AncestorPage();
             report->AddGroups(2);
             EXPECT_FALSE(report->PaternalAncestorName->text().isEmpty());
             report->btnSave_MouseUp(0, 0);
             return QStringList{report->PaternalAncestorName->text(),
                                report->MaternalAncestorName->text()}
                    << Cells(report->RelativeListBox) << Cells(report->SegmentListBox);
         }},
        {"the Ancestors page and the working document", [&] { return WorkingDocument(); }},
    };
    for (const auto& view : views) {
        SCOPED_TRACE(view.view);
        const QStringList seen = view.run();
        EXPECT_FALSE(seen.join("").trimmed().isEmpty()) << "the view showed nothing";
        for (const QString& text : seen)
            for (const QString& stored : kStored)
                EXPECT_FALSE(text.contains(stored, Qt::CaseInsensitive))
                    << stored.toStdString() << " in: " << text.toStdString();
    }

    // Every window that saves has saved; the stored names are still the real ones.
    page->LoadRelativeRecord(ann, -1);
    page->isDataChanged = true;
    ASSERT_TRUE(page->CheckForChange(true));
    EXPECT_EQ(StoredText(ann, "Relative_Name"), "Annabel Smithfield");
    EXPECT_EQ(StoredText(ann, "Contact_Name"), "Cornelius Contactor");
    EXPECT_EQ(StoredText(ann, "Contact_Email"), "annabel@mail.example");
    EXPECT_EQ(Read("SELECT group_concat(Name, '|') FROM (SELECT Name FROM Ahnentafel WHERE "
                   "RelativeId = ? ORDER BY Sequence)",
                   {ann})
                  .toString(),
              "Annabel Smithfield|Jonathan Smithfield|Mariana Brownlee");
    EXPECT_EQ(Read("SELECT group_concat(MatchKey, '|') FROM (SELECT MatchKey FROM MatchKeys "
                   "WHERE RelativeId IN (?, ?) ORDER BY Id)",
                   {ann, bob})
                  .toString(),
              "AKEY0815|BKEY9999|Bartholomew Jonesworth");
    EXPECT_EQ(Read("SELECT AncestorName FROM WorkingDocuments WHERE Seq = 2").toString(),
              "Frederick Kitowner");
    EXPECT_EQ(Read("SELECT Name FROM Profiles WHERE Id = ?", {profile}).toString(),
              "Patricia Kitowner");
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, PrivacyViewsSweepTest,
                         ::testing::Values(LivedIn::Fixture::Fresh, LivedIn::Fixture::LivedIn),
                         LivedIn::ParamName);

// The tree tab shows each surname as names are shown; a save of the tree, also
// of a row whose cells were changed, keeps the stored surnames.
TEST_F(PrivacySweepTest, TheTreeTabDisguisesSurnamesAndSavesTheStoredOnes) {
    page->LoadRelativeRecord(ann, -1);
    AhnentafelContainer& tree = *page->AhnentafelPage;
    tree.LoadListBox();
    ListBox& list = *tree.RelativeListBox;
    ASSERT_EQ(list.RowCount(), 3);
    for (int row = 0; row < list.RowCount(); ++row) {
        const QString surname = list.Cell(row, AhnentafelContainer::kSurname);
        EXPECT_NE(surname, "Smithfield");
        EXPECT_NE(surname, "Brownlee");
    }
    for (int row = 0; row < list.RowCount(); ++row)
        list.SetCell(row, AhnentafelContainer::kBirthPlace, "Knox");
    tree.SaveAhnentafel(false);
    EXPECT_EQ(Read("SELECT group_concat(Surname, '|') FROM (SELECT Surname FROM Ahnentafel WHERE "
                   "RelativeId = ? ORDER BY Sequence)",
                   {ann})
                  .toString(),
              "|Smithfield|Brownlee");
    EXPECT_EQ(
        Read("SELECT count(*) FROM Ahnentafel WHERE RelativeId = ? AND BirthPlace = 'Knox'", {ann})
            .toInt(),
        3)
        << "the rows were saved";
}

// The routines' profile choice shows disguised names and still picks the profile.
TEST_F(PrivacySweepTest, TheRoutinesProfileChoiceDisguisesNamesAndPicksTheProfile) {
    DatabaseCleanup& routines = Routines();
    routines.LoadProfiles();
    QComboBox& choice = *routines.SelectProfile;
    ASSERT_EQ(choice.count(), 3);
    for (int item = 1; item < choice.count(); ++item) {
        EXPECT_NE(choice.itemText(item), "Patricia Kitowner");
    }
    const struct {
        int item;
        qint64 id;
    } choices[] = {{1, profile}, {2, otherProfile}, {0, -1}};
    for (const auto& [item, id] : choices) {
        choice.setCurrentIndex(item);
        EXPECT_EQ(routines.ProfileId, id) << item;
    }
    choice.setEditText("Patricia Kitowner");
    EXPECT_EQ(routines.ProfileId, profile) << "a typed stored name is found";
}

}  // namespace

namespace {

// The columns that hold a person's name or key; every word of a name (of
// five letters or more) and every whole key or e-mail address is stored text
// that no view may show while the privacy option is on.
const std::pair<const char*, const char*> kNameColumns[] = {
    {"Relatives", "Relative_Name"},
    {"Relatives", "Contact_Name"},
    {"MatchKeys", "MatchName"},
    {"Profiles", "Name"},
    {"Ahnentafel", "Name"},
    {"Ahnentafel", "Surname"},
    {"ProfileAhnentafel", "Name"},
    {"ProfileAhnentafel", "Surname"},
    {"ProfileAhnentafel", "StandardSurname"},
    {"Matches", "Relative_Name"},
    {"Matches", "Maternal_MRCA"},
    {"Matches", "Paternal_MRCA"},
    {"Segments", "Paternal_Ancestor"},
    {"Segments", "Maternal_Ancestor"},
    {"WorkingDocuments", "AncestorName"},
    {"RelativeToProfile", "MRCA_Note"},
};
const std::pair<const char*, const char*> kSurnameColumns[] = {
    {"Ahnentafel", "Surname"},
    {"ProfileAhnentafel", "Surname"},
    {"ProfileAhnentafel", "StandardSurname"},
    {"Relatives", "Surname_List"}};
// The columns of group names: labels of ancestral couples, which the program
// shows as stored; the tree's set-up makes them of the couple's surnames.
const std::pair<const char*, const char*> kGroupColumns[] = {
    {"GroupNames", "GroupName"}, {"Matches", "Grp"},          {"Ahnentafel", "GrpName"},
    {"ProfileAhnentafel", "GrpName"}, {"Segments", "SegmentName"}, {"AncestrySegments", "Grp"},
    {"Relatives", "FamilyGroup"}};
const std::pair<const char*, const char*> kKeyColumns[] = {
    {"Relatives", "Contact_Email"}, {"MatchKeys", "MatchKey"}, {"ProfileKeys", "ProfileKey"}};

// The control words of a stored document's markup ("\plain") are no words of it.
QStringList Words(const QString& text) {
    static const QRegularExpression word(R"((?<!\\)\b[[:alpha:]]{5,}\b)");
    QStringList words;
    for (const QRegularExpressionMatch& match : word.globalMatch(text))
        words.append(match.captured(0).toLower());
    return words;
}

QStringList ColumnValues(const char* table, const char* column) {
    QStringList values;
    RowSet rows = App::db->Query(QString("SELECT %1 FROM %2 WHERE %1 <> ''").arg(column, table));
    for (rows.MoveToFirstRow(); !rows.AfterLastRow(); rows.MoveToNextRow())
        values.append(rows.Value(0).toString());
    return values;
}

// Every word of every text column of the database, lower-cased.
// The words of every text column. The settings row is left out: it holds the
// program's options (folders, flags), which a save of the options writes anew.
QSet<QString> DatabaseWords() {
    QSet<QString> words;
    for (const Schema::Table& table : Schema::Tables()) {
        if (!App::db->HasTable(table.name) || table.name == "Settings") continue;
        for (const Schema::Column& column : table.columns) {
            if (!column.type.isEmpty() && column.type.compare("TEXT", Qt::CaseInsensitive) != 0)
                continue;
            RowSet rows = App::db->Query("SELECT " + column.name + " FROM " + table.name);
            for (rows.MoveToFirstRow(); !rows.AfterLastRow(); rows.MoveToNextRow())
                for (const QString& word : Words(rows.Value(0).toString())) words.insert(word);
        }
    }
    return words;
}

// A name's disguise keeps the length of each word and where its vowels stand.
QString VowelMask(const QString& word) {
    QString mask;
    for (const QChar c : word) mask += QString("aeiou").contains(c.toLower()) ? 'v' : 'c';
    return mask;
}

struct Finding {
    QString view;
    QString where;
    QString stored;
    QString text;
};

// One failure for each place, with the stored words it shows.
void ReportLeaks(const QVector<Finding>& findings) {
    QMap<QString, QStringList> leaks;
    for (const Finding& finding : findings) {
        const QString place = finding.view + ": " + finding.where + "\n  " + finding.text.left(200);
        if (!leaks[place].contains(finding.stored)) leaks[place].append(finding.stored);
    }
    for (auto place = leaks.cbegin(); place != leaks.cend(); ++place)
        ADD_FAILURE() << place.value().join(", ").toStdString() << " in "
                      << place.key().toStdString();
}

// The relatives, profiles and trees of the row sweep, with every other kind
// of stored text a view can show: MRCA names on segments, a map segment with
// its ancestors and notes, a working document, an ICW partner and a second
// profile.
class ProgramPrivacySweepTest : public PrivacySweepTest,
                                public ::testing::WithParamInterface<LivedIn::Fixture> {
  protected:
    void SetUp() override {
        SetUpOn(GetParam());
        App::db->Execute("UPDATE Profiles SET Name = 'Quentin Otherkit' WHERE Id = ?",
                         {otherProfile});
        const qint64 partner = Relative("Ignatius Sharedmatch", 60, {{"Data_Source", 1}});
        Add("MatchKeys", {{"RelativeId", partner}, {"MatchSource", 1}, {"MatchKey", "IKEY3141"}});
        Pair(ann, partner);
        App::db->Execute(
            "UPDATE Matches SET Maternal_MRCA = 'Frederick Kitowner and Hilda "
            "Ancestorly', Paternal_MRCA = 'Gregor Kitowner'");
        App::db->Execute(
            "UPDATE RelativeToProfile SET MRCA_Note = 'thru Frederick Kitowner' "
            "WHERE RelativeId = ?",
            {ann});
        Add("Segments", {{"ProfileId", profile},
                         {"SegmentName", kGroup},
                         {"Generation", 2},
                         {"Layer", 1},
                         {"Chr", 1},
                         {"Start_Point", 5.0},
                         {"End_Point", 25.0},
                         {"Side", "M"},
                         {"Paternal_Ancestor", "Gregor Kitowner"},
                         {"Maternal_Ancestor", "Hilda Ancestorly"},
                         {"isConfirmed", 1},
                         {"IsStatic", 0},
                         {"IsFalsePositive", 0},
                         {"CrossesCentrometre", 0},
                         {"Description", "Confirmed by records"}});
        Add("WorkingDocuments", {{"ProfileId", profile},
                                 {"Seq", 2},
                                 {"AncestorName", "Frederick Kitowner"},
                                 {"WorkingDocument", "Research notes"}});
        // The family comparison meets the profile's tree on the relative's surnames.
        App::db->Execute("UPDATE Relatives SET Surname_List = 'Kitowner, Ancestorly' WHERE Id = ?",
                         {ann});
        for (const char* surname : {"Kitowner", "Ancestorly"}) {
            Add("ProfileSurnames", {{"ProfileId", profile}, {"Surname", surname}});
            Add("Surnames", {{"Surname", surname}, {"Alternate_List", surname}});
        }
        App::LoadMySurnames();
        App::db->Execute(
            "UPDATE ProfileAhnentafel SET Generation = CASE WHEN Seq < 2 THEN 0 WHEN Seq < 4 "
            "THEN 1 ELSE 2 END, Sex = CASE WHEN Seq % 2 = 0 THEN 'M' ELSE 'F' END, "
            "isMaternal = 1, Event_Summary = 'Birth: 1820 in Oslo' || char(10) || "
            "'Father:  Gregor Kitowner' || char(10) || 'Mother:  Hilda Ancestorly' WHERE "
            "ProfileId = ?",
            {profile});
        // The links hold the keys and a surname inside longer words, as the
        // match pages' and trees' addresses do; the working document opens
        // with its title block and the relative's note holds a line that
        // "Add MRCA to MRCA Note" wrote.
        Add("RelativeLinks",
            {{"RelativeId", ann},
             {"ProfileId", profile},
             {"Data_Source", 1},
             {"Type_URL", "Profile"},
             {"The_URL", "https://www.myheritage.com/dna/match/dnakit_PKEY4711_AKEY0815"}});
        Add("RelativeLinks",
            {{"RelativeId", ann},
             {"ProfileId", 0},
             {"Data_Source", 1},
             {"Type_URL", "Tree"},
             {"The_URL", "https://www.myheritage.com/site-family-tree-1/smithfield_family"}});
        App::db->Execute("UPDATE WorkingDocuments SET WorkingDocument = ?",
                         {R"({\rtf1\ansi Frederick Kitowner\par Working Document\par\par )"
                          R"(Research notes\par})"});
        App::db->Execute(
            "UPDATE Relatives SET Short_Note = 'Gregor Kitowner m. Hilda Ancestorly thru "
            "Jonathan Smithfield' WHERE Id = ?",
            {ann});
        window->LoadProfileNames();
        window->SetCurrentProfile(profile);
        for (const auto& [table, column] : kNameColumns)
            for (const QString& value : ColumnValues(table, column))
                for (const QString& word : Words(value)) storedWords.insert(word);
        storedWords.remove("thru");
        for (const auto& [table, column] : kSurnameColumns)
            for (const QString& value : ColumnValues(table, column)) {
                for (const QString& word : Words(value)) surnames.insert(word);
                if (QString(column) == "Surname_List") surnameLists.insert(value);
            }
        for (const auto& [table, column] : kKeyColumns)
            for (const QString& value : ColumnValues(table, column))
                storedKeys.insert(value.toLower());
        for (const auto& [table, column] : kGroupColumns)
            for (const QString& value : ColumnValues(table, column))
                if (!groupNames.contains(value)) groupNames.append(value);
        // A longer name goes before a shorter one that it holds.
        std::sort(groupNames.begin(), groupNames.end(),
                  [](const QString& a, const QString& b) { return a.size() > b.size(); });
        knownWords = DatabaseWords();
    }

    // A list of surnames names no person: the relative's own list, a list of
    // surnames in common or of spellings. A person's surname in a row of that
    // person is a part of the person's name.
    bool IsSurnameList(const ShownTexts::Shown& shown) const {
        const QStringList words = Words(shown.text);
        const bool onlySurnames =
            std::all_of(words.cbegin(), words.cend(),
                        [this](const QString& word) { return surnames.contains(word); });
        return onlySurnames &&
               (shown.where.contains("Surname") || surnameLists.contains(shown.text.trimmed()));
    }
    // The stored words and keys that a text shows, case-blind, also where
    // they stand inside a longer word: an address, a path, a joined line; a
    // group name that it shows is a label, no person's name.
    QStringList StoredIn(QString text) const {
        for (const QString& group : groupNames) text.replace(group, " ", Qt::CaseInsensitive);
        QStringList found;
        const QString lower = text.toLower();
        for (const QSet<QString>* stored : {&storedWords, &storedKeys})
            for (const QString& each : *stored)
                if (lower.contains(each)) found.append(each);
        return found;
    }
    // The places that show a stored word or key, in the form the sweeps report.
    QVector<Finding> Leaks(const QString& view, const QVector<ShownTexts::Shown>& texts) const {
        QVector<Finding> findings;
        for (const ShownTexts::Shown& shown : texts)
            for (const QString& line : shown.text.split('\n'))
                for (const QString& stored :
                     IsSurnameList({shown.where, line}) ? QStringList() : StoredIn(line))
                    findings.append({view, shown.where, stored, shown.text});
        return findings;
    }
    // Chooses, one opening at a time, every item of every visible context
    // menu whose text begins with "Copy", and gives what each put on the
    // clipboard. A window that a copy opens is closed without a choice.
    QVector<ShownTexts::Shown> CopiedTexts() {
        QVector<QPointer<QWidget>> owners;
        for (QWidget* widget : QApplication::allWidgets())
            if (widget->isVisible() && widget->window()->isVisible() &&
                widget->contextMenuPolicy() == Qt::CustomContextMenu)
                owners.append(widget);
        QVector<ShownTexts::Shown> copied;
        for (const QPointer<QWidget>& owner : owners) {
            QStringList chosenBefore;
            for (int item = 0; owner && owner->isVisible(); ++item) {
                QString chosen;
                QTimer chooser;
                chooser.setInterval(0);
                QObject::connect(&chooser, &QTimer::timeout, [&] {
                    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                        int copies = 0;
                        for (QAction* action : menu->actions()) {
                            if (!chosen.isEmpty() || action->menu() ||
                                !action->text().startsWith("Copy") || copies++ != item)
                                continue;
                            chosen = action->text();
                            menu->setActiveAction(action);
                            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                            QApplication::sendEvent(menu, &enter);
                            return;
                        }
                        menu->close();
                    } else if (auto* dialog =
                                   qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                        dialog->done(QDialog::Rejected);
                    }
                });
                chooser.start();
                platform.clipboardText.clear();
                platform.clipboardHtml.clear();
                emit owner->customContextMenuRequested(MenuPoint(*owner));
                QApplication::processEvents();
                chooser.stop();
                if (chosen.isEmpty() || chosenBefore.contains(chosen)) break;
                chosenBefore.append(chosen);
                copied.append({ShownTexts::PathOf(*owner) + " " + chosen,
                               platform.clipboardText + "\n" + platform.clipboardHtml});
            }
        }
        return copied;
    }
    // Where a user opens the widget's menu: on a list's first row.
    static QPoint MenuPoint(const QWidget& widget) {
        const auto* view = qobject_cast<const QAbstractItemView*>(&widget);
        if (!view) return widget.rect().center();
        const QAbstractItemModel* model = view->model();
        return model && model->rowCount(view->rootIndex()) > 0
                   ? view->visualRect(model->index(0, 0, view->rootIndex())).center()
                   : view->viewport()->rect().center();
    }
    // Switches the privacy option as a user does on the Options page, with
    // scrambled names rather than initials.
    void SwitchPrivacy(bool on) {
        ListBox& options = *window->OptionsPage()->OptionsList;
        for (int row = 0; row < options.RowCount(); ++row) {
            if (options.RowTag(row).toLongLong() != OptionRows::kPrivatize) continue;
            if (App::Options.Privatize == on) return;
            platform.answers = {Answer::Alternate};
            window->OptionsPage()->OptionsList_CellClick(row, 1);
            QApplication::processEvents();
        }
        ASSERT_EQ(App::Options.Privatize, on) << "the Options page lists the option";
    }
    // What the platform was given since the last call: messages, questions,
    // the clipboard and the file dialogs' suggested names.
    QVector<ShownTexts::Shown> PlatformTexts() {
        QVector<ShownTexts::Shown> texts;
        for (const QString& message : platform.messages) texts.append({"message", message});
        for (const QString& message : platform.explanations) texts.append({"message", message});
        for (const Platform::Question& question : platform.questions)
            texts.append({"question",
                          question.title + "\n" + question.message + "\n" + question.explanation});
        for (const Platform::FileDialog& dialog : platform.fileDialogs)
            texts.append({"file dialog", dialog.title + "\n" + dialog.suggestedName});
        texts.append({"clipboard", platform.clipboardText + "\n" + platform.clipboardHtml});
        platform.messages.clear();
        platform.explanations.clear();
        platform.questions.clear();
        platform.fileDialogs.clear();
        platform.clipboardText.clear();
        platform.clipboardHtml.clear();
        return texts;
    }
    // Saves what each shown window can save, as its Save button does.
    static void SaveShownWindows() {
        for (QWidget* widget : QApplication::allWidgets()) {
            if (!widget->isVisible() || !widget->isEnabled() ||
                !widget->objectName().startsWith("btnSave"))
                continue;
            if (auto* custom = qobject_cast<CustomButton*>(widget))
                emit custom->MouseUp(0, 0);
            else if (auto* button = qobject_cast<QAbstractButton*>(widget))
                button->click();
            QApplication::processEvents();
        }
    }
    // The words new in the database since the last call that have the shape
    // of a stored word's disguise.
    QStringList NewDisguises() {
        QSet<QString> masks;
        for (const QString& word : storedWords) masks.insert(VowelMask(word));
        QStringList disguises;
        for (const QString& word : DatabaseWords()) {
            if (knownWords.contains(word)) continue;
            knownWords.insert(word);
            if (masks.contains(VowelMask(word))) disguises.append(word);
        }
        disguises.sort();
        return disguises;
    }

    QSet<QString> storedWords;
    QSet<QString> storedKeys;
    QStringList groupNames;
    QSet<QString> surnames;
    QSet<QString> surnameLists;
    QSet<QString> knownWords;
};

// Every view of the program, played as a user plays it: nothing it shows,
// hovers, lists in a menu, copies or asks may hold a stored name or key, and
// saving every window stores no disguise.
TEST_P(ProgramPrivacySweepTest, NoViewOfTheProgramShowsAStoredNameOrKeyAndNoSaveStoresADisguise) {
    ASSERT_GT(storedWords.size(), 15);
    window->show();
    PlatformTexts();
    QVector<Finding> findings;
    for (const ProgramViews::View& view : ProgramViews::All()) {
        SCOPED_TRACE(view.name.toStdString());
        const std::unique_ptr<QWidget> opened = view.open(*window, platform);
        QVector<ShownTexts::Shown> texts = ShownTexts::Explored(*window->Status());
        texts += ShownTexts::Visible();
        texts += PlatformTexts();
        texts += CopiedTexts();
        texts += PlatformTexts();
        findings += Leaks(view.name, texts);
        SaveShownWindows();
        PlatformTexts();
        if (opened) opened->hide();
        for (const QString& disguise : NewDisguises())
            findings.append(
                {view.name, "the database after saving the " + view.name, disguise, disguise});
    }

    ReportLeaks(findings);
}

// The option switched on while a view of the main window shows its data: the
// view follows at once, as it shows it then and as it is rebuilt by its own
// controls, and nothing stored is shown. A secondary window is modal, so no
// switch reaches it while it is open.
TEST_P(ProgramPrivacySweepTest, EveryViewFollowsTheSwitchToPrivacyAtOnce) {
    App::Options.Privatize = false;
    window->LoadOptionsPage();
    window->LoadProfileNames();
    window->SetCurrentProfile(profile);
    window->show();
    PlatformTexts();
    QVector<Finding> findings;
    int switched = 0;
    for (const ProgramViews::View& view : ProgramViews::All()) {
        if (!view.windowClass.isEmpty()) continue;
        SCOPED_TRACE(view.name.toStdString());
        const std::unique_ptr<QWidget> opened = view.open(*window, platform);
        PlatformTexts();
        SwitchPrivacy(true);
        ++switched;
        QVector<ShownTexts::Shown> texts = ShownTexts::Visible();
        texts += ShownTexts::Explored(*window->Status());
        texts += PlatformTexts();
        texts += CopiedTexts();
        texts += PlatformTexts();
        findings += Leaks(view.name + " after the switch", texts);
        SwitchPrivacy(false);
        PlatformTexts();
    }
    EXPECT_GT(switched, 10);
    ReportLeaks(findings);
}

// A review listed while the option was off follows its switch: the rows, also
// those not yet drawn, and the list's copy show the names in the form chosen.
TEST_P(ProgramPrivacySweepTest, AReviewListedBeforeTheSwitchFollowsIt) {
    App::Options.Privatize = false;
    window->LoadOptionsPage();
    window->show();
    QVector<Finding> findings;
    for (const QString routine : {"0", "7", "25"}) {
        SCOPED_TRACE(routine.toStdString());
        SwitchPrivacy(false);
        const QStringList stored = Review(routine);
        SwitchPrivacy(true);
        QVector<ShownTexts::Shown> texts;
        for (const QString& cell : Cells(Routines().ChangeList)) texts.append({"the review", cell});
        Routines().ChangeList_ContextualMenuAction("Copy List to Clipboard");
        texts += PlatformTexts();
        findings += Leaks("review " + routine + " after the switch", texts);
        SwitchPrivacy(false);
        EXPECT_EQ(Cells(Routines().ChangeList), stored.mid(0, stored.size() - 1))
            << "switched off again, the rows show what is stored";
    }
    ReportLeaks(findings);
}

}  // namespace

namespace {

// The link fields show the disguised addresses and cannot be edited; "Go"
// opens the stored addresses and a save keeps them.
TEST_P(ProgramPrivacySweepTest, TheLinkFieldsShowDisguisesAndGoOpensTheStoredLinks) {
    const QString profileLink = "https://www.myheritage.com/dna/match/dnakit_PKEY4711_AKEY0815";
    const QString treeLink = "https://www.myheritage.com/site-family-tree-1/smithfield_family";
    page->LoadRelativeRecord(ann, -1);
    LinkControl& links = *page->Links;
    for (CustomTextField* field : {links.TestingProfile, links.FamilyTree}) {
        EXPECT_TRUE(field->isReadOnly());
        EXPECT_FALSE(field->text().isEmpty());
        EXPECT_TRUE(StoredIn(field->text()).isEmpty()) << field->text().toStdString();
    }
    platform.openedUrls.clear();
    links.btnProfile_MouseUp();
    links.btnFamilyTree_MouseUp();
    EXPECT_EQ(platform.openedUrls, QStringList({profileLink, treeLink}));
    page->isDataChanged = true;
    ASSERT_TRUE(page->CheckForChange(true));
    EXPECT_EQ(Read("SELECT group_concat(The_URL, '|') FROM (SELECT The_URL FROM RelativeLinks "
                   "WHERE RelativeId = ? ORDER BY Id)",
                   {ann})
                  .toString(),
              profileLink + "|" + treeLink);
}

// The line that "Add MRCA to MRCA Note" adds names the couple and the
// relative's person disguised wherever the note is shown, and the note is
// stored with the names as stored; a disguised note is not edited in place.
TEST_P(ProgramPrivacySweepTest, TheAddedMRCALineIsShownDisguisedAndStoredAsStored) {
    // The line is the couple of a group of the fresh rows' tree, which the
    // lived-in database's own tree replaces.
    if (GetParam() != LivedIn::Fixture::Fresh) GTEST_SKIP() << "a case of the fresh rows' tree";
    const QString stored = "Gregor Kitowner m. Hilda Ancestorly thru Jonathan Smithfield";
    page->LoadRelativeRecord(ann, -1);
    page->AhnentafelPage->LoadListBox();
    page->FamilyGroup->setEditText("Hillcrest-Line");
    page->FamilyGroup_ContextualMenuAction("Add MRCA to MRCA Note");
    EXPECT_TRUE(page->Note->isReadOnly());
    EXPECT_EQ(page->Note->toPlainText().count(" m. "), 2);
    EXPECT_TRUE(StoredIn(page->Note->toPlainText()).isEmpty())
        << page->Note->toPlainText().toStdString();
    ASSERT_TRUE(page->CheckForChange(true));
    EXPECT_EQ(StoredText(ann, "Short_Note"), stored + "\nGregor Kitowner m. Hilda Ancestorly");

    ListAll();
    ListBox& rows = *list->RelativeListBox;
    for (int row = 0; row < rows.RowCount(); ++row) {
        if (rows.RowTag(row).toLongLong() != ann) continue;
        EXPECT_TRUE(StoredIn(rows.Cell(row, RelativeList::kMRCANote)).isEmpty())
            << rows.Cell(row, RelativeList::kMRCANote).toStdString();
        EXPECT_FALSE(list->RelativeListBox_CellClick(row, RelativeList::kMRCANote))
            << "the disguised note opens no editor";
    }

    // The research profile window lists the group's relatives of status "MRCA".
    for (qint64 code = 0; code < 16; ++code)
        if (Globals::ToStatusName(code) == "MRCA")
            App::db->Execute("UPDATE Relatives SET Status = ? WHERE Id = ?", {code, ann});
    Add("GroupNames", {{"GroupName", kGroup}});
    ResearchProfile research(nullptr);
    research.SetProfile(profile);
    research.LoadGroups();
    research.btnSelectGroup->setCurrentIndex(research.btnSelectGroup->findText(kGroup));
    ASSERT_EQ(research.RelativeListBox->RowCount(), 1);
    EXPECT_EQ(research.RelativeListBox->Cell(0, 3).count(" m. "), 2);
    EXPECT_TRUE(StoredIn(research.RelativeListBox->Cell(0, 3)).isEmpty())
        << research.RelativeListBox->Cell(0, 3).toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, ProgramPrivacySweepTest,
                         ::testing::Values(LivedIn::Fixture::Fresh, LivedIn::Fixture::LivedIn),
                         LivedIn::ParamName);

}  // namespace
