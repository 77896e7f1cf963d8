#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QApplication>
#include <QFile>
#include <cstring>

#include "ancestors/ui/AncestorContainer.h"
#include "app/App.h"
#include "import/gedcom/ui/NewGedcomImport.h"
#include "support/TableRows.h"
#include "ui/CustomButton.h"
#include "ui/ListBox.h"
#include "ui/MainFixture.h"
#include "ui/PagePanel.h"
#include "ui/UiEvents.h"

// The tree that a GEDCOM save writes is the same whichever profile is
// current, and the pages hear of it once the GEDCOM window has closed.
namespace {

// Clara's parents Erik and Greta are cousins: Erik's father Nils and Greta's
// mother Anna are half-siblings, children of Per by two wives. Per and his
// parents stand in the tree twice. Jon, Clara's brother, is no ancestor.
const QByteArray kCollapsedFile =
    "0 HEAD\n1 SOUR TSKTEST\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n"
    "0 @I1@ INDI\n1 NAME Clara /Holm/\n1 SEX F\n1 BIRT\n2 DATE 3 APR 1950\n"
    "2 PLAC Uppsala, Sweden\n1 FAMC @F1@\n"
    "0 @I30@ INDI\n1 NAME Jon /Holm/\n1 SEX M\n1 FAMC @F1@\n"
    "0 @I2@ INDI\n1 NAME Erik /Holm/\n1 SEX M\n1 BIRT\n2 DATE 1921\n1 DEAT\n2 DATE 9 JAN 1990\n"
    "2 PLAC Uppsala, Sweden\n1 FAMS @F1@\n1 FAMC @F2@\n"
    "0 @I3@ INDI\n1 NAME Greta /Berg/\n1 SEX F\n1 FAMS @F1@\n1 FAMC @F3@\n"
    "0 @I4@ INDI\n1 NAME Nils /Holm/\n1 SEX M\n1 FAMS @F2@\n1 FAMC @F4@\n"
    "0 @I5@ INDI\n1 NAME Karin /Lund/\n1 SEX F\n1 FAMS @F2@\n"
    "0 @I6@ INDI\n1 NAME Olof /Berg/\n1 SEX M\n1 FAMS @F3@\n"
    "0 @I7@ INDI\n1 NAME Anna /Holm/\n1 SEX F\n1 FAMS @F3@\n1 FAMC @F5@\n"
    "0 @I10@ INDI\n1 NAME Per /Holm/\n1 SEX M\n1 BIRT\n2 DATE ABT 1860\n2 PLAC Gävle, Sweden\n"
    "1 FAMS @F4@\n1 FAMS @F5@\n1 FAMC @F6@\n"
    "0 @I11@ INDI\n1 NAME Sara /Ek/\n1 SEX F\n1 FAMS @F4@\n"
    "0 @I12@ INDI\n1 NAME Maja /Ros/\n1 SEX F\n1 FAMS @F5@\n"
    "0 @I20@ INDI\n1 NAME Lars /Holm/\n1 SEX M\n1 FAMS @F6@\n"
    "0 @I21@ INDI\n1 NAME Elin /Dahl/\n1 SEX F\n1 FAMS @F6@\n"
    "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I3@\n1 CHIL @I1@\n1 CHIL @I30@\n1 MARR\n2 DATE 1948\n"
    "0 @F2@ FAM\n1 HUSB @I4@\n1 WIFE @I5@\n1 CHIL @I2@\n"
    "0 @F3@ FAM\n1 HUSB @I6@\n1 WIFE @I7@\n1 CHIL @I3@\n"
    "0 @F4@ FAM\n1 HUSB @I10@\n1 WIFE @I11@\n1 CHIL @I4@\n"
    "0 @F5@ FAM\n1 HUSB @I10@\n1 WIFE @I12@\n1 CHIL @I7@\n"
    "0 @F6@ FAM\n1 HUSB @I20@\n1 WIFE @I21@\n1 CHIL @I10@\n"
    "0 TRLR\n";

// Each ancestor once per line of descent that reaches him.
const QStringList kCollapsedTree = {
    "1 Holm, Clara", "2 Holm, Erik",  "3 Berg, Greta", "4 Holm, Nils",  "5 Lund, Karin",
    "6 Berg, Olof",  "7 Holm, Anna",  "8 Holm, Per",   "9 Ek, Sara",    "14 Holm, Per",
    "15 Ros, Maja",  "16 Holm, Lars", "17 Dahl, Elin", "28 Holm, Lars", "29 Dahl, Elin"};

const QString kUpgradeNotice =
    "Please wait while the Ancestor list is being upgraded to an Ahnentafel.  Press Okay to "
    "continue.";

// The Ancestors page with its reloads counted.
class CountingAncestorPage : public AncestorContainer {
  public:
    using AncestorContainer::AncestorContainer;
    void LoadAncestors() override {
        ++loads;
        AncestorContainer::LoadAncestors();
    }
    int loads = 0;
};

class CountingPages : public MainPageFactory {
  public:
    AncestorContainer* MakeAncestorPage(QWidget* parent) const override {
        return new CountingAncestorPage(parent);
    }
};

// Counts the rows changed in the database file while it lives; the temporary
// tables that reads fill are the connection's own.
class StoredRowChanges {
  public:
    explicit StoredRowChanges(sqlite3* connection) : m_connection(connection) {
        sqlite3_update_hook(connection, &StoredRowChanges::Changed, this);
    }
    ~StoredRowChanges() { sqlite3_update_hook(m_connection, nullptr, nullptr); }
    StoredRowChanges(const StoredRowChanges&) = delete;
    StoredRowChanges& operator=(const StoredRowChanges&) = delete;
    int count = 0;

  private:
    static void Changed(void* self, int, const char* database, const char*, sqlite3_int64) {
        if (std::strcmp(database, "temp") != 0) ++static_cast<StoredRowChanges*>(self)->count;
    }
    sqlite3* m_connection;
};

class GedcomTreeReloadTest : public MainFixture {
  protected:
    void SetUp() override {
        MainFixture::SetUp();
        MainLink::Install(nullptr);
        window.reset();
        window = std::make_unique<Main>(CountingPages());
        MainLink::Install(window.get());
        App::Options = UserOptions();
        OpenNewDatabase();
        for (const char* name : {"Ann Profile", "Bo Profile"})
            profiles.append(App::db->InsertRow("Profiles", {"Name"}, {name}));
        window->SetCurrentProfile(profiles[0]);
        window->myPagePanel()->SetSelectedPanelIndex(Main::kAncestorsPage);
        QFile file(HomeFolder() + "/collapsed.ged");
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kCollapsedFile);
    }

    CountingAncestorPage& Page() const {
        return static_cast<CountingAncestorPage&>(*window->AncestorPage());
    }
    std::unique_ptr<NewGedcomImport> OpenGedcom() {
        platform.fileNames.push_back(HomeFolder() + "/collapsed.ged");
        auto gedcom = std::make_unique<NewGedcomImport>(nullptr, 1.0);
        gedcom->show();
        return gedcom;
    }
    // Saves Clara's tree for the profile, answering Yes to "the same person?".
    void SaveClara(NewGedcomImport& gedcom, qint64 profileId) {
        for (int row = 0; row < gedcom.AncestorList->RowCount(); ++row)
            if (gedcom.AncestorList->Cell(row, 0) == "Holm, Clara")
                gedcom.AncestorList->SetListIndex(row);
        for (int row = 0; row < gedcom.Profile_Listbox->RowCount(); ++row)
            if (gedcom.Profile_Listbox->RowTag(row).toLongLong() == profileId)
                gedcom.Profile_Listbox->SetListIndex(row);
        ASSERT_TRUE(gedcom.btnSaveAncestors->isEnabled());
        platform.answers.push_back(Platform::Answer::Action);
        UiEvents::Click(gedcom.btnSaveAncestors);
    }
    // Closes the window; answers the group-name set-up's offer.
    void Close(NewGedcomImport& gedcom, bool setUpGroupNames) {
        platform.answers.push_back(setUpGroupNames ? Platform::Answer::Action
                                                   : Platform::Answer::Alternate);
        UiEvents::Click(gedcom.btnOkay);
        QApplication::processEvents();
    }
    // The profile's tree rows in the order written, every column but the
    // row's own Id and the profile.
    static QStringList StoredTree(qint64 profileId) {
        RowSet rows = App::db->Query(
            "SELECT * FROM ProfileAhnentafel WHERE ProfileId = ? ORDER BY Id", {profileId});
        QStringList tree;
        for (; !rows.AfterLastRow(); rows.MoveToNextRow()) {
            QStringList cells;
            for (int column = 0; column < rows.ColumnCount(); ++column) {
                const QString name = rows.ColumnName(column);
                if (name == "Id" || name == "ProfileId") continue;
                const QVariant value = rows.Value(column);
                cells.append(name + "=" + (value.isNull() ? "<null>" : value.toString()));
            }
            tree.append(cells.join(" | "));
        }
        return tree;
    }
    static QStringList Numbered(qint64 profileId) {
        RowSet rows = App::db->Query(
            "SELECT Seq, Name FROM ProfileAhnentafel WHERE ProfileId = ? ORDER BY Seq",
            {profileId});
        QStringList tree;
        for (; !rows.AfterLastRow(); rows.MoveToNextRow())
            tree.append(QString::number(rows.Integer("Seq")) + " " + rows.Text("Name"));
        return tree;
    }
    QStringList Listed() const {
        QStringList listed;
        const ListBox& list = *Page().AncestorList;
        for (int row = 0; row < list.RowCount(); ++row)
            listed.append(list.Cell(row, 0) + " " + list.Cell(row, 1));
        return listed;
    }

    QVector<qint64> profiles;
};

// A save into the current profile and one into another give the same rows:
// neither is converted a second time, and no upgrade notice comes up.
TEST_F(GedcomTreeReloadTest, TheCurrentProfileGetsTheTreeThatAnotherProfileGets) {
    for (const bool setUpGroupNames : {false, true}) {
        SCOPED_TRACE(setUpGroupNames ? "group names set up" : "no group names");
        App::db->Execute("DELETE FROM ProfileAhnentafel");
        platform.messages.clear();
        for (const qint64 profileId : {profiles[1], profiles[0]}) {
            std::unique_ptr<NewGedcomImport> gedcom = OpenGedcom();
            SaveClara(*gedcom, profileId);
            EXPECT_EQ(platform.messages.last(), "Gedcom load complete");
            Close(*gedcom, setUpGroupNames);
        }
        EXPECT_FALSE(platform.messages.contains(kUpgradeNotice));
        EXPECT_EQ(Numbered(profiles[1]), kCollapsedTree);
        EXPECT_EQ(Numbered(profiles[0]), kCollapsedTree);
        const QStringList current = StoredTree(profiles[0]);
        const QStringList other = StoredTree(profiles[1]);
        ASSERT_EQ(current.size(), other.size());
        for (qsizetype row = 0; row < current.size(); ++row)
            EXPECT_EQ(current[row], other[row]) << "row " << row;
        EXPECT_EQ(Listed().size(), kCollapsedTree.size());
        EXPECT_EQ(TableRows::Count("Ancestors"), 0);
    }
}

// A notice of the saved tree reaches the Ancestors page only once the window
// that keeps the saves has closed: meanwhile no reload runs, nothing is
// written and the window's rows stay as it left them.
TEST_F(GedcomTreeReloadTest, TheTreesNoticeWaitsForTheGedcomWindowToClose) {
    App::db->InsertRow("ProfileAhnentafel", {"ProfileId", "Seq", "Name", "Generation"},
                       {profiles[0], 1, "Old, Root", 0});
    Page().LoadAncestors();
    ASSERT_EQ(Listed(), QStringList({"1 Old, Root"}));
    std::unique_ptr<NewGedcomImport> gedcom = OpenGedcom();
    Page().loads = 0;

    SaveClara(*gedcom, profiles[0]);
    EXPECT_EQ(platform.messages.last(), "Gedcom load complete");
    const qint64 handedOver = TableRows::Count("Ancestors");
    EXPECT_EQ(handedOver, 12) << "Clara and her eleven ancestors, each once";
    {
        const StoredRowChanges changes(App::db->Handle());
        RecordChanges{.kinds = RecordChanges::ProfileTree, .profileIds = {profiles[0]}}.Tell();
        QApplication::processEvents();
        EXPECT_EQ(changes.count, 0);
    }
    EXPECT_EQ(Page().loads, 0);
    EXPECT_EQ(Listed(), QStringList({"1 Old, Root"}));
    EXPECT_EQ(TableRows::Count("Ancestors"), handedOver);
    EXPECT_EQ(Numbered(profiles[0]), kCollapsedTree);
    EXPECT_FALSE(platform.messages.contains(kUpgradeNotice));

    // A change of a kind the window does not hold is not kept waiting.
    RecordChanges{.kinds = RecordChanges::Sources}.Tell();
    EXPECT_EQ(Page().loads, 0);

    Close(*gedcom, false);
    EXPECT_EQ(Page().loads, 1) << "both notices in one reload";
    EXPECT_EQ(Listed(), kCollapsedTree);
    gedcom.reset();
    EXPECT_EQ(Page().loads, 1);
    EXPECT_FALSE(platform.messages.contains(kUpgradeNotice));
}

// What an older version left staged is converted when a database opens, by
// the File menu as at start-up, and never while a GEDCOM window is open.
TEST_F(GedcomTreeReloadTest, StagedRowsAreConvertedByADatabasesOpenOnly) {
    App::db->InsertRow("ProfileAhnentafel", {"ProfileId", "Seq", "Name", "Generation"},
                       {profiles[0], 1, "Old, Root", 0});
    const auto stage = [this] {
        App::db->InsertRow("Ancestors",
                           {"ProfileId", "GedcomId", "FatherId", "MotherId", "Generation",
                            "Surname", "Given_Name"},
                           {profiles[0], 5, -1, -1, 0, "Doe", "Ann"});
    };
    stage();
    std::unique_ptr<NewGedcomImport> gedcom = OpenGedcom();
    Page().GedcomWindow = gedcom.get();
    window->UpgradeAncestors();
    EXPECT_EQ(Numbered(profiles[0]), QStringList({"1 Old, Root"}));
    EXPECT_FALSE(platform.messages.contains(kUpgradeNotice));
    Page().GedcomWindow = nullptr;
    UiEvents::Click(gedcom->btnOkay);
    gedcom.reset();
    EXPECT_EQ(TableRows::Count("Ancestors"), 0) << "the window's close empties the table";

    stage();
    Page().LoadAncestors();
    EXPECT_EQ(TableRows::Count("Ancestors"), 1);
    window->SwitchDatabases(App::db->Path());
    ASSERT_TRUE(App::isConnected);
    EXPECT_EQ(TableRows::Count("Ancestors"), 0);
    EXPECT_EQ(Numbered(profiles[0]), QStringList({"1 Doe, Ann"}));
    EXPECT_TRUE(platform.messages.contains(kUpgradeNotice));
}

}  // namespace
