/*
 * Checks that with the privacy option on, names appear disguised on screen while the database
 * keeps them in full. The fixture stores one relative and one profile, turns the disguise on and
 * loads the relative page. One table-driven test then runs its cases in order, each returning the
 * text shown and the value stored, and a closing loop compares both with the expected strings. The
 * cases share one database and one window, so rows left by an earlier case are still there for
 * later ones, and some cases depend on that.
 */
#include <QMenu>
#include <functional>
#include <memory>

#include "ancestors/ui/AncestorContainer.h"
#include "relatives/RelativeICWSave.h"
#include "relatives/RelativeListRow.h"
#include "relatives/ui/NewRelativeAdd.h"
#include "relatives/ui/RelativeListCommand.h"
#include "relatives/ui/RelativeListContainer.h"
#include "relatives/ui/RelativePageFixture.h"
#include "segments/ui/MatchGridContainer.h"

namespace {

using Answer = Platform::Answer;

// Source ids as written to Data_Source and MatchSource; the dialog's source list carries the same
// values as item data, which is how SaveICWs finds an entry.
constexpr qint64 k23andMe = 1;
constexpr qint64 kFTDNA = 2;

// Under the privacy option (initials and last name, so that the disguised form
// is known) the relative page shows Ann Smith of profile Pat Doe.
class PrivacyTest : public RelativePageFixture {
  protected:
    // The base SetUp comes first because the profile id and the page used below come from it. The
    // rows are inserted before the page loads the relative, and the two disguise settings are
    // switched on before that load too, so the page is filled with privacy already active.
    void SetUp() override {
        RelativePageFixture::SetUp();
        App::SaveSources();
        App::AppLoaded = true;
        App::Options.ShowRelativeSaveMsg = false;
        App::Options.MinimumTotalCMS = 0;
        App::db->Execute("UPDATE Profiles SET Name = 'Pat Doe' WHERE Id = ?", {profile});
        relative = Add("Relatives", {{"Relative_Name", "Ann Smith"}, {"Data_Source", kFTDNA}});
        Add("RelativeToProfile",
            {{"RelativeId", relative}, {"ProfileId", profile}, {"DNA_Shared", 40.0}});
        Add("MatchKeys", {{"RelativeId", relative},
                          {"MatchSource", kFTDNA},
                          {"MatchKey", "B200"},
                          {"MatchName", "Ann Smith"}});
        App::Options.Privatize = true;
        App::UseInitialsLastName = true;
        page->LoadRelativeRecord(relative, -1);
    }
    void TearDown() override {
        // The dialog was built on the page and the window, so it has to go before the base class
        // takes those down. The App flags are global and would otherwise carry over into the next
        // test.
        dialog.reset();
        App::UseInitialsLastName = false;
        App::AppLoaded = false;
        RelativePageFixture::TearDown();
    }

    // The ICW window as the page's Add button opens it, saved at the source.
    QString SaveICWs(qint64 source, const QString& typedKey) {
        dialog = std::make_unique<NewRelativeAdd>(*page, window.get());
        // The name is read as soon as the page's relative is filled in, before the save can change
        // anything. An empty typedKey leaves the key field as the dialog has set it; otherwise the
        // text replaces it.
        dialog->ShowPageRelative();
        const QString shown = dialog->RelativeName->text();
        dialog->SourceList->setCurrentIndex(dialog->SourceList->findData(source));
        if (!typedKey.isEmpty()) dialog->RelativeKey->setText(typedKey);
        dialog->SaveRelativeData();
        return shown;
    }
    static QString KeyName(const QString& key) {
        return Read("SELECT MatchName FROM MatchKeys WHERE MatchKey = ?", {key}).toString();
    }
    QString TreeName(qint64 seq) const {
        return Read("SELECT Name FROM Ahnentafel WHERE RelativeId = ? AND Sequence = ?",
                    {relative, seq})
            .toString();
    }
    // Finds the row by comparing the number column as text, since list cells hold strings. The
    // fallback text makes a missing row show up clearly in the failed comparison.
    QString TreeCell(qint64 seq) const {
        const ListBox* list = page->AhnentafelPage->RelativeListBox;
        for (int row = 0; row < list->RowCount(); ++row)
            if (list->Cell(row, AhnentafelContainer::kNumber) == QString::number(seq))
                return list->Cell(row, AhnentafelContainer::kName);
        return "not listed";
    }
    qint64 ProfilePerson(qint64 seq, const QString& name) const {
        return Add("ProfileAhnentafel",
                   {{"ProfileId", profile}, {"Seq", seq}, {"Name", name}, {"Generation", 1}});
    }
    static QString ProfileTreeName(qint64 id) {
        return Read("SELECT Name FROM ProfileAhnentafel WHERE Id = ?", {id}).toString();
    }
    // Call this only after an action that has asked something: last() needs a non-empty list, and
    // questions from earlier cases would otherwise be returned.
    QString LastQuestion() const { return platform.questions.last().message; }
    // Replaces the whole answer list with a single reply, so nothing left over from an earlier
    // case is used. It must run before the action, because the question is answered while that
    // action runs.
    void AnswerNo() { platform.answers = {Answer::Alternate}; }

    qint64 relative = -1;
    std::unique_ptr<NewRelativeAdd> dialog;
};

// Each row shows a person somewhere (a field, a list cell, a question) and
// may store something; what is shown is the disguised name, what is stored
// the real one.
TEST_F(PrivacyTest, EveryWindowAndQuestionShowsTheDisguisedNameAndStoresTheRealOne) {
    struct Seen {
        QString shown;
        QString stored;
    };
    const struct {
        const char* what;
        std::function<Seen()> run;
        QString shown;
        QString stored;
    } cases[] = {
        {"the ICW window renames the key it finds",
         [&] {
             // The key already has the name Ann Smith, so the stored value shows whether the save
             // wrote back the disguised text from the field: that would turn it into A Smith.
             return Seen{SaveICWs(kFTDNA, {}), KeyName("B200")};
         },
         "A Smith", "Ann Smith"},
        {"the ICW window adds a key at another source",
         [&] {
             return Seen{SaveICWs(k23andMe, "K23"), KeyName("K23")};
         },
         "A Smith", "Ann Smith"},
        {"the ICW save asks before it uses another relative's key",
         [&] {
             AnswerNo();
             ICWForm form;
             form.source = kFTDNA;
             // The name differs from the owner of B200, which is what brings up the question.
             // After the refusal the key must still carry Ann Smith.
             form.name = "Someone New";
             form.key = "B200";
             RelativeICWSave(form).Save();
             return Seen{platform.questions.last().explanation, KeyName("B200")};
         },
         "Add the ICWs to A Smith?", "Ann Smith"},
        {"the relative tree tab adds the relative as person 1",
         [&] {
             page->AhnentafelPage->AddSequence(1, -1);
             return Seen{TreeCell(1), TreeName(1)};
         },
         "A Smith", "Ann Smith"},
        {"and names a father after the stored child",
         [&] {
             // Relies on the previous case having stored person 1. The father's name is built from
             // the stored child, giving "Ann Smith, father"; the disguise then keeps the last word
             // and cuts the earlier ones to initials, giving "A S father".
             const qint64 child =
                 Read("SELECT Id FROM Ahnentafel WHERE RelativeId = ? AND Sequence = 1", {relative})
                     .toLongLong();
             page->AhnentafelPage->AddSequence(2, child);
             return Seen{TreeCell(2), TreeName(2)};
         },
         "A S father", "Ann Smith, father"},
        {"the tree import asks for the profile",
         [&] {
             AnswerNo();
             window->AncestorPage()->ImportAncestorAhnentafel(1);
             return Seen{LastQuestion(),
                         Read("SELECT Name FROM Profiles WHERE Id = ?", {profile}).toString()};
         },
         "Do you want to import an ahnentafel for P Doe?", "Pat Doe"},
        {"the tree import asks for an ancestor",
         [&] {
             const qint64 father = ProfilePerson(2, "John Doe");
             AncestorContainer* ancestors = window->AncestorPage();
             ancestors->btnBoth_Action();
             // Selects the row of person 2, the John Doe just added, before the import for that
             // number is requested.
             for (int row = 0; row < ancestors->AncestorList->RowCount(); ++row)
                 if (ancestors->AncestorList->Cell(row, 0) == "2")
                     ancestors->AncestorList->SetListIndex(row);
             AnswerNo();
             ancestors->ImportAncestorAhnentafel(2);
             return Seen{LastQuestion(), ProfileTreeName(father)};
         },
         "Do you want to import an ahnentafel for J Doe?", "John Doe"},
        {"a group of another couple is named in its question",
         [&] {
             // In ahnentafel numbering the parents of person n are 2n and 2n + 1, so 8 and 9 are
             // the parents of 4. Max Doe and Ida Roe differ from the group's Adam Doe and Eve Roe,
             // which leads to the question.
             const qint64 grandfather = ProfilePerson(4, "Carl Doe");
             ProfilePerson(8, "Max Doe");
             ProfilePerson(9, "Ida Roe");
             Add("GroupNames", {{"GroupName", "Doe-Roe"},
                                {"Paternal_MRCA", "Adam Doe"},
                                {"Maternal_MRCA", "Eve Roe"}});
             AnswerNo();
             window->AncestorPage()->UpdateGroupName(grandfather, "Doe-Roe");
             return Seen{
                 LastQuestion(),
                 Read("SELECT Paternal_MRCA || ' & ' || Maternal_MRCA FROM GroupNames").toString()};
         },
         "Doe-Roe is associated with A Doe & E Roe", "Adam Doe & Eve Roe"},
        {"the browser's delete question names the profiles",
         [&] {
             App::db->InsertRow("Matches",
                                {"ProfileId", "RelativeId", "Side", "Chr", "Start_Point",
                                 "End_Point", "cMs", "Match_Source"},
                                {profile, relative, "M", 1, 1.0, 11.0, 12.0, kFTDNA});
             MatchGridContainer* browser = window->MatchPage();
             browser->AddMatches();
             browser->MatchListBox->SetListIndex(0);
             QMenu menu;
             // The menu is built at the centre of a cell in the selected row, as a right click
             // there would do, before its action is called by its text.
             browser->MatchListBox_ConstructContextualMenu(
                 menu, browser->MatchListBox->visualRect(browser->MatchListBox->Model().index(0, 1))
                           .center());
             AnswerNo();
             browser->MatchListBox_ContextualMenuAction("Delete DNA Segments Currently Displayed");
             // The stored value here is a row count, not a name: after the refusal the one segment
             // must still be in the table.
             return Seen{LastQuestion(), QString::number(TableRows::Count("Matches"))};
         },
         "Delete the 1 DNA Segment that are currently listed?\nP Doe: 1", "1"},
        {"the name clean-up shows the cleaned names disguised",
         [&] {
             const qint64 bob = Add("Relatives", {{"Relative_Name", "Mr. Bob Jones"}});
             Add("RelativeToProfile",
                 {{"RelativeId", bob}, {"ProfileId", profile}, {"DNA_Shared", 30.0}});
             RelativeListContainer* list = window->DetailedList();
             list->ClearList();
             // Bob is added without a Data_Source, so the list is set to all sources rather than
             // to a single one.
             list->SourceList->setCurrentIndex(list->SourceList->findText("All Sources"));
             for (const RelativeListCommand& command : RelativeListBulkCommands())
                 if (command.text == "Remove Titles from Relative Names")
                     command.run(*list, command.text);
             // Bob's row is found by its id tag, not by name, because the command changes the
             // name: "Mr. Bob Jones" is stored as "Bob Jones" and shown as "B Jones".
             QString shown = "not listed";
             for (int row = 0; row < list->RelativeListBox->RowCount(); ++row)
                 if (list->RelativeListBox->RowTag(row).toLongLong() == bob)
                     shown = list->RelativeListBox->Cell(row, RelativeList::kName);
             return Seen{shown, StoredText(bob, "Relative_Name")};
         },
         "B Jones", "Bob Jones"},
    };
    // The trace adds the case's description to a failure message. EXPECT_EQ does not stop the
    // test, so the remaining cases still run after a mismatch.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Seen seen = c.run();
        EXPECT_EQ(seen.shown, c.shown);
        EXPECT_EQ(seen.stored, c.stored);
    }
}

}  // namespace
