/*
 * Checks the list of source keys on the relative page: how rows are shown, when the menu appears
 * and what its copy, toggle and delete items do. The tests store keys through AddKey, load them
 * with Show and act through ChooseOnKey, which selects a row and then runs a menu item on the
 * selection. Results are read from the list, from the database and from platform, which holds
 * clipboard text, messages and questions. Keys have to be stored before Show, as the list displays
 * what was read at that time.
 */
#include <QApplication>
#include <QScrollBar>

#include "common/GroupNames.h"
#include "import/CsvExport.h"
#include "relatives/ui/RelativePageFixture.h"
#include "support/TableRows.h"

namespace {

class RelativeKeysTest : public RelativePageFixture {
  protected:
    qint64 AddKey(qint64 source, const QString& key, const QString& matchName, bool primary) {
        return Add("MatchKeys", {{"RelativeId", relative},
                                 {"MatchSource", source},
                                 {"MatchKey", key},
                                 {"MatchName", matchName},
                                 {"isPrimaryKey", primary ? 1 : 0}});
    }
    void Show() {
        page->RelativeId = -1;
        page->LoadRelativeRecord(relative, -1);
    }
    // Looks for the key as the list displays it, so under the privacy option the disguised text
    // must be passed. The result is -1 if no row shows it.
    int RowOfKey(const QString& key) const { return int(Column(page->SourceList, 2).indexOf(key)); }
    void ChooseOnKey(const QString& key, const QString& item) {
        // Rows are sorted by source and not by the order of insertion, so the row is looked up
        // anew for each action.
        page->SourceList->SetListIndex(RowOfKey(key));
        page->SourceList_ContextualMenuAction(item);
    }
    // Asks the database and not the list, whose bold type is checked separately.
    bool IsPrimary(qint64 keyId) const {
        return Read("SELECT isPrimaryKey FROM MatchKeys WHERE Id = ?", {keyId}).toBool();
    }

    void SetUp() override {
        RelativePageFixture::SetUp();
        relative = Add("Relatives", {{"Relative_Name", "Ann Smith"}});
    }

    qint64 relative = -1;
};

TEST_F(RelativeKeysTest, RowsShowSourceKeyPrimaryFlagMatchNameAndTheSourcesColour) {
    AddKey(2, "B777", "Ann S", true);
    // Source 99 has no short name, so its row sorts first, is drawn in black and keeps the bare
    // number in column 1.
    AddKey(99, "Z1", "Nobody", false);
    AddKey(2, "B778", "Ann Smith", false);
    Show();
    ListBox* list = page->SourceList;
    ASSERT_EQ(list->RowCount(), 3);
    EXPECT_EQ(Column(list), QStringList({"", "FT", "FT"})) << "sorted by the short name";
    const int primary = RowOfKey("B777");
    const int unknown = RowOfKey("Z1");
    EXPECT_TRUE(list->CellBold(primary, 2));
    EXPECT_FALSE(list->CellBold(RowOfKey("B778"), 2));
    EXPECT_EQ(list->CellToolTip(primary, 2), "Ann S");
    // Asks the model as well, since that is where a Qt view gets its tooltips.
    EXPECT_EQ(list->Model().data(list->Model().index(primary, 2), Qt::ToolTipRole), "Ann S");
    EXPECT_EQ(list->RowTextColor(primary), Globals::ColorMe(qint64(2)));
    EXPECT_EQ(list->RowTextColor(unknown), QColor(Qt::black));
    EXPECT_EQ(list->Cell(unknown, 1), "99");
}

TEST_F(RelativeKeysTest, TheMenuNeedsASelectedRowAndAClickOnARow) {
    const QPoint onFirstRow(5, 5);
    Show();
    EXPECT_TRUE(page->SourceList_ConstructContextualMenu(onFirstRow).isEmpty()) << "no keys";
    AddKey(2, "B777", "Ann S", false);
    Show();
    EXPECT_TRUE(page->SourceList_ConstructContextualMenu(onFirstRow).isEmpty()) << "no selection";
    // With a row selected the same point opens the full menu, so the empty menus before came from
    // the missing keys and the missing selection. A selection alone is not enough either: a click
    // below the single row gives nothing.
    page->SourceList->SetListIndex(0);
    EXPECT_EQ(
        page->SourceList_ConstructContextualMenu(onFirstRow),
        QStringList({"Copy Key to Clipboard", "Copy Match Name to Clipboard",
                     "Copy All Keys to Clipboard", "-", "Delete Source Key", "-",
                     "Toggle as Primary Key", "-", "Extract Segment Data for this Relative"}));
    EXPECT_TRUE(page->SourceList_ConstructContextualMenu({5, 140}).isEmpty()) << "below the rows";
}

TEST_F(RelativeKeysTest, CopiesTakeTheTextsAsShownAlsoUnderThePrivacyOption) {
    AddKey(2, "Key Seven", "Ann Smith", false);
    AddKey(1, "Key Eight", "A Smith", false);
    for (const bool privacy : {false, true}) {
        SCOPED_TRACE(privacy);
        App::Options.Privatize = privacy;
        App::UseInitialsLastName = privacy;
        Show();
        // With the privacy option and initials both on, "Key Seven" is listed as "K Seven", and
        // the copy must match the list and not reveal the stored text.
        const QString seven = privacy ? "K Seven" : "Key Seven";
        ChooseOnKey(seven, "Copy Key to Clipboard");
        EXPECT_EQ(platform.clipboardText, seven);
        EXPECT_EQ(window->Status()->text(), "Data copied to Clipboard");
        ChooseOnKey(seven, "Copy Match Name to Clipboard");
        EXPECT_EQ(platform.clipboardText, privacy ? "A Smith" : "Ann Smith");
        // The heading names the stored relative, whatever the page's label shows.
        page->RelativeName->setText("Shown Elsewhere");
        ChooseOnKey(seven, "Copy All Keys to Clipboard");
        const QString heading = privacy ? "A Smith" : "Ann Smith";
        const QStringList lines = platform.clipboardText.split('\n');
        EXPECT_EQ(lines.first(), heading + " keys");
        // The order is read from the list, since only the agreement between list and copy matters
        // here. The empty last item comes from the line end after the final key.
        EXPECT_EQ(
            lines.mid(1),
            QStringList({page->SourceList->Cell(0, 0) + " " + page->SourceList->Cell(0, 2),
                         page->SourceList->Cell(1, 0) + " " + page->SourceList->Cell(1, 2), ""}));
        EXPECT_TRUE(platform.clipboardText.contains("FT " + seven + "\n"));
    }
}

TEST_F(RelativeKeysTest, CopiesNeverStartAFormula) {
    App::db->Execute("UPDATE Relatives SET Relative_Name = '=Ann' WHERE Id = ?", {relative});
    AddKey(2, "=K1", "@Ann", false);
    AddKey(3, "K2", "", false);
    Show();
    ChooseOnKey("=K1", "Copy Key to Clipboard");
    // A text starting with = or @ would be taken as a formula when pasted into a spreadsheet, so
    // it gets a leading apostrophe.
    EXPECT_EQ(platform.clipboardText, "'=K1");
    ChooseOnKey("=K1", "Copy Match Name to Clipboard");
    EXPECT_EQ(platform.clipboardText, "'@Ann");
    ChooseOnKey("=K1", "Copy All Keys to Clipboard");
    const QString eol = Globals::EndOfLine();
    const QString second = page->SourceList->Cell(RowOfKey("K2"), 0) + " K2" + eol;
    // The key is guarded even in the middle of a line, after the source's short name; "K2" needs
    // no guard and stays as it is.
    const QString first = "FT '=K1" + eol;
    // Which key comes first depends on how the short names of the two sources sort, so the test
    // accepts either order.
    const bool firstIsFirst = RowOfKey("=K1") == 0;
    EXPECT_EQ(platform.clipboardText,
              "'=Ann keys" + eol + (firstIsFirst ? first + second : second + first));
}

TEST_F(RelativeKeysTest, TogglingFlipsOneKeyAndTwiceRestoresIt) {
    const qint64 first = AddKey(2, "B1", "", true);
    const qint64 second = AddKey(3, "C1", "", false);
    Show();
    // The flag belongs to the single key: marking C1 does not take it from B1, so a relative may
    // have several primary keys.
    ChooseOnKey("C1", "Toggle as Primary Key");
    EXPECT_TRUE(IsPrimary(second));
    EXPECT_TRUE(IsPrimary(first)) << "the other key keeps its flag";
    EXPECT_TRUE(page->SourceList->CellBold(RowOfKey("C1"), 2));
    ChooseOnKey("C1", "Toggle as Primary Key");
    EXPECT_FALSE(IsPrimary(second));
    EXPECT_FALSE(page->SourceList->CellBold(RowOfKey("C1"), 2));
}

TEST_F(RelativeKeysTest, DeletingAKeyAsksAndKeepsTheRelativeAndItsSegments) {
    const qint64 key = AddKey(2, "B1", "", false);
    AddSegment(relative, profile, 1, 9.0);
    Show();
    // The first answer declines, and the key must still be there; the second, further down,
    // confirms.
    platform.answers.push_back(Platform::Answer::Alternate);
    ChooseOnKey("B1", "Delete Source Key");
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions.first().message, "Delete B1 as a source key for this relative?");
    EXPECT_EQ(TableRows::Count("MatchKeys"), 1);

    platform.answers.push_back(Platform::Answer::Action);
    ChooseOnKey("B1", "Delete Source Key");
    EXPECT_EQ(TableRows::Count("MatchKeys", "Id = ?", {key}), 0);
    EXPECT_EQ(page->SourceList->RowCount(), 0);
    // Only the key goes: the relative and its segment are stored in their own tables and must
    // survive.
    EXPECT_EQ(TableRows::Count("Relatives"), 1);
    EXPECT_EQ(TableRows::Count("Matches"), 1);
}

TEST_F(RelativeKeysTest, ADatabaseErrorIsReportedAndTheListStays) {
    const qint64 key = AddKey(2, "B1", "", false);
    Show();
    // Both the toggle and the delete are refused, and each reports once. The list must still show
    // B1, as the key is still stored.
    TableRows::RefuseWrites("MatchKeys");
    ChooseOnKey("B1", "Toggle as Primary Key");
    platform.answers.push_back(Platform::Answer::Action);
    ChooseOnKey("B1", "Delete Source Key");
    EXPECT_EQ(platform.messages,
              QStringList({" Database Error: refused", " Database Error: refused"}));
    EXPECT_FALSE(IsPrimary(key));
    EXPECT_EQ(Column(page->SourceList, 2), QStringList({"B1"}));

    // A key removed meanwhile: nothing is written and nothing reported.
    App::db->Execute("DROP TRIGGER refuse_MatchKeys_DELETE");
    // The list is not read again, so it still shows B1 and the action below runs on a key that no
    // longer exists. The trigger against deletes had to go first, or this statement would be
    // refused too.
    App::db->Execute("DELETE FROM MatchKeys");
    platform.messages.clear();
    ChooseOnKey("B1", "Toggle as Primary Key");
    EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(RelativeKeysTest, TheRowActedOnComesBackIntoView) {
    // Twelve keys, K00 to K11, are meant to overflow the list. The zero padding makes the order of
    // the texts equal to the order of the numbers.
    for (int key = 0; key < 12; ++key)
        AddKey(2, QString("K%1").arg(key, 2, 10, QChar('0')), "", false);
    window->show();
    Show();
    window->myPagePanel()->SetSelectedPanelIndex(Main::kRelativeDetailPage);
    // The scroll bar has its range only after the window is shown and laid out, so pending events
    // are handled before it is read.
    QApplication::processEvents();
    QScrollBar* scroll = page->SourceList->verticalScrollBar();
    // If the rows all fitted, the scroll checks below would hold without any scrolling.
    ASSERT_GT(scroll->maximum(), 0);
    page->SourceList->SetListIndex(2);
    page->SourceList_ContextualMenuAction("Toggle as Primary Key");
    EXPECT_EQ(scroll->value(), 0);
    // Row 11 is the last of the twelve, so bringing it into view means scrolling to the very end,
    // while row 2 above needed no scrolling.
    page->SourceList->SetListIndex(11);
    page->SourceList_ContextualMenuAction("Toggle as Primary Key");
    EXPECT_EQ(scroll->value(), scroll->maximum());
}

}  // namespace
