/*
 * Exercises deleting a profile with the page's delete button: the question asked, the rows that
 * go, the rows that must stay, and which profile is current afterwards. Two profiles are given
 * rows in the same tables, so each test can compare the counts for one with those for the other or
 * with those taken before. A deletion needs an answer prepared with AnswerYes before the button is
 * pressed; without one the question counts as declined.
 */
#include <QLabel>

#include "profiles/ProfileRows.h"
#include "profiles/ui/ProfilePageFixture.h"
#include "ui/CustomButton.h"
#include "ui/RectangleShape.h"

namespace {

// Profiles Ann and Bea, each with rows in every table of its own and a
// relative that matches both.
class ProfileDeletionPageTest : public ProfilePageFixture {
protected:
    void SetUp() override {
        ProfilePageFixture::SetUp();
        ann = CreateProfile("Ann");
        // Read before Bea is created, because the page then shows her and RelativeId changes to
        // her person.
        annPerson = page->RelativeId;
        bea = CreateProfile("Bea");
        match = App::db->InsertRow("Relatives", {"Relative_Name"}, {"Match"});
        for (const qint64 profile : {ann, bea}) {
            // Each place has the form Table.Column, and the profile's id is written into that
            // column. Profiles is skipped because CreateProfile has already stored that row.
            for (const QString place : kProfileRows) {
                const QStringList parts = place.split('.');
                if (parts.at(0) != "Profiles")
                    App::db->InsertRow(parts.at(0), {parts.at(1)}, {profile});
            }
            App::db->InsertRow("RelativeToProfile", {"ProfileId", "RelativeId"}, {profile, match});
            // A further history entry beside the one from the loop, which gives the two rows that
            // the first test expects in the list.
            App::db->InsertRow("ImportList", {"ProfileId", "TemplateName"}, {profile, "T"});
        }
        // Makes Ann's own person a match of Bea as well, so deleting Ann must leave that person
        // and this link in place.
        App::db->InsertRow("RelativeToProfile", {"ProfileId", "RelativeId"}, {bea, annPerson});
        window->LoadProfileNames();
        window->SetProfile(ann);
        platform.messages.clear();
    }
    // Counts over the same list of places that SetUp fills, so 0 means that none of them names the
    // profile any more.
    static qint64 RowsOf(qint64 profileId) {
        return TableRows::CountNaming(kProfileRows, profileId);
    }

    qint64 ann = -1;
    qint64 annPerson = -1;
    qint64 bea = -1;
    qint64 match = -1;
};

TEST_F(ProfileDeletionPageTest, DeletingTheCurrentProfileTakesItsRowsAndMovesTheCurrentProfile) {
    ASSERT_EQ(window->CurrentProfile()->Id, ann);
    // Taken before the deletion, to show that Bea loses nothing.
    const qint64 beaRows = RowsOf(bea);
    SelectProfile("Ann");
    ASSERT_EQ(page->ImportListbox->RowCount(), 2);
    AnswerYes();
    page->btnDelete_MouseUp(0, 0);

    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions.first().title, "Delete Profile and DNA Segments");
    EXPECT_EQ(platform.questions.first().message,
              "Do you want to delete the profile and DNA segments for Ann?");
    EXPECT_EQ(platform.questions.first().explanation,
              "Warning:  This may have unintended results so backup before using.");
    EXPECT_EQ(RowsOf(ann), 0);
    EXPECT_EQ(RowsOf(bea), beaRows);
    // Both relatives outlive the profile: the shared match and Ann's own person. Of the links to
    // that person only Bea's is left, and the person keeps its match key.
    EXPECT_EQ(Count("Relatives", "Id IN (?, ?)", {match, annPerson}), 2);
    EXPECT_EQ(Count("RelativeToProfile", "RelativeId = ?", {annPerson}), 1);
    EXPECT_EQ(Count("MatchKeys", "RelativeId = ?", {annPerson}), 1);

    EXPECT_EQ(Column(page->Profile_Listbox), QStringList({"Bea"}));
    EXPECT_EQ(SelectorRows(), QStringList({"Bea"}));
    ASSERT_NE(window->CurrentProfile(), nullptr);
    // Bea becomes the window's current profile, but the page does not load her: its form stays
    // empty and disabled.
    EXPECT_EQ(window->CurrentProfile()->Id, bea);
    EXPECT_EQ(window->myProfile()->currentText(), "Bea");
    EXPECT_EQ(page->ProfileId, -1);
    EXPECT_FALSE(page->ProfileGroupBox->isEnabled());
    EXPECT_FALSE(page->btnDelete->isEnabled());
    EXPECT_EQ(page->ImportListbox->RowCount(), 0);
    EXPECT_EQ(window->Status()->text(), App::CreditLine());
    EXPECT_TRUE(platform.messages.isEmpty());
    EXPECT_EQ(platform.cursors.last(), Platform::Cursor::Pointer);
}

TEST_F(ProfileDeletionPageTest, DeletingAnotherProfileKeepsTheCurrentOne) {
    SelectProfile("Ann");
    // Selecting in the page's list does not change the window's current profile, which is still
    // Ann from SetUp.
    SelectProfile("Bea");
    AnswerYes();
    page->btnDelete_MouseUp(0, 0);
    EXPECT_EQ(RowsOf(bea), 0);
    EXPECT_EQ(window->CurrentProfile()->Id, ann);
    EXPECT_EQ(Column(page->Profile_Listbox), QStringList({"Ann"}));
}

TEST_F(ProfileDeletionPageTest, DeletingTheLastProfileLeavesNoCurrentProfile) {
    // Deleting Ann makes Bea current, and deleting Bea then leaves nobody to take over. The answer
    // is prepared anew for each press.
    for (const char* name : {"Ann", "Bea"}) {
        SelectProfile(name);
        AnswerYes();
        page->btnDelete_MouseUp(0, 0);
    }
    EXPECT_EQ(Count("Profiles"), 0);
    EXPECT_EQ(window->CurrentProfile(), nullptr);
    EXPECT_FALSE(window->myProfile()->isEnabled());
}

TEST_F(ProfileDeletionPageTest, NoAnswerOrNoSelectionDeletesNothing) {
    const qint64 before = RowsOf(ann) + RowsOf(bea);
    // With no row selected the button does not even ask. The single question counted further down
    // therefore comes from the second press.
    page->Profile_Listbox->SetListIndex(-1);
    page->btnDelete_MouseUp(0, 0);
    EXPECT_TRUE(platform.questions.isEmpty());
    SelectProfile("Ann");
    page->btnDelete_MouseUp(0, 0);
    EXPECT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(RowsOf(ann) + RowsOf(bea), before);
    EXPECT_EQ(Column(page->Profile_Listbox), QStringList({"Ann", "Bea"}));
    EXPECT_TRUE(page->btnDelete->isEnabled());
}

TEST_F(ProfileDeletionPageTest, AFailedDeletionKeepsEverythingAndTheCurrentProfile) {
    const qint64 before = RowsOf(ann);
    SelectProfile("Ann");
    // Only writes to Segments are refused, yet the rows in all the listed places must still be
    // there afterwards, so the deletion is all or nothing.
    RefuseWrites("Segments");
    AnswerYes();
    page->btnDelete_MouseUp(0, 0);
    EXPECT_EQ(platform.messages, QStringList({"DeleteProfile Database Error: refused"}));
    EXPECT_EQ(RowsOf(ann), before);
    EXPECT_EQ(window->CurrentProfile()->Id, ann);
    EXPECT_EQ(Column(page->Profile_Listbox), QStringList({"Ann", "Bea"}));
}

}  // namespace
