/*
 * Exercises the import history list on the profile page: which entries it lists, how they are
 * ordered and formatted, and what its context menu offers and does. The tests insert rows straight
 * into the ImportList table and then make the page read them, by selecting a profile, changing the
 * page or announcing the end of an import. Outcomes are checked in the list box and in the table,
 * since one could change without the other. Dialogs go through the platform object, which takes
 * prepared answers and records messages and questions for comparison.
 */
#include <QFile>

#include "import/CsvExport.h"
#include "profiles/ui/ProfilePageFixture.h"
#include "ui/RectangleShape.h"

namespace {

class ImportHistoryTest : public ProfilePageFixture {
protected:
    // Messages are cleared last because tests compare the whole message list, and creating the two
    // profiles must not add to it.
    void SetUp() override {
        ProfilePageFixture::SetUp();
        profile = CreateProfile("Ann");
        other = CreateProfile("Bea");
        platform.messages.clear();
    }
    // Writes the row directly and returns its Id. The page is not told, so a test has to load the
    // list afterwards. The date is stored as the text given, which lets a test use another
    // separator.
    qint64 AddImport(qint64 profileId, const QString& name, const QString& date, qint64 added) {
        return App::db->InsertRow("ImportList",
                                  {"ProfileId", "TemplateName", "ImportDate", "Added"},
                                  {profileId, name, date, added});
    }
    // Reads the entry ids from the row tags in row order, so one comparison covers both which
    // entries are listed and their order.
    QVector<qint64> Listed() {
        QVector<qint64> ids;
        for (int row = 0; row < page->ImportListbox->RowCount(); ++row)
            ids.append(page->ImportListbox->RowTag(row).toLongLong());
        return ids;
    }
    // Goes by way of Bea so that choosing Ann is a change of selection even when she is selected
    // already, as on the second call in the menu test.
    void Load() { SelectProfile("Bea"), SelectProfile("Ann"); }

    qint64 profile = -1;
    qint64 other = -1;
};

TEST_F(ImportHistoryTest, ComingBackToThePageShowsTheCurrentProfilesFormAndHistory) {
    const qint64 entry = AddImport(other, "Segments", "2021-01-01 00:00:00", 5);
    window->SetProfile(other);
    ASSERT_EQ(window->CurrentProfile()->Id, other);
    page->OnPageChange();
    EXPECT_EQ(page->ProfileId, other);
    // Stops the test here if no row is selected, because the next check uses the index to read a
    // row tag.
    ASSERT_GE(page->Profile_Listbox->ListIndex(), 0);
    EXPECT_EQ(page->Profile_Listbox->RowTag(page->Profile_Listbox->ListIndex()).toLongLong(),
              other);
    EXPECT_EQ(page->ProfileName->text(), "Bea");
    EXPECT_TRUE(page->ProfileGroupBox->isEnabled());
    EXPECT_EQ(Listed(), QVector<qint64>({entry}));

    // With no profile current the form stays empty.
    window->ClearCurrentProfile();
    page->OnPageChange();
    EXPECT_EQ(page->ProfileId, -1);
    EXPECT_EQ(page->Profile_Listbox->ListIndex(), -1);
    EXPECT_FALSE(page->ProfileGroupBox->isEnabled());
}

TEST_F(ImportHistoryTest, TheEndOfAnImportListsItsEntryAtOnce) {
    Load();
    // Inserted after Load, so the list was read while still empty and the entry can only appear
    // through ShowImportEnd.
    const qint64 entry = AddImport(profile, "Segments", "2021-01-01 00:00:00", 5);
    window->ShowImportEnd();
    EXPECT_EQ(Listed(), QVector<qint64>({entry}));
}

TEST_F(ImportHistoryTest, EntriesAreListedNewestFirstAsTheUserReadsThem) {
    // The slashes in this stored date are shown as dashes, and 12345 is shown as 12,345.
    AddImport(profile, "Segments", "2019/05/07 14:03:11", 12345);
    AddImport(profile, "Relatives", "2020-05-01 10:00:00", 7);
    // The newest entry of all, but Bea's, so it must not show up in Ann's list.
    AddImport(other, "Other", "2021-01-01 00:00:00", 1);
    Load();
    ListBox* list = page->ImportListbox;
    EXPECT_EQ(Column(list, 0), QStringList({"Relatives", "Segments"}));
    EXPECT_EQ(Column(list, 1), QStringList({"2020-05-01 10:00:00", "2019-05-07 14:03:11"}));
    EXPECT_EQ(Column(list, 2), QStringList({"7", "12,345"}));
    // Tests the one bit, since an alignment value may also hold a vertical flag.
    EXPECT_TRUE(list->Model().ColumnAlignment(2) & Qt::AlignRight);
}

TEST_F(ImportHistoryTest, TheMenuNeedsEntriesASelectionAndARowUnderThePointer) {
    Load();
    ListBox* list = page->ImportListbox;
    // The conditions are added one at a time: first an empty list, then a row under the pointer
    // without a selection, then a selection with the pointer below the rows, and last both
    // together.
    EXPECT_TRUE(page->ImportListbox_ConstructContextualMenu({5, 5}).isEmpty());
    EXPECT_FALSE(page->ImportListbox_ContextualMenuAction("Delete All Entries"));
    AddImport(profile, "A", "2020-01-01 00:00:00", 1);
    Load();
    EXPECT_TRUE(page->ImportListbox_ConstructContextualMenu(RowPoint(list, 0)).isEmpty());
    list->SetListIndex(0);
    EXPECT_TRUE(page->ImportListbox_ConstructContextualMenu(BelowRows(list)).isEmpty());
    EXPECT_EQ(page->ImportListbox_ConstructContextualMenu(RowPoint(list, 0)),
              QStringList({"Delete Selected Entries", "Delete All Entries", "-",
                           "Export Displayed Data to .csv file"}));
}

TEST_F(ImportHistoryTest, DeleteSelectedTakesOnlyTheSelectedEntries) {
    // Inserted oldest first, so the expected order, newest first, is the reverse of the order of
    // insertion.
    const qint64 third = AddImport(profile, "C", "2020-01-01 00:00:00", 1);
    const qint64 second = AddImport(profile, "B", "2020-01-02 00:00:00", 1);
    const qint64 first = AddImport(profile, "A", "2020-01-03 00:00:00", 1);
    Load();
    ASSERT_EQ(Listed(), QVector<qint64>({first, second, third}));
    // Select without Clear adds to the selection, so after the second call rows 0 and 2 are both
    // selected and the unselected row 1 lies between them.
    page->ImportListbox->selectionModel()->select(
        page->ImportListbox->model()->index(0, 0),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    page->ImportListbox->selectionModel()->select(
        page->ImportListbox->model()->index(2, 0),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_TRUE(page->ImportListbox_ContextualMenuAction("Delete Selected Entries"));
    EXPECT_EQ(Listed(), QVector<qint64>({second}));
    EXPECT_EQ(Count("ImportList", "ProfileId = ?", {profile}), 1);
    EXPECT_EQ(Count("ImportList", "Id = ?", {second}), 1);
}

TEST_F(ImportHistoryTest, DeleteAllTakesEveryListedEntryAndNoOther) {
    AddImport(profile, "A", "2020-01-01 00:00:00", 1);
    AddImport(profile, "B", "2020-01-02 00:00:00", 1);
    AddImport(other, "O", "2020-01-02 00:00:00", 1);
    Load();
    // Only row 1 is selected, yet both of Ann's entries have to go.
    page->ImportListbox->SetListIndex(1);
    EXPECT_TRUE(page->ImportListbox_ContextualMenuAction("Delete All Entries"));
    EXPECT_EQ(page->ImportListbox->RowCount(), 0);
    EXPECT_EQ(Count("ImportList", "ProfileId = ?", {profile}), 0);
    EXPECT_EQ(Count("ImportList", "ProfileId = ?", {other}), 1);
    // The entries are deleted without a question to the user.
    EXPECT_TRUE(platform.questions.isEmpty());
}

TEST_F(ImportHistoryTest, AnEntryWhoseDeleteFailedStaysListed) {
    const qint64 entry = AddImport(profile, "A", "2020-01-01 00:00:00", 1);
    Load();
    // Comes after the insert and the load, as the test's own insert would otherwise be refused
    // too.
    RefuseWrites("ImportList");
    page->ImportListbox->SetListIndex(0);
    page->ImportListbox_ContextualMenuAction("Delete All Entries");
    EXPECT_EQ(platform.messages, QStringList({"dbExecute Database Error: refused"}));
    EXPECT_EQ(Listed(), QVector<qint64>({entry}));
}

TEST_F(ImportHistoryTest, TheExportWritesTheListAsShownWithTheEntryIds) {
    const qint64 older = AddImport(profile, "Say \"hi\"", "2020-01-01 00:00:00", 2500);
    const qint64 newer = AddImport(profile, "B", "2020-02-01 00:00:00", 1);
    Load();
    page->ImportListbox->SetListIndex(0);
    // Given without an extension. The file is opened below as history.csv, so the export has to
    // append it.
    const QString path = HomeFolder() + "/history";
    platform.fileNames.push_back(path);
    EXPECT_TRUE(page->ImportListbox_ContextualMenuAction("Export Displayed Data to .csv file"));
    ASSERT_EQ(platform.fileDialogs.size(), 1);
    EXPECT_EQ(platform.fileDialogs.first().suggestedName, "ImportListbox.csv");
    EXPECT_EQ(platform.messages, QStringList({"Table data exported"}));
    QFile file(path + ".csv");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(Globals::EndOfLine());
    // Fields are written as displayed, so 2500 becomes "2,500", and a quote inside a field is
    // doubled. Each line ends with a comma, and the empty last string is what split returns after
    // the final line end.
    EXPECT_EQ(lines, QStringList({
                         R"("Key","Import Template","Import Date/Time","Added",)",
                         QString(R"("%1","B","2020-02-01 00:00:00","1",)").arg(newer),
                         QString(R"("%1","Say ""hi""","2020-01-01 00:00:00","2,500",)").arg(older),
                         "",
                     }));
}

}  // namespace
