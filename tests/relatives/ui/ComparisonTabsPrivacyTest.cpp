/*
 * Loads a relative page with Options.Privatize on and checks both directions of the disguise:
 * names stay out of what the user sees, yet stored names still reach the database. SetUp builds
 * the tree, the relatives and their overlapping segments first, then raises the flag, then loads
 * the page, so the page's texts are made while the flag is up. Two tests gather the texts of a tab
 * and the message boxes through ShownTexts and expect StoredAmong to find nothing in them. The
 * third picks popup rows by their stored text and reads the resulting rows back from Matches and
 * GroupNames.
 */
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>

#include "ancestors/EventSummaries.h"
#include "relatives/ui/RelativePageFixture.h"
#include "ui/CustomRadioButton.h"

namespace {

// Joins two surnames of the tree, but the list of stored names holds full names, so a shown group
// name does not count as a leak.
const QString kGroup = "Kitowner-Brownlee";

// Every text that the widget and the widgets inside it show: labels, fields,
// buttons, popup rows, tooltips, and each header, cell and cell tooltip of
// their item views.
QStringList ShownTexts(QWidget* root) {
    QStringList texts;
    // findChildren searches all depths but leaves out the root, which is why the root is
    // prepended. Hidden widgets are returned too, so a name in a widget that is not visible at the
    // moment also fails a test.
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        texts << widget->toolTip() << widget->windowTitle();
        if (auto* label = qobject_cast<QLabel*>(widget)) texts << label->text();
        if (auto* field = qobject_cast<QLineEdit*>(widget)) texts << field->text();
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) texts << button->text();
        if (auto* area = qobject_cast<QPlainTextEdit*>(widget)) texts << area->toPlainText();
        if (auto* popup = qobject_cast<QComboBox*>(widget)) {
            // The current text is read apart from the rows because in an editable box it need not
            // equal any of them.
            texts << popup->currentText();
            for (int row = 0; row < popup->count(); ++row) texts << popup->itemText(row);
        }
        auto* view = qobject_cast<QAbstractItemView*>(widget);
        if (!view || !view->model()) continue;
        // Publish has to come before the row and column counts are read, since the loops below
        // reach no further than those counts.
        if (auto* list = qobject_cast<ListBox*>(view)) list->Model().Publish();
        const QAbstractItemModel* model = view->model();
        for (int column = 0; column < model->columnCount(); ++column)
            texts << model->headerData(column, Qt::Horizontal).toString();
        // A role without data yields an empty string here, which matches no name, so cells without
        // a tooltip need no check.
        for (int row = 0; row < model->rowCount(); ++row)
            for (int column = 0; column < model->columnCount(); ++column)
                for (const int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole)})
                    texts << model->index(row, column).data(role).toString();
    }
    return texts;
}

// The stored texts among the texts, matched on word boundaries and case-blind.
QStringList StoredAmong(const QStringList& texts, const QStringList& stored) {
    QStringList found;
    for (const QString& name : stored) {
        // Escaping makes a name's punctuation literal. The word boundaries let "Kitowner,
        // Frederick" be found in "Kitowner, Frederick (1)" but keep "Kitowner, Gregor" from
        // matching "Kitowner, Gregory".
        const QRegularExpression word("\\b" + QRegularExpression::escape(name) + "\\b",
                                      QRegularExpression::CaseInsensitiveOption);
        // Each hit carries the name and the whole text, so a failed comparison with the empty list
        // prints where the name appeared. A text holding two stored names gives two entries.
        for (const QString& text : texts)
            if (text.contains(word)) found << name + " in: " + text;
    }
    return found;
}

// Annabel matches both profiles and is ICW with Bartholomew; the current
// profile's tree holds two couples, their summaries in this program's layout
// but for one in the GEDCOM import's, and Annabel's segment names the first
// couple as its MRCAs. Every name and key is stored in a form of its own.
class ComparisonTabsPrivacyTest : public RelativePageFixture {
  protected:
    // The base SetUp goes first because the statements after it use its database, profiles, window
    // and page.
    void SetUp() override {
        RelativePageFixture::SetUp();
        App::db->Execute(
            "UPDATE Profiles SET Name = 'Patricia Kitowner', Profile_Initials = 'PK' "
            "WHERE Id = ?",
            {profile});
        App::db->Execute("UPDATE Profiles SET Name = 'Quentin Otherprofile' WHERE Id = ?",
                         {otherProfile});
        // Made current after the renaming, so that whatever is read at the switch already has the
        // new names.
        window->SetCurrentProfile(profile);
        // The sequence numbers follow the Ahnentafel rule: the father of n is 2n and the mother 2n
        // + 1. Rows 4 and 5 are thus the parents of row 2, and rows 6 and 7 those of row 3.
        Ancestor(1, "Kitowner, Patricia", "", "F", 0, true);
        Ancestor(2, "Kitowner, Frederick", "Kitowner", "M", 1, true);
        Ancestor(3, "Brownlee, Mariana", "Brownlee", "F", 1, true);
        Ancestor(4, "Kitowner, Gregor", "Kitowner", "M", 2, true);
        Ancestor(5, "Ancestorly, Hilda", "Ancestorly", "F", 2, true);
        Ancestor(6, "Brownlee, Ignatius", "Brownlee", "M", 2, false);
        Ancestor(7, "Wilhelmina Oddmaiden", "Oddmaiden", "F", 2, false);
        EventSummaries::UpdateEventSummary(profile);
        // Written after UpdateEventSummary, which could otherwise replace it. Zebulon and Yolanda
        // have no row of their own, so their names can be disguised only from this text, and
        // "Ignatius Brownlee" turns round the order in which row 6 stores him.
        App::db->Execute(
            "UPDATE ProfileAhnentafel SET Event_Summary = 'Wilhelmina Oddmaiden\n- Parents:  "
            "Zebulon Oddmaiden and Yolanda Greatgran\n- Spouse:  Ignatius Brownlee\n' WHERE Seq = "
            "7");
        // Ancestorly is left out on purpose of the count: Hilda shares no listed surname and so is
        // not among the five connections that the family test expects.
        for (const char* surname : {"Kitowner", "Brownlee", "Oddmaiden"}) {
            Add("ProfileSurnames", {{"ProfileId", profile}, {"Surname", surname}});
            Add("Surnames", {{"Surname", surname}, {"Alternate_List", surname}});
        }
        App::LoadMySurnames();
        Add("GroupNames", {{"GroupName", kGroup}});
        ann = Add("Relatives", {{"Relative_Name", "Annabel Smithfield"},
                                {"Surname_List", "Kitowner, Brownlee, Oddmaiden"}});
        bob = Add("Relatives", {{"Relative_Name", "Bartholomew Jonesworth"}});
        for (const qint64 id : {ann, bob})
            Add("RelativeToProfile", {{"RelativeId", id},
                                      {"ProfileId", profile},
                                      {"DNA_Shared", 150.0},
                                      {"Segments", 3}});
        // The second profile match brings the other profile's name within reach of the page, so
        // that it too has to be disguised.
        Add("RelativeToProfile", {{"RelativeId", ann},
                                  {"ProfileId", otherProfile},
                                  {"DNA_Shared", 40.0},
                                  {"Segments", 1}});
        segment = Segment(ann, "Annabel Smithfield");
        Segment(bob, "Bartholomew Jonesworth");
        // The range from 12 to 18 lies within the range from 10 to 20 that both relatives'
        // segments cover on chromosome 1.
        Add("Triangulations", {{"RelativeId1", ann},
                               {"RelativeId2", bob},
                               {"Chr", 1},
                               {"Start_Point", 12.0},
                               {"End_Point", 18.0},
                               {"cMs", 8.0}});
        // Set before the loads below, because texts built earlier would hold the plain names.
        App::Options.Privatize = true;
        App::UseInitialsLastName = false;
        // The group was added after the base SetUp had run, so both group lists are read again
        // before the record that refers to it is loaded.
        page->LoadGroupNames();
        page->AssignMRCAs->LoadGroupNames();
        page->LoadRelativeRecord(ann, segment);
    }
    void TearDown() override {
        // The options outlive the fixture, so the flag is lowered for the tests that follow in the
        // same process.
        App::Options.Privatize = false;
        RelativePageFixture::TearDown();
    }
    void Ancestor(qint64 seq, const QString& name, const QString& surname, const QString& sex,
                  qint64 generation, bool paternal) const {
        // Sequence 1, the profile's own person, gets both sides whatever the argument says, and
        // alone carries the group. Any other row gets exactly one side.
        Add("ProfileAhnentafel", {{"ProfileId", profile},
                                  {"Seq", seq},
                                  {"Name", name},
                                  {"Surname", surname},
                                  {"Sex", sex},
                                  {"Generation", generation},
                                  {"isPaternal", paternal || seq == 1},
                                  {"isMaternal", !paternal || seq == 1},
                                  {"GrpName", seq == 1 ? kGroup : ""}});
    }
    // Returns the Id of the new row. Every segment made here has the same range, side, group and
    // MRCAs, so two relatives' segments overlap fully. The number in brackets is the ancestor's
    // generation: Frederick, of generation 1, becomes "Kitowner, Frederick (1)".
    qint64 Segment(qint64 relative, const QString& name) const {
        return Add("Matches", {{"ProfileId", profile},
                               {"Profile_Name", "Patricia Kitowner"},
                               {"RelativeId", relative},
                               {"Relative_Name", name},
                               {"Chr", 1},
                               {"Start_Point", 10.0},
                               {"End_Point", 20.0},
                               {"cMs", 12.0},
                               {"Side", "B"},
                               {"Grp", kGroup},
                               {"Paternal_MRCA", "Kitowner, Frederick (1)"},
                               {"Maternal_MRCA", "Brownlee, Mariana (1)"}});
    }
    QWidget* Tab(RelativeContainer::Tab tab) const { return page->aPagePanel->widget(tab); }
    // Compares the stored text of a row and not its shown text, which is disguised. A text that no
    // row stands for gives -1, and passing that to setCurrentIndex clears the choice.
    static int RowOf(const CustomPopupMenu* popup, const QString& stored) {
        for (int row = 0; row < popup->count(); ++row)
            if (MRCAContainer::StoredChoice(popup, row) == stored) return row;
        return -1;
    }

    // The names of persons and profiles as stored, also in the form that
    // segments keep of the tree's names.
    const QStringList stored = {
        "Annabel Smithfield",   "Bartholomew Jonesworth", "Patricia Kitowner",
        "Quentin Otherprofile", "Kitowner, Patricia",     "Kitowner, Frederick",
        "Brownlee, Mariana",    "Kitowner, Gregor",       "Ancestorly, Hilda",
        "Brownlee, Ignatius",   "Wilhelmina Oddmaiden",   "Zebulon Oddmaiden",
        "Yolanda Greatgran",    "Ignatius Brownlee",
    };
    qint64 ann = -1, bob = -1, segment = -1;
};

TEST_F(ComparisonTabsPrivacyTest, TheDNAComparisonTabShowsNoStoredNameInAnyDisplayMode) {
    MRCAContainer* dna = page->AssignMRCAs;
    ASSERT_EQ(dna->MatchList->RowCount(), 1);
    // The men are rows 2, 4 and 6 and the women rows 3, 5 and 7. Patricia, row 1, is in neither
    // popup, so three names and the prompt make four.
    ASSERT_EQ(dna->PaternalMRCA->count(), 4) << "the prompt and the three men of the tree";
    ASSERT_EQ(dna->MaternalMRCA->count(), 4) << "the prompt and the three women";
    QStringList shown = ShownTexts(Tab(RelativeContainer::kDNATab));
    // The mutual step starts from the relative picked in the full list.
    const struct {
        qint64 mode;
        bool mutual;
    } modes[] = {{1, false}, {2, false}, {3, false}, {9, false}, {11, false}, {11, true}};
    // The order of the modes matters: the mutual step comes last, so its row 0 is picked from the
    // list that mode 11 has just filled without it.
    for (const auto& mode : modes) {
        dna->MutuallyICW = mode.mutual;
        if (mode.mutual) dna->OverlappingSegmentList->SetListIndex(0);
        dna->ShowRelatives(mode.mode);
        // An empty list would show no name and let the test pass without having checked anything.
        EXPECT_GT(dna->OverlappingSegmentList->RowCount(), 0) << mode.mode;
        // Gathered within the loop because the next mode fills the list anew.
        shown << ShownTexts(Tab(RelativeContainer::kDNATab));
    }
    shown << platform.messages;
    EXPECT_EQ(StoredAmong(shown, stored), QStringList());
}

TEST_F(ComparisonTabsPrivacyTest, TheMRCAChoicesShowTheDisguiseAndStoreTheStoredTexts) {
    MRCAContainer* dna = page->AssignMRCAs;
    EXPECT_EQ(dna->PaternalMRCA->currentIndex(),
              RowOf(dna->PaternalMRCA, "Kitowner, Frederick (1)"))
        << "the stored MRCA is found again behind its disguise";
    EXPECT_EQ(dna->MaternalMRCA->currentIndex(), RowOf(dna->MaternalMRCA, "Brownlee, Mariana (1)"));
    // Rules out both the prompt in row 0 and -1, which the comparison above would accept if
    // neither side had found the ancestor.
    EXPECT_GT(dna->MaternalMRCA->currentIndex(), 0);
    EXPECT_NE(dna->MaternalMRCA->currentText(), "Brownlee, Mariana (1)");
    EXPECT_TRUE(dna->MaternalMRCA->currentText().endsWith(" (1)"));

    // Bulk marking writes the box's choices into the relative's other segments.
    const qint64 other = Segment(ann, "Annabel Smithfield");
    // Segment has already written both MRCAs, so they are blanked; otherwise the check after the
    // bulk marking would hold without any write.
    App::db->Execute("UPDATE Matches SET Paternal_MRCA = '', Maternal_MRCA = '' WHERE Id = ?",
                     {other});
    page->LoadRelativeRecord(ann, segment);
    // The answer is queued before the action, which asks its question and consumes the answer
    // while it runs.
    platform.answers.push_back(Platform::Answer::Action);
    ASSERT_TRUE(dna->MatchList_ContextualMenuAction("Mark Side, MRCA and Group for Profile"));
    EXPECT_EQ(
        Read("SELECT Paternal_MRCA || '|' || Maternal_MRCA FROM Matches WHERE Id = ?", {other}),
        "Kitowner, Frederick (1)|Brownlee, Mariana (1)");

    // Saving writes the chosen ancestors as stored, in the segment and its group.
    dna->PaternalMRCA->setCurrentIndex(RowOf(dna->PaternalMRCA, "Brownlee, Ignatius (2)"));
    dna->MaternalMRCA->setCurrentIndex(RowOf(dna->MaternalMRCA, "Wilhelmina Oddmaiden (2)"));
    dna->btnSaveMatch_MouseUp(0, 0);
    EXPECT_EQ(
        Read("SELECT Paternal_MRCA || '|' || Maternal_MRCA FROM Matches WHERE Id = ?", {segment}),
        "Brownlee, Ignatius (2)|Wilhelmina Oddmaiden (2)");
    // The group keeps the bare name where the segment keeps the generation as well: "Brownlee,
    // Ignatius (2)" in Matches is "Brownlee, Ignatius" in GroupNames.
    EXPECT_EQ(Read("SELECT Paternal_MRCA || '|' || Maternal_MRCA FROM GroupNames WHERE "
                   "GroupName = ?",
                   {kGroup}),
              "Brownlee, Ignatius|Wilhelmina Oddmaiden");
}

TEST_F(ComparisonTabsPrivacyTest, TheFamilyComparisonTabShowsNoStoredNameInItsConnections) {
    QStringList shown;
    int connections = 0;
    for (int surname = 0; surname < page->CommonSurnameList->RowCount(); ++surname) {
        // Choosing a surname refills ConnectionList, so the inner loop counts its rows only after
        // this.
        page->CommonSurnameList->SetListIndex(surname);
        for (int row = 0; row < page->ConnectionList->RowCount(); ++row, ++connections) {
            page->ConnectionList->SetListIndex(row);
            EXPECT_FALSE(page->Summary->toPlainText().isEmpty());
            shown << ShownTexts(Tab(RelativeContainer::kFamilyTab));
            page->ConnectionList_DoubleClick();
        }
    }
    // Kitowner gives Frederick and Gregor, Brownlee gives Mariana and Ignatius, and Oddmaiden
    // gives Wilhelmina. Patricia's row has an empty surname and is not counted.
    EXPECT_EQ(connections, 5) << "the ancestors of the three surnames";
    // One message for each double-click shows that the summaries did reach the message boxes,
    // whose texts are searched next.
    EXPECT_EQ(platform.messages.size(), connections);
    EXPECT_EQ(StoredAmong(shown << platform.messages, stored), QStringList());
}

}  // namespace
