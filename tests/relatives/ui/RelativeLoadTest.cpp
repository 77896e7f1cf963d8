/*
 * Loads relatives with known contents into the relative page and compares its fields, lists, flags
 * and history with what was stored. The tests run on the fixture's new database with two profiles
 * and call LoadRelativeRecord directly, mostly in pairs: a full relative first, then an empty,
 * missing or unreadable one, so that a value left over from the first load shows up. Others check
 * which relative the page remembers, what counts as an edit, how names are disguised, and that the
 * number of queries stays the same however many rows a relative has.
 */
#include "relatives/ui/RelativePageFixture.h"
#include "support/StatementCounter.h"
#include "support/TableReadBlocker.h"
#include "ui/ShownTexts.h"

namespace {

// Works with one richly filled relative, which the tests store by calling AddFullRelative. It is
// not stored in SetUp, so a test decides itself when it exists and which other relatives stand
// beside it.
class RelativeLoadTest : public RelativePageFixture {
  protected:
    // A relative with every field of the page filled.
    qint64 AddFullRelative() {
        // Several values are stored in a form other than the shown one, so that the load has
        // something to convert: the date is month first, the locations are parted by a colon and
        // out of order, and the surnames are parted by a semicolon.
        const qint64 id = Add("Relatives", {{"Relative_Name", "Ann Smith"},
                                            {"Contact_Name", "Bob Smith"},
                                            {"Contact_Phone", "555-0100"},
                                            {"Contact_Email", "ann@example.org"},
                                            {"Sex", "F"},
                                            {"Paternal_Haplogroup", "R1b"},
                                            {"Maternal_Haplogroup", "H1"},
                                            {"Ethnicity", "Irish 40%"},
                                            {"FamilyGroup", "Smith-Jones"},
                                            {"UserDefined", "cousin of Bea"},
                                            {"Short_Note", "general note"},
                                            {"Status", 5},
                                            {"Status_Date", "03/07/2020"},
                                            {"Family_Locations", "Salem:Boston"},
                                            {"Surname_List", "Smith; Jones"},
                                            {"Ahnentafel_is_Locked", 1}});
        // The link to the current profile carries the numbers of the details text. 30.26 has two
        // decimals on purpose, as the page shows 30.3.
        Add("RelativeToProfile", {{"RelativeId", id},
                                  {"ProfileId", profile},
                                  {"DNA_Shared", 98.4},
                                  {"Segments", 4},
                                  {"Relationship", "3rd Cousin"},
                                  {"Largest_Segment", 30.26}});
        Add("RelativeNotes", {{"RelativeId", id},
                              {"DateCreated", "2024-01-01"},
                              {"Research_Notes", "wrote to Bob"}});
        // One ancestor is enough to fill both the ancestor list of the page and the list of the
        // Ahnentafel tab.
        Add("Ahnentafel", {{"RelativeId", id},
                           {"Sequence", 1},
                           {"Name", "John Smith"},
                           {"Surname", "Smith"},
                           {"BirthYear", 1850},
                           {"GrpName", "Smith-Jones"}});
        // The profile knows Jones from its tree and from its surname list, while the relative has
        // Smith and Jones. The common surnames are therefore Jones alone, and listed once although
        // two tables name it.
        Add("ProfileAhnentafel", {{"ProfileId", profile}, {"Surname", "Jones"}, {"isMaternal", 1}});
        Add("ProfileSurnames", {{"ProfileId", profile}, {"Surname", "Jones"}});
        Add("MatchKeys", {{"RelativeId", id}, {"MatchSource", 2}, {"MatchKey", "B777"}});
        // Kept in the member because the tests need the segment's Id to ask for its selection,
        // while the function returns the relative's Id.
        segment = AddSegment(id, profile, 3, 30.26);
        return id;
    }

    // Holds -1 until AddFullRelative has run; a second call would replace it with the newer
    // segment.
    qint64 segment = -1;
};

// The two loads run on the same page with no clearing between them. The second half fails as soon
// as one field is filled only when the relative has a value for it.
TEST_F(RelativeLoadTest, EveryFieldFamilyComesFromTheStoredRowAndNothingOfItStaysForAnEmptyOne) {
    const qint64 full = AddFullRelative();
    // The name is stored as null and no other column is given. There is no link to a profile, no
    // note, key, segment or ancestor either, so each list and text has to come out empty.
    const qint64 empty = Add("Relatives", {{"Relative_Name", QVariant()}});
    App::SaveSources();
    // The tree link has -1 as its profile because it belongs to the relative itself. The link
    // after it carries the current profile, and the panel shows the two in different fields.
    Add("RelativeLinks", {{"RelativeId", full}, {"ProfileId", -1}, {"Data_Source", 2},
                          {"The_URL", "https://ftdna.example/t"}, {"Type_URL", "Tree"}});
    Add("RelativeLinks", {{"RelativeId", full}, {"ProfileId", profile}, {"Data_Source", 6},
                          {"The_URL", "https://mh.example/p"}, {"Type_URL", "Profile"}});
    // Counted after the last insert, so the comparison at the end of the test sees the writes of
    // the two loads and nothing of the preparation.
    const int written = WrittenRows();

    page->LoadRelativeRecord(full, -1);
    EXPECT_EQ(page->Relative_Name->text(), "Ann Smith");
    EXPECT_EQ(page->RelativeName->text(), "Ann Smith");
    EXPECT_EQ(page->AssignMRCAs->SegmentTitle->text(), "DNA Segments for Ann Smith");
    EXPECT_EQ(page->Contact->text(), "Bob Smith");
    EXPECT_EQ(page->Phone->text(), "555-0100");
    EXPECT_EQ(page->Links->Email->text(), "ann@example.org");
    EXPECT_EQ(page->Sex->text(), "F");
    EXPECT_EQ(page->Paternal_Haplogroup->text(), "R1b");
    EXPECT_EQ(page->Maternal_Haplogroup->text(), "H1");
    EXPECT_EQ(page->Ethnicity->toPlainText(), "Irish 40%");
    EXPECT_EQ(page->FamilyGroup->currentText(), "Smith-Jones");
    EXPECT_EQ(page->UserDefined->text(), "cousin of Bea");
    EXPECT_EQ(page->Note->toPlainText(), "general note");
    EXPECT_FALSE(page->ProfileMRCA->isChecked());
    EXPECT_TRUE(page->isLocked);
    EXPECT_EQ(page->btnStatusSelect->currentText(), "MRCA");
    EXPECT_EQ(page->LastStatus, 5);
    // The stored 03/07/2020 is read as March 7 and shown with the year first.
    EXPECT_EQ(page->StatusDate->text(), "2020/03/07");
    // Salem:Boston is split at the colon, sorted and put on one line each, so Boston comes first.
    EXPECT_EQ(page->FamilyLocations->toPlainText(), "Boston\nSalem");
    EXPECT_EQ(page->SurnameList->toPlainText(), "Smith, Jones");
    EXPECT_EQ(Column(page->CommonSurnameList), QStringList({"Jones"}));
    EXPECT_EQ(Column(page->RelativeAncestorList), QStringList({"John Smith"}));
    EXPECT_EQ(page->RelativeResearch->MyNotes->toPlainText(), "wrote to Bob");
    EXPECT_EQ(page->RelativeResearch->NotesTitle->text(), "Research Notes (2024-01-01)");
    EXPECT_EQ(Column(page->SourceList), QStringList({"FT"}));
    EXPECT_EQ(Column(page->SourceList, 2), QStringList({"B777"}));
    // The three lines come from the link row: the relationship, then 4 segments with 98.4 cM, then
    // 30.26 rounded to one decimal.
    EXPECT_EQ(page->AncestryDetails->text(),
              "3rd Cousin\n4 Segments for 98.4 cMs\nLargest Segment 30.3 cMs");
    EXPECT_EQ(page->AssignMRCAs->MatchList->RowCount(), 1);
    EXPECT_EQ(Column(page->AhnentafelPage->RelativeListBox, 1), QStringList({"John Smith"}));
    // The Merge tab takes the shown relative as its target. A target left from an earlier load
    // would merge into a relative that the user no longer sees.
    EXPECT_EQ(page->MergeRelatives->MergeTo, full);
    // An assertion that stops the test, because the next line reads a cell of the first row.
    ASSERT_EQ(page->MergeRelatives->FieldListBox->RowCount(), 15);
    EXPECT_EQ(page->MergeRelatives->FieldListBox->Cell(0, MergeContainer::kToColumn), "Ann Smith");
    EXPECT_EQ(page->Links->RelativeId, full);
    EXPECT_EQ(page->Links->FamilyTree->text(), "https://ftdna.example/t");
    EXPECT_EQ(page->Links->TestingProfile->text(), "https://mh.example/p");
    // Filling the link fields from the database must leave both change flags down, although the
    // same fields also take the user's typing.
    EXPECT_FALSE(page->Links->FTChanged);
    EXPECT_FALSE(page->Links->ProfileLinkChanged);
    EXPECT_TRUE(page->aPagePanel->isEnabled());
    EXPECT_TRUE(page->btnDeleteRelative->isEnabled());
    EXPECT_FALSE(page->isDataChanged);

    // The page still holds everything of the full relative at this point, which gives each empty
    // field below its meaning.
    page->LoadRelativeRecord(empty, -1);
    for (const CustomTextField* field :
         {page->Relative_Name, page->Contact, page->Phone, page->Sex, page->Paternal_Haplogroup,
          page->Maternal_Haplogroup, page->UserDefined, page->Links->Email,
          page->Links->FamilyTree, page->Links->TestingProfile})
        EXPECT_EQ(field->text(), "") << field->objectName().toStdString();
    for (const QPlainTextEdit* area : {page->Ethnicity, page->Note, page->FamilyLocations,
                                       page->SurnameList, page->RelativeResearch->MyNotes})
        EXPECT_EQ(area->toPlainText(), "") << area->objectName().toStdString();
    EXPECT_EQ(page->RelativeName->text(), "");
    EXPECT_EQ(page->FamilyGroup->currentText(), "");
    EXPECT_FALSE(page->isLocked);
    // Without a stored status the relative counts as New. That differs from a missing relative,
    // for which the status box has no choice at all.
    EXPECT_EQ(page->btnStatusSelect->currentText(), "New");
    EXPECT_EQ(page->StatusDate->text(), "");
    EXPECT_EQ(page->AncestryDetails->text(), "");
    // -1 stands for a note that has no row yet, which goes with the title New Research Note.
    EXPECT_EQ(page->RelativeResearch->NotesId, -1);
    EXPECT_EQ(page->RelativeResearch->NotesTitle->text(), "New Research Note");
    EXPECT_EQ(page->RelativeResearch->LastUpdate->text(), "");
    for (const ListBox* list :
         {page->SourceList, page->CommonSurnameList, page->RelativeAncestorList,
          page->AssignMRCAs->MatchList, page->AhnentafelPage->RelativeListBox})
        EXPECT_EQ(list->RowCount(), 0) << list->objectName().toStdString();
    EXPECT_FALSE(page->isDataChanged);
    EXPECT_FALSE(page->RelativeResearch->hasDataChanged);
    EXPECT_EQ(WrittenRows(), written) << "loading never writes";
}

// The relative is loaded while another page is still in front. Bringing the page to the front
// afterwards must keep that relative and must not ask about unsaved edits.
TEST_F(RelativeLoadTest, AnotherPageGoesToARelativeAndTheFirstShowingKeepsIt) {
    const qint64 full = AddFullRelative();
    // As the relative list page opens a relative on a double click.
    page->RelativeId = -1;
    page->LoadRelativeRecord(full, -1);
    // The load has already stored the Id in LastRelativeId, so a showing that goes by the
    // remembered relative also ends at this one.
    window->myPagePanel()->SetSelectedPanelIndex(Main::kRelativeDetailPage);
    EXPECT_EQ(page->RelativeId, full);
    EXPECT_EQ(page->Relative_Name->text(), "Ann Smith");
    EXPECT_EQ(page->RelativeKey->text(), QString::number(full));
    EXPECT_EQ(App::Options.LastRelativeId, full);
    EXPECT_TRUE(platform.questions.isEmpty());
}

// The counterpart of a load from another page: nothing was loaded before, so the Id in the options
// decides what the page opens.
TEST_F(RelativeLoadTest, TheFirstShowingOpensTheRememberedRelative) {
    const qint64 full = AddFullRelative();
    App::Options.LastRelativeId = full;
    page->OnPageChange();
    EXPECT_EQ(page->RelativeId, full);
    EXPECT_EQ(page->Relative_Name->text(), "Ann Smith");
}

// The two refusals are tried one after the other: first a negative Id with a current profile, then
// a valid Id without one. In both cases the page keeps RelativeId at -1 and adds no visit to the
// history.
TEST_F(RelativeLoadTest, WithoutACurrentProfileOrWithANegativeIdNothingLoads) {
    const qint64 full = AddFullRelative();
    // Any value other than -1 would do here. It shows that a refused load still resets the scroll
    // position.
    page->ScrollToKey = 4;
    page->LoadRelativeRecord(-1, -1);
    EXPECT_EQ(page->ScrollToKey, -1);
    EXPECT_EQ(page->RelativeId, -1);
    EXPECT_TRUE(page->LastRelative.isEmpty());
    window->ClearCurrentProfile();
    page->LoadRelativeRecord(full, -1);
    EXPECT_EQ(page->RelativeId, -1);
    EXPECT_TRUE(page->LastRelative.isEmpty());
}

// A repeated visit moves the relative to the end and adds no second entry. After a, b, a the
// history is b, a; c makes it b, a, c; the last visit to b gives a, c, b.
TEST_F(RelativeLoadTest, TheHistoryHoldsEachRelativeOnceInTheOrderOfTheLastVisit) {
    const qint64 a = AddFullRelative();
    const qint64 b = Add("Relatives", {{"Relative_Name", "Bea"}});
    const qint64 c = Add("Relatives", {{"Relative_Name", "Cy"}});
    for (const qint64 id : {a, b, a, c, b}) page->LoadRelativeRecord(id, -1);
    EXPECT_EQ(page->LastRelative, QVector<qint64>({a, c, b}));
}

// The second argument of the load names the segment to select. With -1 the selection stays when
// the same relative is loaded again and is dropped when the relative changes.
TEST_F(RelativeLoadTest, ReloadingTheShownRelativeKeepsItsSelectedSegment) {
    const qint64 full = AddFullRelative();
    const qint64 second = AddSegment(full, profile, 7, 12.0);
    MRCAContainer* dna = page->AssignMRCAs;
    // Selects the newer segment, on chromosome 7, so that the next load has a selection to keep
    // that differs from the first one stored.
    page->LoadRelativeRecord(full, second);
    EXPECT_EQ(dna->MatchList->RowTag(dna->MatchList->ListIndex()).toLongLong(), second);
    page->LoadRelativeRecord(full, -1);
    EXPECT_EQ(dna->MatchList->RowTag(dna->MatchList->ListIndex()).toLongLong(), second);
    // The range 10.0 to 20.0 is the one AddSegment gives each segment. No SNP count was stored, so
    // it reads 0.
    EXPECT_EQ(dna->DNAComparison->text(), "Matches  on Chr 7 from 10.0 to 20.0 (12.0 cMs 0 SNPs)");
    // A segment asked for by Id takes precedence over the selection kept from before.
    page->LoadRelativeRecord(full, segment);
    EXPECT_EQ(dna->MatchList->RowTag(dna->MatchList->ListIndex()).toLongLong(), segment);

    const qint64 other = Add("Relatives", {{"Relative_Name", "Bea"}});
    // The row is put in by hand, as no real overlap is needed to show that the list is emptied
    // with the change of relative.
    dna->OverlappingSegmentList->AddRow({"overlap"});
    page->LoadRelativeRecord(other, -1);
    EXPECT_EQ(dna->DNAComparison->text(), "No Segment Selected");
    EXPECT_EQ(dna->SegmentsLabel->text(), "Right click to set Relative's Display Option");
    EXPECT_EQ(dna->OverlappingSegmentList->RowCount(), 0);
    EXPECT_EQ(dna->SelectedMatch, -1);
}

// A deleted relative can still be reached through its Id, for example from the history. The page
// then takes the Id as its current one but has no record, shows nothing and disables its tabs and
// the delete button.
TEST_F(RelativeLoadTest, ARelativeThatNoLongerExistsClearsTheFormButKeepsItsPlaceInTheHistory) {
    const qint64 full = AddFullRelative();
    page->LoadRelativeRecord(full, -1);
    // Leaves unsaved text in the notes tab, so the test can see that both the text and its change
    // flag go.
    page->RelativeResearch->MyNotes->setPlainText("typed");
    // Specific_Note is what checks the profile box. The row is changed behind the page's back, so
    // the page has to be told to read the profile's part again.
    App::db->Execute("UPDATE RelativeToProfile SET Specific_Note = 1 WHERE RelativeId = ?", {full});
    page->OnProfileChange();
    // These assertions make sure that there is something to clear. Without them the empty fields
    // expected below would prove nothing.
    ASSERT_TRUE(page->ProfileMRCA->isChecked());
    ASSERT_NE(page->AncestryDetails->text(), "");
    ASSERT_NE(page->StatusDate->text(), "");
    // An Id beyond the one relative that the test has stored, so the load finds no row.
    const qint64 missing = full + 100;
    page->LoadRelativeRecord(missing, -1);
    // Nothing of the relative before stays either.
    EXPECT_EQ(page->AncestryDetails->text(), "");
    // No choice at all, where an existing relative without a status would show New.
    EXPECT_EQ(page->btnStatusSelect->currentIndex(), -1);
    EXPECT_EQ(page->StatusDate->text(), "");
    EXPECT_FALSE(page->ProfileMRCA->isChecked());
    EXPECT_FALSE(page->isLocked);
    EXPECT_EQ(page->RelativeId, missing);
    EXPECT_EQ(page->RelativeKey->text(), QString::number(missing));
    EXPECT_EQ(App::Options.LastRelativeId, missing);
    EXPECT_EQ(page->LastRelative, QVector<qint64>({full, missing}));
    EXPECT_FALSE(page->RelativeRecord.has_value());
    EXPECT_EQ(page->Relative_Name->text(), "");
    EXPECT_EQ(page->RelativeName->text(), "");
    EXPECT_EQ(page->Links->Email->text(), "") << "nor in the links panel";
    EXPECT_EQ(page->SourceList->RowCount(), 0);
    EXPECT_EQ(page->RelativeResearch->MyNotes->toPlainText(), "");
    EXPECT_FALSE(page->RelativeResearch->hasDataChanged);
    EXPECT_FALSE(page->btnDeleteRelative->isEnabled());
    EXPECT_FALSE(page->aPagePanel->isEnabled());
    EXPECT_FALSE(page->isDataChanged);
}

// The same change signal fires for text set by the load and for text that the user types. The load
// has to end with the flag down, and a later change has to raise it.
TEST_F(RelativeLoadTest, TextSetWhileLoadingIsNoEditButTypingIs) {
    const qint64 full = AddFullRelative();
    page->LoadRelativeRecord(full, -1);
    EXPECT_FALSE(page->isDataChanged);
    for (CustomTextField* field : {page->Relative_Name, page->Phone, page->Links->Email}) {
        // Lowered before each field; otherwise the flag raised by the first one would hide a field
        // that does not report its edits.
        page->isDataChanged = false;
        field->setText("typed");
        EXPECT_TRUE(page->isDataChanged) << field->objectName().toStdString();
    }
    // The multi-line areas are a different kind of widget from the fields above, so one of them is
    // tried as well.
    page->isDataChanged = false;
    page->FamilyLocations->setPlainText("Dover");
    EXPECT_TRUE(page->isDataChanged);
}

// The disguise is for display only. The fields become read-only with it, since an edit of the
// shown A Smith could otherwise be saved over the stored Ann Smith.
TEST_F(RelativeLoadTest, UnderThePrivacyOptionTheNamesAreDisguisedAndCannotBeEdited) {
    const qint64 full = AddFullRelative();
    // With both options on, the first name shrinks to its initial and the last name stays, so Ann
    // Smith shows as A Smith.
    App::Options.Privatize = true;
    App::UseInitialsLastName = true;
    page->LoadRelativeRecord(full, -1);
    EXPECT_EQ(page->Relative_Name->text(), "A Smith");
    EXPECT_EQ(page->RelativeName->text(), "A Smith");
    EXPECT_EQ(page->AssignMRCAs->SegmentTitle->text(), "DNA Segments for A Smith");
    EXPECT_EQ(page->Contact->text(), "B Smith");
    for (const CustomTextField* field : {page->Relative_Name, page->Contact, page->Links->Email})
        EXPECT_TRUE(field->isReadOnly()) << field->objectName().toStdString();
    // The record behind the page keeps the names as stored, which code that compares or saves
    // names depends on.
    EXPECT_EQ(page->RelativeRecord->Text("Relative_Name"), "Ann Smith");
    EXPECT_EQ(page->RelativeRecord->Text("Contact_Name"), "Bob Smith");

    // The same page must also find its way back: the next load shows the names in full and lets
    // them be edited again.
    App::Options.Privatize = false;
    App::UseInitialsLastName = false;
    page->LoadRelativeRecord(full, -1);
    EXPECT_EQ(page->Relative_Name->text(), "Ann Smith");
    EXPECT_FALSE(page->Relative_Name->isReadOnly());
}

// A note can belong to the relative or to its link with one profile. With Specific_Note set, the
// link's MRCA_Note is shown in place of the relative's Short_Note.
TEST_F(RelativeLoadTest, AProfileNoteIsShownForItsProfileOnly) {
    const qint64 full = AddFullRelative();
    App::db->Execute(
        "UPDATE RelativeToProfile SET MRCA_Note = 'via Pat', Specific_Note = 1 WHERE RelativeId = "
        "?",
        {full});
    page->LoadRelativeRecord(full, -1);
    EXPECT_EQ(page->Note->toPlainText(), "via Pat");
    EXPECT_TRUE(page->ProfileMRCA->isChecked());

    // Quinn has no link row with this relative. The page therefore falls back to the general note,
    // unchecks the box and has no shared DNA to describe.
    window->SetCurrentProfile(otherProfile);
    page->OnProfileChange();
    EXPECT_EQ(page->Note->toPlainText(), "general note");
    EXPECT_FALSE(page->ProfileMRCA->isChecked());
    EXPECT_EQ(page->AncestryDetails->text(), "");
    EXPECT_FALSE(page->isDataChanged);
}

// The failure comes while another relative is still on the page. Its name must not stay there, as
// it would seem to belong to the relative that was asked for.
TEST_F(RelativeLoadTest, ADatabaseErrorIsReportedAndLeavesNothingOfThePreviousRelative) {
    const qint64 full = AddFullRelative();
    const qint64 other = Add("Relatives", {{"Relative_Name", "Bea"}});
    page->LoadRelativeRecord(full, -1);
    {
        // Reads of the table fail while this object lives. The braces end its life before the
        // second attempt.
        TableReadBlocker blocked(*App::db, "Relatives");
        page->LoadRelativeRecord(other, -1);
    }
    // Stops the test when no message came, because the next line takes the first one.
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_TRUE(platform.messages.first().contains(" Database Error: "));
    EXPECT_EQ(page->Relative_Name->text(), "");
    EXPECT_FALSE(page->btnDeleteRelative->isEnabled());
    // The same Id again: the failed attempt must not make the page take this relative as already
    // loaded and skip the read.
    page->LoadRelativeRecord(other, -1);
    EXPECT_EQ(page->Relative_Name->text(), "Bea");
}

// Compares a relative that has one segment and one key with one that has 2000 and 50. A query run
// once per row would make the second count far larger.
TEST_F(RelativeLoadTest, TheNumberOfQueriesDoesNotGrowWithSegmentsOrKeys) {
    const qint64 small = AddFullRelative();
    const qint64 large = Add("Relatives", {{"Relative_Name", "Large"}, {"Surname_List", "Jones"}});
    Add("RelativeToProfile",
        {{"RelativeId", large}, {"ProfileId", profile}, {"DNA_Shared", 15000.0}});
    // The recursive part counts i from 1 to 2000. The chromosome 1 + i % 22 stays within 1 to 22:
    // 21 gives 22, and 22 starts again at 1.
    App::db->Execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
        "INSERT INTO Matches (ProfileId, RelativeId, Chr, Start_Point, End_Point, cMs) "
        "SELECT ?, ?, 1 + i % 22, i, i + 1, 7.5 FROM n",
        {profile, large});
    // Adds the keys K1 to K50, all for source 2.
    App::db->Execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
        "INSERT INTO MatchKeys (RelativeId, MatchSource, MatchKey) SELECT ?, 2, 'K' || i FROM n",
        {large});
    auto queriesOf = [this](qint64 id) {
        // Without this the page could take the relative as the shown one and skip reads, which
        // would make the two counts incomparable.
        page->RelativeId = -1;
        // The profile's tree is read once per profile; each load here reads it again.
        page->AssignMRCAs->MatchProfileId = -1;
        // Created after the resets and just before the load, so the count holds the load's
        // statements alone.
        StatementCounter counter(*App::db);
        page->LoadRelativeRecord(id, -1);
        return counter.Count();
    };
    const int forSmall = queriesOf(small);
    const int forLarge = queriesOf(large);
    EXPECT_EQ(forLarge, forSmall);
    // 12 for the page; the links panel adds the sources and the relative's tree
    // and profile links, the Merge tab the To row, its newest note page and its
    // segment summary.
    EXPECT_LE(forLarge, 18);
    // The full row counts show that the rows were really read, so the equal number of queries is
    // not that of a load that stopped early.
    EXPECT_EQ(page->AssignMRCAs->MatchList->RowCount(), 2000);
    EXPECT_EQ(page->SourceList->RowCount(), 50);
}

// Both group boxes are refilled while the page has an unsaved group. The refill must neither
// replace the typed text nor lower the change flag.
TEST_F(RelativeLoadTest, GroupChoicesIgnoreCaseInTheirOrderAndKeepTheShownGroupAndEdits) {
    for (const char* name : {"smith-Jones", "Åsa-Berg", "Brown-Gray", "åberg-Lind", "adams-Lee"})
        Add("GroupNames", {{"GroupName", QString::fromUtf8(name)}});
    // This group is not among the stored names, so it can't be found again in the refilled rows
    // and has to be kept as text.
    page->UpdateFamilyGroup("Typed-Group");
    page->isDataChanged = true;
    page->LoadGroupNames();
    page->LoadMRCAGroupNames();
    const auto rowsOf = [](const QComboBox& box) {
        QStringList rows;
        for (int row = 0; row < box.count(); ++row) rows.append(box.itemText(row));
        return rows;
    };
    // Sorting by bytes would put Brown before adams and Åsa before åberg. Without regard to case
    // adams comes first, and åberg precedes Åsa because b comes before s.
    const QStringList caseBlind = {"adams-Lee", "Brown-Gray", "smith-Jones", "åberg-Lind",
                                   "Åsa-Berg"};
    EXPECT_EQ(rowsOf(*page->FamilyGroup), caseBlind);
    EXPECT_EQ(rowsOf(*page->AssignMRCAs->GroupName), caseBlind) << "the MRCA tab's group box";
    EXPECT_EQ(page->FamilyGroup->currentText(), "Typed-Group");
    EXPECT_TRUE(page->isDataChanged) << "a pending edit stays pending";
}

// The header's key label shows the relative's Id beside every tab; no other
// text of the page shows it.
TEST_F(RelativeLoadTest, TheRelativesIdIsShownInTheHeaderKeyLabelOnly) {
    // A long, distinctive number: a small Id such as 1 would also turn up inside counts, dates and
    // chromosome numbers.
    const qint64 id = 987654;
    App::db->Execute("INSERT INTO Relatives (Id, Relative_Name) VALUES (?, 'Ann Smith')", {id});
    Add("RelativeToProfile", {{"RelativeId", id}, {"ProfileId", profile}, {"DNA_Shared", 98.4}});
    // The texts are collected from what is visible, so the window has to be open and the page in
    // front.
    window->show();
    window->myPagePanel()->SetSelectedPanelIndex(Main::kRelativeDetailPage);
    page->LoadRelativeRecord(id, -1);
    ASSERT_EQ(page->RelativeId, id);
    // Goes through the handlers of the tab buttons, as a click would, because each tab shows other
    // texts.
    for (void (RelativeContainer::*tab)(int, int) :
         {&RelativeContainer::btnAbout_MouseUp, &RelativeContainer::btnCompare_MouseUp,
          &RelativeContainer::btnDNACompare_MouseUp, &RelativeContainer::btnMergePage_MouseUp,
          &RelativeContainer::btnAhnentafel_MouseUp}) {
        (page->*tab)(0, 0);
        // Lets the pending events of the tab change run before the texts are collected.
        QApplication::processEvents();
        // The added space ends the label's own path, so a widget whose path merely starts with the
        // same letters is not taken for the label.
        const QString keyLabel = ShownTexts::PathOf(*page->RelativeKey) + " ";
        int inKeyLabel = 0;
        // A text that contains the Id passes if it lies in the key label and is nothing but the
        // Id. Any other one is reported with its place.
        for (const ShownTexts::Shown& shown : ShownTexts::Visible()) {
            if (!shown.text.contains(QString::number(id))) continue;
            if (shown.where.startsWith(keyLabel) && shown.text == "987654")
                ++inKeyLabel;
            else
                ADD_FAILURE() << shown.where.toStdString() << ": " << shown.text.toStdString();
        }
        // Exactly one: zero would mean that the label is hidden or empty on this tab, which the
        // loop above would not notice.
        EXPECT_EQ(inKeyLabel, 1) << "the key label shows the Id";
    }
}

}  // namespace
