/*
 * Clicks the merge button of the relative page and checks the question, the stored rows, the lists
 * and the messages that follow. SetUp stores a To and a From relative whose names differ only in
 * case, so loading To by identical names already chooses From. Each click runs to its end before
 * it returns, so a test queues its replies in platform.answers first; with nothing queued the
 * question is answered No. AutoMerge is also called directly, without the button or a question.
 */
#include "RelativePageFixture.h"
#include "common/RecordLookups.h"
#include "relatives/RelativeCriteria.h"
#include "relatives/RelativeMerge.h"
#include "ui/CustomRadioButton.h"

namespace {

class MergeButtonTest : public RelativePageFixture {
  protected:
    void SetUp() override {
        RelativePageFixture::SetUp();
        merge = page->MergeRelatives;
        page->aPagePanel->setEnabled(true);
        to = Relative("Ann Lee", "a@x.org");
        from = Relative("ann lee", "b@x.org");
        other = Relative("Bob Ray", "");
        // The cells stay empty because only the tag, the relative's Id, matters: it shows later
        // which row a merge took out of the page list.
        for (const qint64 id : {to, from, other})
            page->RelativeList->SetRowTag(page->RelativeList->AddRow({"", ""}), id);
        AddSegment(to, profile, 1, 10.0);  // 10 to 20 Mb
        // To's segment is on Chr 1 and this one on Chr 2, so the two cannot overlap. Same Person
        // moves it to To, while Other deletes it with From.
        Add("Matches", {{"ProfileId", profile},
                        {"RelativeId", from},
                        {"Chr", 2},
                        {"Start_Point", 30.3},
                        {"End_Point", 40.7},
                        {"cMs", 8.2}});
        merge->LoadToRelative(to, RelativeCriteria::kIdenticalNames, -1);
    }

    static qint64 Relative(const QString& name, const QString& email) {
        return Add("Relatives", {{"Relative_Name", name}, {"Contact_Email", email}});
    }
    // The condition is joined into the SQL text and only its values are bound, so "1" with an
    // empty list counts the whole table.
    static qint64 Count(const QString& where, const QVariantList& values) {
        return Read("SELECT count(*) FROM Matches WHERE " + where, values).toLongLong();
    }
    // Tags come in row order, so a comparison checks the order of the list as well as its members.
    static QVector<qint64> Tags(const ListBox* list) {
        QVector<qint64> tags;
        for (int row = 0; row < list->RowCount(); ++row)
            tags.append(list->RowTag(row).toLongLong());
        return tags;
    }

    MergeContainer* merge = nullptr;
    qint64 to = -1;
    qint64 from = -1;
    qint64 other = -1;
};

TEST_F(MergeButtonTest, MergeAsksThenFoldsFromIntoToAndShowsToAgain) {
    ASSERT_EQ(merge->MergeFrom, from);
    merge->btnMergeRelatives->MouseUp(0, 0);  // answered No
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions.at(0).title, "Merge Relatives?");
    EXPECT_EQ(platform.questions.at(0).message, "Merge ann lee into Ann Lee?");
    EXPECT_TRUE(Globals::ToRelative(from).has_value());

    // Action is the reply that confirms. The first click left From stored, so this second one
    // still has both relatives to merge.
    platform.answers = {Platform::Answer::Action};
    merge->btnMergeRelatives->MouseUp(0, 0);
    EXPECT_FALSE(Globals::ToRelative(from).has_value());
    // The addresses are joined with a semicolon, To's first.
    EXPECT_EQ(StoredText(to, "Contact_Email"), "a@x.org;b@x.org");
    EXPECT_EQ(Count("RelativeId = ?", {to}), 2);  // Same Person: the other segment moved
    // Only From's row goes; To and the uninvolved Bob Ray keep their places.
    EXPECT_EQ(Tags(page->RelativeList), QVector<qint64>({to, other}));
    EXPECT_FALSE(Tags(merge->MergeFromList).contains(from));
    EXPECT_EQ(page->RelativeId, to);
    EXPECT_EQ(merge->MergeTo, to);
    EXPECT_EQ(merge->FieldListBox->RowCount(), 15);
    EXPECT_EQ(platform.messages, QStringList({"Merged ann lee into Ann Lee"}));
    EXPECT_EQ(
        platform.explanations,
        QStringList({"Ann Lee now has 2 DNA segments, 0 keys and 0 triangulations and ICWs"}));
    EXPECT_TRUE(merge->isEnabled());
}

TEST_F(MergeButtonTest, OtherModeLeavesFromsOwnSegmentsToGoWithIt) {
    // Same Person, Other, Other with more of From.
    const QString explained[] = {
        "The From relative is deleted after the merge. This cannot be undone.",
        "The From relative is deleted after the merge, with 1 DNA segment that overlaps none of "
        "To. This cannot be undone.",
        "The From relative is deleted after the merge, with 1 DNA segment that overlaps none of "
        "To, 1 triangulation, 2 ICWs, 1 link and 1 profile row. This cannot be undone.",
    };
    merge->btnMergeRelatives->MouseUp(0, 0);  // Same Person: No
    EXPECT_EQ(platform.questions.last().explanation, explained[0]);
    merge->btnOther->click();
    merge->btnMergeRelatives->MouseUp(0, 0);  // No
    EXPECT_EQ(platform.questions.last().explanation, explained[1]);
    // From is on either side of these rows, and both sides count. The row with Chr 3 is the 1
    // triangulation of the third text, the two with Chr 0 are its 2 ICWs.
    Add("Triangulations", {{"RelativeId1", from}, {"RelativeId2", other}, {"Chr", 3}});
    Add("Triangulations", {{"RelativeId1", other}, {"RelativeId2", from}, {"Chr", 0}});
    Add("Triangulations", {{"RelativeId1", from}, {"RelativeId2", to}, {"Chr", 0}});
    Add("RelativeLinks", {{"RelativeId", from}, {"Data_Source", 2}, {"Type_URL", "Tree"}});
    Add("RelativeToProfile", {{"RelativeId", from}, {"ProfileId", profile}});
    merge->btnMergeRelatives->MouseUp(0, 0);  // No
    EXPECT_EQ(platform.questions.last().explanation, explained[2]);
    EXPECT_TRUE(Globals::ToRelative(from).has_value());
    platform.answers = {Platform::Answer::Action};
    merge->btnMergeRelatives->MouseUp(0, 0);
    EXPECT_FALSE(Globals::ToRelative(from).has_value());
    // To keeps its own segment alone. The count over the whole table is 1 too, so From's segment
    // was deleted and not left behind without an owner.
    EXPECT_EQ(Count("RelativeId = ?", {to}), 1);
    EXPECT_EQ(Count("1", {}), 1);
}

TEST_F(MergeButtonTest, AFailedMergeKeepsBothRelativesWithOneMessage) {
    // The trigger aborts each UPDATE of Matches with the text "refused", so the merge fails when
    // it moves From's segment to To.
    App::db->Execute(
        "CREATE TEMP TRIGGER refuse BEFORE UPDATE ON main.Matches BEGIN SELECT RAISE(ABORT, "
        "'refused'); END");
    platform.answers = {Platform::Answer::Action};
    merge->btnMergeRelatives->MouseUp(0, 0);
    EXPECT_EQ(platform.messages, QStringList({"Relative Merge Database Error: refused"}));
    EXPECT_TRUE(Globals::ToRelative(from).has_value());
    EXPECT_EQ(StoredText(to, "Contact_Email"), "a@x.org");
    EXPECT_EQ(Tags(page->RelativeList), QVector<qint64>({to, from, other}));
    EXPECT_EQ(merge->MergeFrom, from);
    EXPECT_TRUE(merge->isEnabled());
}

TEST_F(MergeButtonTest, NothingIsAskedWithoutTwoRelatives) {
    merge->LoadToRelative(to, RelativeCriteria::kIdenticalEmails, -1);  // no candidate
    merge->btnMergeRelatives->MouseUp(0, 0);
    merge->ResetMergeForm();
    merge->btnMergeRelatives->MouseUp(0, 0);
    EXPECT_TRUE(platform.questions.isEmpty());
    EXPECT_TRUE(Globals::ToRelative(from).has_value());
}

TEST_F(MergeButtonTest, AutoMergeIsSamePersonWhateverTheRadioSays) {
    merge->btnOther->click();
    ASSERT_TRUE(RelativeMerge::AutoMerge(Globals::ToRelative(from), Globals::ToRelative(to)));
    // Two segments mean that From's was moved. Under Other, which the radio button shows, the
    // count would be 1.
    EXPECT_EQ(Count("RelativeId = ?", {to}), 2);
    EXPECT_TRUE(platform.questions.isEmpty());
}

}  // namespace
