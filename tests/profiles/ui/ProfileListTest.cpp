/*
 * Exercises the list of profiles and the form beside it: adding and saving profiles, moving them
 * in the list, and finding or making the relative that belongs to each. The page's list has its
 * own selection, which loads the form but leaves the window's current profile alone; a double
 * click joins the two, and showing the page returns to the current profile unless typed text is
 * waiting. The stored order decides the rows both here and in the window's selector, so moves are
 * checked in both. Further tests cover the privacy option, which disguises names on screen but
 * never in the database, and the question asked before typed text is given up.
 */
#include <QLabel>

#include "common/SourceLookups.h"
#include "import/ImportThread.h"
#include "profiles/ui/ProfilePageFixture.h"
#include "support/WordMatch.h"
#include "ui/CustomButton.h"
#include "ui/RectangleShape.h"
#include "ui/TypedTexts.h"

namespace {

class ProfileListTest : public ProfilePageFixture {
protected:
    // Rows come in the order of their Ids, which is the order of creation and not that of the
    // list. A missing order is returned as -1, to tell it from the valid order 0.
    QVector<qint64> StoredOrder() {
        QVector<qint64> order;
        RowSet rows = App::db->Query("SELECT Profile_Order FROM Profiles ORDER BY Id");
        for (; !rows.AfterLastRow(); rows.MoveToNextRow())
            order.append(rows.Value(0).isNull() ? -1 : rows.Integer("Profile_Order"));
        return order;
    }
    // Returns what the page's action returns, which is false when the entry was refused.
    bool Act(const QString& entry) { return page->Profile_Listbox_ContextualMenuAction(entry); }
};

TEST_F(ProfileListTest, ANewProfileIsStoredWithARelativeOfItsOwnAndShownForEditing) {
    const qint64 ann = CreateProfile("Ann", "AN");
    RowSet row = App::db->Query("SELECT * FROM Profiles WHERE Id = ?", {ann});
    ASSERT_FALSE(row.AfterLastRow());
    EXPECT_EQ(row.Text("Name"), "Ann");
    EXPECT_EQ(row.Text("Profile_Initials"), "AN");
    EXPECT_EQ(row.Text("Comments"), "");
    // A new profile has no order until some profile is moved, which renumbers them all.
    EXPECT_TRUE(row.Value("Profile_Order").isNull());
    const qint64 relative = page->RelativeId;
    EXPECT_EQ(row.Integer("RelativeId"), relative) << "the selector's rebuild keeps the person";
    EXPECT_EQ(Count("Relatives"), 1);
    EXPECT_EQ(Read("SELECT Relative_Name FROM Relatives WHERE Id = ?", {relative}), "Ann");
    // The person also gets the profile's name as a match key, under source 0.
    EXPECT_EQ(
        Count("MatchKeys", "RelativeId = ? AND MatchKey = 'Ann' AND MatchSource = 0", {relative}),
        1);
    // The person is linked through Profiles.RelativeId only and is not a match of its own profile.
    EXPECT_EQ(Count("RelativeToProfile"), 0);
    // Adding a profile shows no message, unlike updating one.
    EXPECT_TRUE(platform.messages.isEmpty());
    EXPECT_EQ(Column(page->Profile_Listbox), QStringList({"Ann"}));
    EXPECT_EQ(page->Profile_Listbox->ListIndex(), 0);
    EXPECT_EQ(page->lblProfile->text(), "Edit Profile");
    EXPECT_TRUE(page->ProfileGroupBox->isEnabled());
    EXPECT_TRUE(page->SourceList->isEnabled());
    EXPECT_EQ(SelectorRows(), QStringList({"Ann"}));
    ASSERT_NE(window->CurrentProfile(), nullptr);
    EXPECT_EQ(window->CurrentProfile()->Id, ann);
}

TEST_F(ProfileListTest, SavingALoadedProfileUpdatesItsRowAndConfirms) {
    const qint64 bea = CreateProfile("Bea", "B", "first");
    // Leaves the form on Cid, so Bea has to be loaded from the database before she is edited.
    CreateProfile("Cid");
    SelectProfile("Bea");
    EXPECT_EQ(page->ProfileName->text(), "Bea");
    EXPECT_EQ(page->pComments->toPlainText(), "first");
    page->ProfileName->setText("Beatrice");
    page->pComments->setPlainText("line 1\nline 2");
    page->btnSave_MouseUp(0, 0);
    EXPECT_EQ(platform.messages, QStringList({"Profile updated"}));
    EXPECT_EQ(Read("SELECT Name FROM Profiles WHERE Id = ?", {bea}), "Beatrice");
    EXPECT_EQ(Read("SELECT Comments FROM Profiles WHERE Id = ?", {bea}), "line 1\nline 2");
    EXPECT_EQ(Count("Profiles"), 2);
    EXPECT_EQ(Column(page->Profile_Listbox), QStringList({"Beatrice", "Cid"}));
    // The list is rebuilt with the new name, but the form stays on the same profile.
    EXPECT_EQ(page->ProfileId, bea);
    EXPECT_EQ(SelectorRows(), QStringList({"Beatrice", "Cid"}));
}

TEST_F(ProfileListTest, SaveRefusesAnEmptyNameFirstThenAnEmptyShortName) {
    page->btnAdd_MouseUp(0, 0);
    EXPECT_EQ(page->lblProfile->text(), "Add Profile");
    EXPECT_FALSE(page->SourceList->isEnabled());
    EXPECT_FALSE(page->ProfileKey->isEnabled());
    // Both fields are empty here, but only the name is reported: the checks run in order and stop
    // at the first failure.
    page->btnSave_MouseUp(0, 0);
    // Three blanks pass the check of the name, so this time the nickname is refused.
    page->ProfileName->setText("   ");
    page->btnSave_MouseUp(0, 0);
    EXPECT_EQ(platform.messages,
              QStringList({"Profile Name is blank", "Profile nickname is blank"}));
    EXPECT_EQ(Count("Profiles"), 0);
    // Blanks are a name.
    page->Initials->setText("B");
    page->btnSave_MouseUp(0, 0);
    EXPECT_EQ(Read("SELECT Name FROM Profiles"), "   ");
}

TEST_F(ProfileListTest, TheSaveButtonFollowsTheName) {
    page->btnAdd_MouseUp(0, 0);
    EXPECT_FALSE(page->btnSave->isEnabled());
    // Setting the text is enough to enable the button. The initials are still empty and are only
    // checked on saving.
    page->ProfileName->setText("A");
    EXPECT_TRUE(page->btnSave->isEnabled());
    page->ProfileName->clear();
    EXPECT_FALSE(page->btnSave->isEnabled());
}

TEST_F(ProfileListTest, ProfilesOfTheSameNameNeverShareARelative) {
    CreateProfile("Ann");
    CreateProfile("Ann");
    // Each load finds each profile's own relative again, in either order.
    QVector<qint64> relatives(2, -1);
    // The rows are visited as 0, 1, then 1, 0, then 0, 1, each time after a fresh load. The second
    // round would show whether the person found depends on which profile is opened first.
    for (const int first : {0, 1, 0}) {
        window->LoadProfileNames();
        page->OnPageChange();
        for (const int row : {first, 1 - first}) {
            page->Profile_Listbox->SetListIndex(row);
            ASSERT_NE(page->RelativeId, -1);
            // The first visit records the person of the row, and later visits must find the same
            // one.
            if (relatives[row] == -1) relatives[row] = page->RelativeId;
            EXPECT_EQ(page->RelativeId, relatives[row]) << "row " << row;
        }
    }
    EXPECT_NE(relatives[0], relatives[1]);
    // Still two, so the repeated loads found the existing persons and made no new ones.
    EXPECT_EQ(Count("Relatives"), 2);
}

TEST_F(ProfileListTest, AProfileWithoutRelativeFindsItThroughItsFirstKnownListedKey) {
    const qint64 profile = StoreProfile("Dee");
    const qint64 other = StoreProfile("Eve");
    const qint64 ofOther = App::db->InsertRow("Relatives", {"Relative_Name"}, {"Eve"});
    const qint64 holder = App::db->InsertRow("Relatives", {"Relative_Name"}, {"Kit 42"});
    // Links Eve to her person, which is what makes the key of-eve another profile's.
    App::db->Execute("UPDATE Profiles SET RelativeId = ? WHERE Id = ?", {ofOther, other});
    // The keys are tried in this order. A relative of -1 means that no MatchKeys row is made, so
    // the key is listed for the profile but known to nobody. G42 is the first that leads to a
    // usable person, the holder.
    const struct {
        const char* source;
        const char* key;
        qint64 relative;
    } keys[] = {{"FTDNA", "unknown", -1},
                {"Combined", "combined", holder},  // code 0: never looked up
                {"23andMe", "of-eve", ofOther},    // another profile's person: passed over
                {"GedMatch", "G42", holder}};
    for (const auto& key : keys) {
        App::db->InsertRow("ProfileKeys", {"ProfileId", "ProfileKey", "SourceName"},
                           {profile, key.key, key.source});
        if (key.relative == -1) continue;
        App::db->InsertRow("MatchKeys", {"MatchSource", "MatchKey", "RelativeId"},
                           {Globals::ToMatchSourceCode(key.source), key.key, key.relative});
    }
    const qint64 relatives = Count("Relatives");
    page->LoadProfileList();
    SelectProfile("Dee");
    EXPECT_TRUE(Read("SELECT RelativeId FROM Profiles WHERE Id = ?", {profile}).isNull())
        << "loading the profile writes nothing";
    // Saving writes the link to the person found. The count of relatives stays the same, so none
    // was created in its place.
    page->btnSave_MouseUp(0, 0);
    EXPECT_EQ(page->RelativeId, holder);
    EXPECT_EQ(Read("SELECT RelativeId FROM Profiles WHERE Id = ?", {profile}), holder);
    EXPECT_EQ(Count("Relatives"), relatives);
    EXPECT_EQ(platform.messages, QStringList({"Profile updated"}));
}

TEST_F(ProfileListTest, MovesRenumberEveryProfileInListOrder) {
    // Y starts in the middle of X, Y, Z, so each move has an effect. Moving it down gives X, Z, Y,
    // stored as 0, 1 and 2.
    const struct {
        const char* entry;
        QStringList expected;
    } moves[] = {
        {"Move Profile Down", {"X", "Z", "Y"}},
        {"Move Profile to Top", {"Y", "X", "Z"}},
        {"Move Profile to Bottom", {"X", "Z", "Y"}},
        {"Move Profile Up", {"Y", "X", "Z"}},
    };
    for (const auto& move : moves) {
        App::db->Execute("DELETE FROM Profiles");
        // All three start with the same order 5. Exchanging the numbers of two neighbours would
        // change nothing here, so the move has to renumber the whole list.
        for (const char* name : {"X", "Y", "Z"}) StoreProfile(name, 5);
        page->LoadProfileList();
        SelectProfile("Y");
        EXPECT_TRUE(Act(move.entry)) << move.entry;
        EXPECT_EQ(Column(page->Profile_Listbox), move.expected) << move.entry;
        // No row is selected after a move, so a further move needs a new selection.
        EXPECT_EQ(page->Profile_Listbox->ListIndex(), -1) << move.entry;
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(
                Read("SELECT Profile_Order FROM Profiles WHERE Name = ?", {move.expected.at(row)}),
                row)
                << move.entry;
        }
        EXPECT_EQ(SelectorRows(), move.expected) << move.entry;
    }
}

TEST_F(ProfileListTest, MovesAtTheEndsKeepTheOrderButNumberEveryProfile) {
    StoreProfile("X", 7);
    StoreProfile("Y", 7);
    page->LoadProfileList();
    for (const auto& [row, entry] : {std::pair{0, "Move Profile Up"},
                                     {0, "Move Profile to Top"},
                                     {1, "Move Profile Down"},
                                     {1, "Move Profile to Bottom"}}) {
        // Set back before each pass, because the one before has already numbered the profiles 0
        // and 1.
        App::db->Execute("UPDATE Profiles SET Profile_Order = 7");
        page->Profile_Listbox->SetListIndex(row);
        Act(entry);
        EXPECT_EQ(Column(page->Profile_Listbox), QStringList({"X", "Y"})) << entry;
        EXPECT_EQ(StoredOrder(), QVector<qint64>({0, 1})) << entry;
    }
}

TEST_F(ProfileListTest, AProfileNeverMovedIsListedFirst) {
    StoreProfile("X");
    StoreProfile("Y");
    page->LoadProfileList();
    SelectProfile("X");
    // Gives X and Y the orders 1 and 0. New is created without an order, and SQLite sorts NULL
    // before numbers, so it comes first.
    Act("Move Profile Down");
    EXPECT_EQ(StoredOrder(), QVector<qint64>({1, 0}));
    CreateProfile("New");
    EXPECT_EQ(Column(page->Profile_Listbox), QStringList({"New", "Y", "X"}));
    EXPECT_EQ(SelectorRows(), QStringList({"New", "Y", "X"}));
}

TEST_F(ProfileListTest, AFailedRenumberingChangesNoOrder) {
    // Listed as Y, X, so moving X to the top would be a real change.
    StoreProfile("X", 1);
    StoreProfile("Y", 0);
    page->LoadProfileList();
    SelectProfile("X");
    // Comes after the profiles are stored, as those inserts would be refused as well.
    RefuseWrites("Profiles");
    Act("Move Profile to Top");
    EXPECT_EQ(StoredOrder(), QVector<qint64>({1, 0}));
    EXPECT_EQ(platform.messages, QStringList({"Profiles Database Error: refused"}));
}

TEST_F(ProfileListTest, TheMenuNeedsASelectedRowAndARowUnderThePointer) {
    StoreProfile("X");
    StoreProfile("Y");
    page->LoadProfileList();
    ListBox* list = page->Profile_Listbox;
    EXPECT_TRUE(page->Profile_Listbox_ConstructContextualMenu(RowPoint(list, 0)).isEmpty());
    EXPECT_FALSE(Act("Move Profile Up"));
    list->SetListIndex(0);
    EXPECT_TRUE(page->Profile_Listbox_ConstructContextualMenu(BelowRows(list)).isEmpty());
    // Row 0 is selected while the pointer is over row 1: the menu needs both a selection and a row
    // under the pointer, but they need not be the same row.
    EXPECT_EQ(page->Profile_Listbox_ConstructContextualMenu(RowPoint(list, 1)),
              QStringList({"Move Profile to Top", "Move Profile Up", "-", "Move Profile Down",
                           "Move Profile to Bottom", "-", "Open Research Profile"}));
}

TEST_F(ProfileListTest, TheResearchProfileIsRefusedWithoutCurrentProfileAndDuringAnImport) {
    StoreProfile("X");
    page->LoadProfileList();
    page->Profile_Listbox->SetListIndex(0);
    // A row is selected in the page's list, but that does not count as a current profile.
    window->ClearCurrentProfile();
    EXPECT_FALSE(Act("Open Research Profile"));
    // Makes a profile current again, so the second refusal can only come from the import state.
    window->LoadProfileNames();
    // The state is set by hand, no import runs. It is shared by the whole program and is therefore
    // put back below.
    App::ImportState = App::ImportThreadState::Running;
    EXPECT_FALSE(Act("Open Research Profile"));
    App::ImportState = App::ImportThreadState::NotRunning;
    EXPECT_EQ(platform.messages,
              QStringList({"Add Profile first",
                           "An import is already running, try again when it finishes"}));
}

TEST_F(ProfileListTest, ADoubleClickMakesTheProfileCurrentAndLeavesTheForm) {
    StoreProfile("X");
    const qint64 y = StoreProfile("Y");
    window->LoadProfileNames();
    page->LoadProfileList();
    SelectProfile("Y");
    // A marker for the form: loading the profile again would replace it with the stored name.
    page->ProfileName->setText("typed");
    page->Profile_Listbox_DoubleClick();
    EXPECT_EQ(window->CurrentProfile()->Id, y);
    EXPECT_EQ(window->myProfile()->currentText(), "Y");
    EXPECT_EQ(page->ProfileName->text(), "typed");
}

TEST_F(ProfileListTest, ShowingThePageReloadsTheCurrentProfilesStoredForm) {
    const qint64 ann = CreateProfile("Ann");
    // Ann has no order and so stands before Bea with her 2.
    StoreProfile("Bea", 2);
    ASSERT_EQ(window->CurrentProfile()->Id, ann);
    page->LoadProfileList();
    // Puts the form on Bea while Ann stays current. Nothing is typed, so showing the page is free
    // to go back to Ann.
    SelectProfile("Bea");
    page->OnPageChange();
    EXPECT_EQ(Column(page->Profile_Listbox), QStringList({"Ann", "Bea"}));
    EXPECT_EQ(page->Profile_Listbox->ListIndex(), 0);
    EXPECT_EQ(page->ProfileId, ann);
    EXPECT_EQ(page->ProfileName->text(), "Ann");
    EXPECT_TRUE(page->ProfileGroupBox->isEnabled());
    EXPECT_EQ(page->SourceList->currentIndex(), 0);
}

// Text typed into any field of the form outlives the page being shown again,
// also after another profile was made current meanwhile: the form keeps its
// profile and the text, which still counts as unsaved when another profile is
// chosen in the page's list.
TEST_F(ProfileListTest, ShowingThePageAgainKeepsTypedText) {
    const qint64 ann = CreateProfile("Ann", "AA");
    const qint64 bea = CreateProfile("Bea", "BB");
    // The fields are found by searching the group box, so a field added to the form later is
    // covered without changing this test.
    const int typedCount = int(TypedTexts::Find(page->ProfileGroupBox).size());
    for (int typed = 0; typed < typedCount; ++typed) {
        SelectProfile("Ann");
        QWidget* widget = TypedTexts::Find(page->ProfileGroupBox).at(typed);
        SCOPED_TRACE(TypedTexts::Name(widget).toStdString());
        TypedTexts::Type(widget, "7");
        const QString typedText = TypedTexts::Text(widget);
        // Another profile was made current while the page was away.
        window->SetProfile(bea);
        page->OnPageChange();
        EXPECT_EQ(page->ProfileId, ann);
        EXPECT_EQ(TypedTexts::Text(widget), typedText);
        EXPECT_EQ(page->Profile_Listbox->Cell(page->Profile_Listbox->ListIndex(), 0), "Ann");
        platform.questions.clear();
        // Agrees to give up the text. The form then moves on to Bea, and the next field starts
        // from a freshly loaded Ann.
        platform.answers = {Platform::Answer::Action};
        SelectProfile("Bea");
        // One question shows that the text still counted as unsaved after the page was shown
        // again.
        EXPECT_EQ(platform.questions.size(), 1);
    }
}

TEST_F(ProfileListTest, WithoutADatabaseTheListKeepsItsRows) {
    CreateProfile("Ann");
    // The load must return without touching the rows. The connection is marked as present again
    // before the check.
    App::isConnected = false;
    page->LoadProfileList();
    App::isConnected = true;
    EXPECT_EQ(Column(page->Profile_Listbox), QStringList({"Ann"}));
}

TEST_F(ProfileListTest, TheListShowsPrivacyNames) {
    StoreProfile("John Paul Smith");
    App::Options.Privatize = true;
    App::UseInitialsLastName = true;
    page->LoadProfileList();
    // The rows keep the text made while loading, so the options can be reset before the
    // comparison. John Paul Smith has become J P Smith: initials for all but the last name.
    App::Options.Privatize = false;
    App::UseInitialsLastName = false;
    EXPECT_EQ(Column(page->Profile_Listbox), QStringList({"J P Smith"}));
}

// Under the privacy option the form shows a loaded profile's name disguised and
// read-only, and neither the load nor a save stores the disguise.
TEST_F(ProfileListTest, ThePrivateFormShowsADisguiseAndSavesTheStoredName) {
    App::Options.Privatize = true;
    // One pass for each kind of disguise, with a profile of its own in each.
    for (const bool initials : {false, true}) {
        SCOPED_TRACE(initials ? "initials" : "scrambled");
        App::UseInitialsLastName = initials;
        const qint64 id = StoreProfile(initials ? "Mariana Brownlee" : "Patricia Kitowner");
        const QString stored = Read("SELECT Name FROM Profiles WHERE Id = ?", {id}).toString();
        page->LoadProfileList();
        // Clears the selection first, so that choosing the row below is a change and loads the
        // form.
        page->Profile_Listbox->SetListIndex(-1);
        // The row is found by the id in its tag, because the list shows disguised names and a
        // search for the stored one would fail.
        for (int row = 0; row < page->Profile_Listbox->RowCount(); ++row)
            if (page->Profile_Listbox->RowTag(row).toLongLong() == id)
                page->Profile_Listbox->SetListIndex(row);
        ASSERT_EQ(page->ProfileId, id);
        // section(' ', 0, 0) is the part before the first blank, such as Mariana. That word must
        // not appear in the field.
        EXPECT_FALSE(ContainsWord(page->ProfileName->text(), stored.section(' ', 0, 0)))
            << page->ProfileName->text().toStdString();
        EXPECT_NE(page->ProfileName->text(), stored);
        EXPECT_TRUE(page->ProfileName->isReadOnly());

        // Changes a field other than the name, to show that the save writes the comments and
        // leaves the stored name as it is.
        page->pComments->setPlainText("checked");
        page->btnSave_MouseUp(0, 0);
        EXPECT_EQ(Read("SELECT Name FROM Profiles WHERE Id = ?", {id}), stored);
        EXPECT_EQ(Read("SELECT Comments FROM Profiles WHERE Id = ?", {id}), "checked");
        // Follows the link from the profile to its person, who must carry the real name as well
        // and not the text in the field.
        EXPECT_EQ(Read("SELECT r.Relative_Name FROM Profiles p JOIN Relatives r ON "
                       "r.Id = p.RelativeId WHERE p.Id = ?",
                       {id}),
                  stored)
            << "the person that the load made for the profile";

        page->btnAdd_MouseUp(0, 0);
        EXPECT_FALSE(page->ProfileName->isReadOnly()) << "a new profile's name is typed";
    }
    // The option is still on, but a name typed for a new profile is stored as typed.
    const qint64 typed = CreateProfile("Gregor Ancestorly", "GA");
    EXPECT_EQ(Read("SELECT Name FROM Profiles WHERE Id = ?", {typed}), "Gregor Ancestorly");
    App::Options.Privatize = false;
    App::UseInitialsLastName = false;
}

TEST_F(ProfileListTest, AProfileDeletedBehindThePageIsNotFound) {
    const qint64 x = StoreProfile("X");
    page->LoadProfileList();
    // Removes the row without telling the page, so the list still offers it.
    App::db->Execute("DELETE FROM Profiles WHERE Id = ?", {x});
    page->Profile_Listbox->SetListIndex(0);
    EXPECT_EQ(platform.messages, QStringList({"Profile not found"}));
    // The page keeps the id of the chosen row even though loading it failed.
    EXPECT_EQ(page->ProfileId, x);
}

// Choosing another profile in the page's list, or Add, leaves the form: each
// asks about text typed into any of the form's fields, and a No keeps the
// profile and the text.
TEST_F(ProfileListTest, ChoosingAnotherProfileAsksAboutTypedTextAndANoKeepsIt) {
    const qint64 ann = CreateProfile("Ann", "AA", "stored comment");
    const qint64 bea = CreateProfile("Bea", "BB");
    enum class Way { OtherProfile, Add };
    // Brings the form to Ann before each case, whatever the one before left on the page.
    const auto open = [&] {
        page->OnPageChange();
        SelectProfile("Ann");
    };
    open();
    const int typedCount = int(TypedTexts::Find(page->ProfileGroupBox).size());
    ASSERT_EQ(typedCount, 4) << "name, initials, comments and key";
    // Two ways of leaving, five typing cases from -1 to 3 and two answers make 20 passes. No comes
    // before yes for each field, so text kept by the first answer is given up in the next pass.
    for (const Way way : {Way::OtherProfile, Way::Add})
        for (int typed = -1; typed < typedCount; ++typed)  // -1: nothing typed
            for (const Platform::Answer answer :
                 {Platform::Answer::Alternate, Platform::Answer::Action}) {
                open();
                ASSERT_EQ(page->ProfileId, ann);
                const TypedTexts::TypedCase typedCase =
                    TypedTexts::TypeInto(TypedTexts::Find(page->ProfileGroupBox), typed, int(way));
                SCOPED_TRACE(typedCase.name);
                QWidget* const widget = typedCase.widget;
                const QString& typedText = typedCase.text;
                platform.questions.clear();
                // Replaces the whole list, so an answer left over from a pass without a question
                // cannot reach this one.
                platform.answers = {answer};
                way == Way::OtherProfile ? SelectProfile("Bea") : page->btnAdd_MouseUp(0, 0);
                // widget is null when nothing was typed, and then the form is left without a
                // question.
                ASSERT_EQ(platform.questions.size(), widget ? 1 : 0);
                // Both are needed: with nothing typed, even a prepared No is never asked for and
                // the form moves on. Otherwise ProfileId becomes Bea's id, or -1 after Add.
                const bool kept = widget && answer == Platform::Answer::Alternate;
                EXPECT_EQ(page->ProfileId, kept ? ann : way == Way::Add ? -1 : bea);
                if (kept) {
                    EXPECT_EQ(TypedTexts::Text(widget), typedText);
                    // After a No the selection in the list has to go back to Ann, to match the
                    // form.
                    EXPECT_EQ(page->Profile_Listbox->Cell(page->Profile_Listbox->ListIndex(), 0),
                              "Ann");
                }
            }
    // No pass saved, so neither answer may have written the typed comment to the database.
    EXPECT_EQ(Read("SELECT Comments FROM Profiles WHERE Id = ?", {ann}).toString(),
              "stored comment");
}

}  // namespace
