/*
 * Drives the panel that keeps a relative's web links, one family tree link per source and one DNA
 * profile link per profile and source. Typing raises a pending flag, and a switch of source, a
 * save of the page, a menu action or the Return key writes the edit to RelativeLinks. The tests
 * load a relative, act on the two fields and their popups, then compare the stored rows, the flags
 * and the messages. Further tests cover the opening of links, the move from the old link columns,
 * the e-mail button and the search by address.
 */
#include <QFileInfo>

#include "app/MainLink.h"
#include "common/CascadingDeletes.h"
#include "import/CsvExport.h"
#include "relatives/LinkAddresses.h"
#include "relatives/ui/RelativePageFixture.h"
#include "support/TableRows.h"

namespace {

class LinkControlTest : public RelativePageFixture {
  protected:
    void SetUp() override {
        RelativePageFixture::SetUp();
        // As the start-up does after the first open.
        App::SaveSources();
        links = page->Links;
        // ConvertedLinks marks the relative as one whose old link columns have been moved already.
        relative = Add("Relatives", {{"Relative_Name", "Ann"}, {"ConvertedLinks", 1}});
        Add("RelativeToProfile", {{"RelativeId", relative}, {"ProfileId", profile}});
    }

    // A ProfileId of -1 makes the row a tree link, which belongs to no profile; any other value
    // makes it the link to that profile's match.
    static qint64 AddLink(qint64 relativeId, qint64 profileId, qint64 source, const QString& url) {
        return Add("RelativeLinks", {{"RelativeId", relativeId},
                                     {"ProfileId", profileId},
                                     {"Data_Source", source},
                                     {"The_URL", url},
                                     {"Type_URL", profileId == -1 ? "Tree" : "Profile"}});
    }
    // The relative's links as "profile:source:url", in table order; "P" is the first profile.
    QStringList Stored() const {
        QStringList stored;
        // Ordered by Id so that the expected lists can rely on the order of insertion.
        RowSet rows = App::db->Query("SELECT * FROM RelativeLinks WHERE RelativeId = ? ORDER BY Id",
                                     {relative});
        for (; !rows.AfterLastRow(); rows.MoveToNextRow())
            stored.append(
                QString("%1:%2:%3")
                    .arg(rows.Integer("ProfileId") == profile ? "P" : rows.Text("ProfileId"),
                         rows.Text("Data_Source"), rows.Text("The_URL")));
        return stored;
    }
    void Show() { page->LoadRelativeRecord(relative, -1); }
    static QStringList Rows(const QComboBox* popup) {
        QStringList rows;
        for (int row = 0; row < popup->count(); ++row) rows.append(popup->itemText(row));
        return rows;
    }
    // An unknown row gives -1 and leaves the popup without a choice, so a misspelt name shows in
    // the checks that follow.
    static void Choose(QComboBox* popup, const QString& row) {
        popup->setCurrentIndex(popup->findText(row));
    }
    // As the user types: the text, then a released key.
    static void Type(CustomTextField* field, const QString& text) {
        // Setting the text raises no flag by itself; the panel notices an edit when the key is
        // released. The "x" stands for an ordinary key, as Return and the quote mark have effects
        // of their own.
        field->setText(text);
        emit field->KeyUp("x");
    }

    LinkControl* links = nullptr;
    qint64 relative = -1;
};

TEST_F(LinkControlTest, TheSourcePopupsListEverySourceButCoAWithOtherInPlaceOfCombined) {
    Show();
    const QStringList rows = {"23andMe", "Archived", "Other", "FTDNA", "GedMatch", "MyHeritage"};
    EXPECT_EQ(Rows(links->FTSourceList), rows);
    EXPECT_EQ(Rows(links->ProfileSourceList), rows);
    EXPECT_EQ(links->FTSourceList->currentIndex(), 0);
    EXPECT_EQ(links->ProfileSourceList->currentIndex(), 0);
    // The code of a source is not its row: 23andMe is row 0 with code 1, and Other is row 2 with
    // code 0. Code that needs the source has to read the item data and not the index.
    EXPECT_EQ(links->LastFTCode, 1);
    EXPECT_EQ(links->ProfileSourceList->itemData(2).toLongLong(), 0);
}

TEST_F(LinkControlTest, LoadingShowsTheFirstHttpTreeLinkAndTheCurrentProfilesLinkWithoutFlags) {
    // This link comes first in the table but is passed over because it is no http address. The
    // next one counts although its scheme is in capitals.
    AddLink(relative, -1, 2, "my tree");
    AddLink(relative, -1, 6, "HTTPS://www.myheritage.com/t");
    AddLink(relative, otherProfile, 3, "theirs");
    AddLink(relative, profile, 5, "https://www.ancestry.com/m");
    // Counted after the test's own inserts, so that any difference later comes from the load.
    const int written = WrittenRows();
    Show();
    EXPECT_EQ(links->FamilyTree->text(), "HTTPS://www.myheritage.com/t");
    EXPECT_EQ(links->FTSourceList->currentText(), "MyHeritage");
    EXPECT_EQ(links->TestingProfile->text(), "https://www.ancestry.com/m");
    EXPECT_EQ(links->ProfileSourceList->currentText(), "Archived");
    EXPECT_EQ(links->LastProfileCode, 5);
    EXPECT_FALSE(links->FTChanged);
    EXPECT_FALSE(links->ProfileLinkChanged);
    EXPECT_EQ(WrittenRows(), written) << "loading never writes";

    window->SetCurrentProfile(otherProfile);
    // The page is told of the switch and then shows the other profile's link. "theirs" is shown
    // although it is no web address: the http condition applies to the choice of the tree link.
    page->OnProfileChange();
    EXPECT_EQ(links->TestingProfile->text(), "theirs");
    EXPECT_EQ(links->ProfileSourceList->currentText(), "GedMatch");
    EXPECT_FALSE(links->ProfileLinkChanged);
}

TEST_F(LinkControlTest, ALinkOfASourceWithoutARowIsNeverShown) {
    // Source 4 has no row in the popups. Its link is the first http link, and the panel does not
    // go on to the next one: the field stays empty and the popup on its first row. The FTDNA link
    // appears once that source is chosen.
    AddLink(relative, -1, 4, "https://coa.example/t");
    AddLink(relative, -1, 2, "https://ftdna.example/t");
    Show();
    EXPECT_EQ(links->FamilyTree->text(), "");
    EXPECT_EQ(links->FTSourceList->currentText(), "23andMe");
    Choose(links->FTSourceList, "FTDNA");
    EXPECT_EQ(links->FamilyTree->text(), "https://ftdna.example/t");
}

TEST_F(LinkControlTest, LinkEditsFollowTheFlagsThroughSourceSwitchesAndSaves) {
    enum class Step { TypeTree, PasteTree, EmptyTree, TypeProfile, PasteProfile, EmptyProfile };
    // Each case makes one edit and names the rows expected after it. ReplaceData is on only for
    // the typed tree link that the page saves; a switch of source replaces the old tree link with
    // the option off.
    const struct {
        const char* name;
        Step step;
        bool replaceData;
        bool bySwitch;  // else by the page's save
        QStringList stored;
    } cases[] = {
        {"typed tree link, switch",
         Step::TypeTree,
         false,
         true,
         {"-1:2:http://new", "P:2:http://p"}},
        {"typed tree link, save", Step::TypeTree, true, false, {"-1:2:http://new", "P:2:http://p"}},
        {"pasted tree link sets no flag",
         Step::PasteTree,
         false,
         true,
         {"-1:2:http://old", "P:2:http://p"}},
        {"emptied tree field removes nothing",
         Step::EmptyTree,
         false,
         true,
         {"-1:2:http://old", "P:2:http://p"}},
        {"typed profile link, switch",
         Step::TypeProfile,
         false,
         true,
         {"-1:2:http://old", "P:2:http://new"}},
        {"pasted profile link, switch",
         Step::PasteProfile,
         false,
         true,
         {"-1:2:http://old", "P:2:http://new"}},
        {"emptied profile field deletes, switch",
         Step::EmptyProfile,
         false,
         true,
         {"-1:2:http://old"}},
        {"emptied profile field deletes, save",
         Step::EmptyProfile,
         false,
         false,
         {"-1:2:http://old"}},
    };
    for (const auto& c : cases) {
        // Every case starts from the same two links, both under FTDNA, so both popups open on that
        // source and the edit has an old value to replace.
        App::db->Execute("DELETE FROM RelativeLinks");
        AddLink(relative, -1, 2, "http://old");
        AddLink(relative, profile, 2, "http://p");
        App::Options.ReplaceData = c.replaceData;
        // Cleared so that the load does not start from a page still holding this relative with the
        // rows of the case before.
        page->RelativeId = -1;
        Show();
        ASSERT_EQ(links->FTSourceList->currentText(), "FTDNA") << c.name;
        ASSERT_EQ(links->ProfileSourceList->currentText(), "FTDNA") << c.name;
        // Only the two paste steps read the clipboard; the others pass their text directly.
        platform.clipboardText = "http://new";
        switch (c.step) {
            case Step::TypeTree:
                Type(links->FamilyTree, "http://new");
                break;
            // Pasting into the tree field raises no flag, so the switch afterwards stores nothing
            // and the old link stays. The profile field differs: there a paste counts as an edit.
            case Step::PasteTree:
                links->FamilyTree_ContextualMenuAction("Paste");
                break;
            // An emptied tree field leaves the stored link in place, whereas an emptied profile
            // field deletes its row. Removing a tree link takes the menu's delete action.
            case Step::EmptyTree:
                Type(links->FamilyTree, "");
                break;
            case Step::TypeProfile:
                Type(links->TestingProfile, "http://new");
                break;
            case Step::PasteProfile:
                links->TestingProfile_ContextualMenuAction("paste");
                break;
            case Step::EmptyProfile:
                Type(links->TestingProfile, "");
                break;
        }
        if (c.bySwitch) {
            // Leaving a source stores the pending edit under the source that is left, so the
            // expected rows still say 2 and not 6. Each popup stores its own field, hence both are
            // switched.
            Choose(links->FTSourceList, "MyHeritage");
            Choose(links->ProfileSourceList, "MyHeritage");
        } else {
            EXPECT_TRUE(page->CheckForChange(true)) << c.name;
        }
        EXPECT_EQ(Stored(), c.stored) << c.name;
        // Both flags are down in every case, including those that stored nothing, so no later save
        // repeats the edit.
        EXPECT_FALSE(links->FTChanged) << c.name;
        EXPECT_FALSE(links->ProfileLinkChanged) << c.name;
        EXPECT_TRUE(platform.messages.isEmpty()) << c.name;
    }
}

TEST_F(LinkControlTest, ShownTextIsNoEditAndTypingBackToItIsNone) {
    AddLink(relative, profile, 2, "http://p");
    AddLink(relative, profile, 6, "http://q");
    Show();
    // The switch puts another text into the field, and that must not count as an edit, or each
    // look at a source would lead to a write.
    Choose(links->ProfileSourceList, "MyHeritage");
    EXPECT_EQ(links->TestingProfile->text(), "http://q");
    EXPECT_FALSE(links->ProfileLinkChanged);
    Type(links->TestingProfile, "http://q2");
    EXPECT_TRUE(links->ProfileLinkChanged);
    Type(links->TestingProfile, "http://q");
    EXPECT_FALSE(links->ProfileLinkChanged);
}

TEST_F(LinkControlTest, AProfileLinkIsStoredUnderTheProfileShownWhenItWasLoaded) {
    Show();
    Choose(links->ProfileSourceList, "FTDNA");
    Type(links->TestingProfile, "http://mine");
    // The profile changes under the page before its save.
    window->SetCurrentProfile(otherProfile);
    // The link goes to the profile whose link was on show when the user typed, here "P", and not
    // to the one that is current at the time of the save.
    EXPECT_TRUE(page->SaveRelative());
    EXPECT_EQ(Stored(), QStringList({"P:2:http://mine"}));
}

TEST_F(LinkControlTest, TheMenusAndReturnSaveWithAMessageAndDeleteTheShownLink) {
    AddLink(relative, -1, 2, "http://old");
    AddLink(relative, profile, 2, "http://p");
    Show();
    Type(links->FamilyTree, "http://\"new\"");
    // The release of the quote key takes the quote marks out of the field, so the address is
    // stored without them.
    emit links->FamilyTree->KeyUp("\"");
    EXPECT_EQ(links->FamilyTree->text(), "http://new");
    emit links->FamilyTree->KeyUp("\r");
    EXPECT_EQ(platform.messages, QStringList({"FamilyTree for FTDNA saved"}));
    // This link was not edited, yet the menu's save still answers with a message and leaves the
    // row as it was.
    links->TestingProfile_ContextualMenuAction("Save DNA Profile Link");
    EXPECT_EQ(platform.messages.last(), "DNA Profile link for FTDNA saved");
    EXPECT_EQ(Stored(), QStringList({"-1:2:http://new", "P:2:http://p"}));

    links->TestingProfile_ContextualMenuAction("Delete DNA Profile Link");
    EXPECT_EQ(links->TestingProfile->text(), "");
    links->FamilyTree_ContextualMenuAction("Delete Family Tree Link");
    EXPECT_EQ(links->FamilyTree->text(), "");
    EXPECT_TRUE(Stored().isEmpty());
    // Nothing stored: the typed text and its flag stay.
    Type(links->TestingProfile, "typed");
    // Deleting acts on the stored row: where there is none, the field is not cleared and the edit
    // can still be saved.
    links->TestingProfile_ContextualMenuAction("Delete DNA Profile Link");
    EXPECT_EQ(links->TestingProfile->text(), "typed");
    EXPECT_TRUE(links->ProfileLinkChanged);

    // Copies what the field shows, stored or not.
    links->TestingProfile_ContextualMenuAction("Copy");
    EXPECT_EQ(platform.clipboardText, "typed");
}

TEST_F(LinkControlTest, AFailedLinkSaveSaysSoAndKeepsTheEditPending) {
    AddLink(relative, -1, 2, "http://old");
    Show();
    Type(links->FamilyTree, "http://new");
    Type(links->TestingProfile, "http://p");
    // Comes after the old link has been inserted and the page loaded, since from here on writes to
    // the table fail.
    TableRows::RefuseWrites("RelativeLinks");
    // The second link is tried although the first has failed, so there are two messages, and both
    // flags stay up for another attempt.
    EXPECT_FALSE(page->CheckForChange(true));
    EXPECT_TRUE(links->FTChanged);
    EXPECT_TRUE(links->ProfileLinkChanged);
    EXPECT_EQ(platform.messages, QStringList({"SaveTreeLink Database Error: refused",
                                              "SaveProfileLink Database Error: refused"}));
    // A switch keeps the edit under its source as well.
    Choose(links->FTSourceList, "MyHeritage");
    // The popup goes back to FTDNA. Had it stayed on MyHeritage, the pending text would stand
    // under a source it was not typed for.
    EXPECT_EQ(links->FTSourceList->currentText(), "FTDNA");
    EXPECT_EQ(links->FamilyTree->text(), "http://new");
    EXPECT_TRUE(links->FTChanged);
}

TEST_F(LinkControlTest, AfterItsRelativeIsDeletedThePanelIsOffAndASaveStoresNothing) {
    Show();
    ASSERT_TRUE(links->isEnabled());
    // Deleting the relative reaches the open page: its id becomes -1 and the panel is switched
    // off.
    ASSERT_TRUE(Globals::DeleteRelative(relative));
    EXPECT_FALSE(links->isEnabled());
    EXPECT_EQ(page->RelativeId, -1);
    links->FamilyTree->setText("http://typed");
    links->TestingProfile->setText("http://p");
    // Emitting the signal reaches the handlers even though the panel is disabled, so this checks
    // that the save itself refuses when no relative is open.
    emit links->FamilyTree->KeyUp("\r");
    emit links->TestingProfile->KeyUp("\r");
    EXPECT_EQ(platform.messages,
              QStringList({"FamilyTree for " + links->FTSourceList->currentText() +
                               " not saved.  No relative is open.",
                           "DNA Profile link for " + links->ProfileSourceList->currentText() +
                               " not saved.  No relative is open."}));
    EXPECT_EQ(TableRows::Count("RelativeLinks"), 0);
    EXPECT_FALSE(links->FTChanged);
    Show();  // a stored relative turns it on again
    EXPECT_FALSE(links->isEnabled());
    // The deleted id did not turn the panel on again; a relative that has a row does.
    const qint64 other = Add("Relatives", {{"Relative_Name", "Bea"}, {"ConvertedLinks", 1}});
    Add("RelativeToProfile", {{"RelativeId", other}, {"ProfileId", profile}});
    page->LoadRelativeRecord(other, -1);
    EXPECT_TRUE(links->isEnabled());
}

TEST_F(LinkControlTest, GoOpensWebAddressesOnlyAndBuildsThemFromBareIds) {
    Show();
    Choose(links->FTSourceList, "23andMe");
    // The text is set without a key, so no edit is pending and the button is seen to work from the
    // field alone.
    links->FamilyTree->setText("12ab");
    links->btnFamilyTree_MouseUp();
    Choose(links->FTSourceList, "FTDNA");
    // An address with a scheme other than the web's is reported in a message and not handed to the
    // system.
    links->FamilyTree->setText("file:///bin/sh");
    links->btnFamilyTree_MouseUp();
    Choose(links->ProfileSourceList, "23andMe");
    // The "&" is encoded as %26; left as it is, it would end the value of remote_id and begin
    // another parameter.
    links->TestingProfile->setText("x&y");
    links->btnProfile_MouseUp();
    Choose(links->ProfileSourceList, "Archived");
    // With no test id for Archived to build an address from, the button gives a message and opens
    // nothing.
    links->btnProfile_MouseUp();
    EXPECT_EQ(platform.openedUrls,
              QStringList({LinkAddresses::M23Domain + "/profile/12ab/",
                           LinkAddresses::M23Domain + "/tools/compare/match/?remote_id=x%26y"}));
    EXPECT_EQ(platform.messages, QStringList({"file:///bin/sh is not a web address",
                                              "Set Archived test id value in Profiles"}));
}

TEST_F(LinkControlTest, TheOldLinkColumnsMoveOnceWhenTheDatabaseOpens) {
    // ConvertedLinks is not set here, so the next opening of the database moves these columns into
    // rows of RelativeLinks.
    const qint64 old = Add("Relatives", {{"Relative_Name", "Old"},
                                         {"Family_Tree_URL", "https://www.MyHeritage.com/t"},
                                         {"Other_Link_URL", "https://other.example/x"}});
    Add("RelativeToProfile", {{"RelativeId", old},
                              {"ProfileId", otherProfile},
                              {"Compare_23andMe_URL", "https://you.23andme.com/c"}});
    const QString path = App::Options.dbFolder;
    // The connection is dropped before the options are set and the same file is opened again, as
    // at a new start of the program. The ASSERT inside leaves only the lambda, not the test.
    auto reopen = [&] {
        App::db.reset();
        App::isConnected = false;
        App::Options.dbFolder = path;
        App::Options.CurrentDatabase = QFileInfo(path).fileName();
        App::isConnected = App::OpenDatabase();
        ASSERT_TRUE(App::isConnected);
    };
    reopen();
    auto dump = [&] {
        return TableRows::Read(
                   "SELECT group_concat(ProfileId || ':' || Data_Source || ':' || "
                   "The_URL || ':' || Type_URL, ' | ') FROM RelativeLinks WHERE "
                   "RelativeId = ?",
                   {old})
                   .toString() +
               " # " +
               TableRows::Read(
                   "SELECT Family_Tree_URL || Other_Link_URL || ConvertedLinks FROM "
                   "Relatives WHERE Id = ?",
                   {old})
                   .toString();
    };
    // Other_Link_URL names no profile, so its link goes to the profile that is current after the
    // reopening.
    const QString current = QString::number(*MainLink::Current().CurrentProfileId());
    const QString converted = dump();
    EXPECT_EQ(converted, "-1:6:https://www.MyHeritage.com/t:Tree | " + current +
                             ":0:https://other.example/x:Profile | " +
                             QString::number(otherProfile) +
                             ":1:https://you.23andme.com/c:Profile # 1");
    reopen();
    // The mark stops a second conversion, which would otherwise risk doubling or losing rows.
    EXPECT_EQ(dump(), converted) << "a second open converts nothing";
    const int written = WrittenRows();
    page->LoadRelativeRecord(old, -1);
    EXPECT_EQ(links->FamilyTree->text(), "https://www.MyHeritage.com/t");
    EXPECT_EQ(WrittenRows(), written) << "loading never writes";
}

TEST_F(LinkControlTest, SendEmailCopiesTheLetterMailsItAndMarksTheRelativeEmailed) {
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    Show();
    // No address has been entered yet: the letter goes to the clipboard and no mail program is
    // opened, but the relative is still marked as emailed.
    links->btnEmail_MouseUp();
    // The letter uses "~" for a line break, and the clipboard gets real ones.
    EXPECT_EQ(platform.clipboardText,
              page->CreateFormLetter(false).replace("~", Globals::EndOfLine()));
    EXPECT_TRUE(platform.openedUrls.isEmpty());
    EXPECT_EQ(page->btnStatusSelect->currentText(), "Emailed");
    EXPECT_EQ(page->StatusDate->text(), today);
    EXPECT_TRUE(page->isDataChanged);
    // The button changes the page only; the status reaches the database with this save, where
    // Emailed is stored as 1.
    ASSERT_TRUE(page->CheckForChange(true));
    EXPECT_EQ(StoredText(relative, "Status"), "1");

    // In a mailto address "?" begins the header fields, so the second entry would add a recipient
    // of its own. It is refused with a message, while the first address is still mailed.
    links->Email->setText("ann@example.org; a@b.c?bcc=x@y.z");
    links->btnEmail_MouseUp();
    ASSERT_EQ(platform.openedUrls.size(), 1);
    EXPECT_TRUE(platform.openedUrls[0].startsWith(
        "mailto:ann@example.org?subject=DNA%20Match%20with%20Ann&body="));
    EXPECT_EQ(platform.messages,
              QStringList({"a@b.c?bcc=x@y.z is not a plain e-mail address and was not handed to "
                           "the mail program.  The letter is on the clipboard."}));
    EXPECT_TRUE(page->isDataChanged);
}

TEST_F(LinkControlTest, TheAddressSearchListsEveryRelativeHoldingAnyOfTheAddresses) {
    window->myPagePanel()->SetSelectedPanelIndex(Main::kRelativeDetailPage);
    // Bea, Cy and Dee have no match with any profile, so a search limited to the current profile
    // would miss them.
    App::Options.ProfileSpecificSearchResults = false;
    App::db->Execute("UPDATE Relatives SET Contact_Email = 'ann@example.org' WHERE Id = ?",
                     {relative});
    // The address stands second in the list and in capitals, so the search has to look at every
    // address held and ignore case.
    Add("Relatives", {{"Relative_Name", "Bea"}, {"Contact_Email", "bea@x.org;ANN@EXAMPLE.ORG"}});
    Add("Relatives", {{"Relative_Name", "Cy"}, {"Contact_Email", "cy@z.org"}});
    Add("Relatives", {{"Relative_Name", "Dee"}, {"Contact_Email", "dee@z.org"}});
    Show();
    // The spaces have to be trimmed, and the last ";" leaves an empty piece that must be dropped:
    // as a search text it would match every relative, and Dee would be listed too.
    links->Email->setText("Ann@Example.org ;  cy@z.org;");
    links->btnSearch2_Action();
    EXPECT_EQ(Column(page->RelativeList), QStringList({"Ann", "Bea", "Cy"}));
}

}  // namespace
