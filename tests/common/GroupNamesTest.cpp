/*
 * Exercises how a group gets, keeps and changes its colour, surnames and couple in GroupNames, how
 * a rename spreads through other tables, and how a source finds its colour. The tests compare two
 * views, the colour a function returns and the row in the table, because colours are also
 * remembered between reads. Where a test writes past the group functions, it calls
 * ClearGroupColors before reading again. Errors are read from platform.messages, where the group
 * functions report them instead of throwing.
 */
#include "RecordFixture.h"
#include "common/Colors.h"
#include "common/GroupNames.h"
#include "support/TableReadBlocker.h"

namespace {

class GroupNamesTest : public RecordFixture {
  protected:
    // Reads the table itself, so a colour that was returned but not stored does not pass for a
    // stored one.
    static QString StoredColor(const QString& group) {
        return Read("SELECT ColorMe FROM GroupNames WHERE GroupName = ?", {group}).toString();
    }

    // Joins colour, surnames, paternal and maternal name with bars, so an empty column still shows
    // by its place. A row with four empty columns gives "|||", which "none" keeps distinct from a
    // missing row.
    static QString Row(const QString& group) {
        const RowSet row = App::db->Query("SELECT * FROM GroupNames WHERE GroupName = ?", {group});
        if (row.AfterLastRow()) return "none";
        return QStringList({row.Text("ColorMe"), row.Text("SurnameList"), row.Text("Paternal_MRCA"),
                            row.Text("Maternal_MRCA")})
            .join('|');
    }
};

TEST_F(GroupNamesTest, AGroupsColourIsCreatedOnceAndThenReadBack) {
    const QColor first = Globals::GetGroupColor("Smith-Jones", 3);
    EXPECT_EQ(first, App::GetColor(3));
    EXPECT_EQ(StoredColor("Smith-Jones"), Globals::ColorToText(App::GetColor(3)));
    // The index counts only while the group has no row; from then on the stored colour wins over 7
    // and 9 alike.
    EXPECT_EQ(Globals::GetGroupColor("Smith-Jones", 7), first);
    EXPECT_EQ(Globals::GroupColorForPainting("Smith-Jones", 9), first);
    EXPECT_EQ(Count("GroupNames"), 1);
    EXPECT_EQ(Globals::GetGroupColor("\"Smith\"-Jones", 5), first);  // quotes are no part of it
    EXPECT_EQ(Globals::GetGroupColor("smith-jones", 5), App::GetColor(5));  // another group
    EXPECT_EQ(Count("GroupNames"), 2);
}

TEST_F(GroupNamesTest, AnEmptyNameGivesThePaletteColourAndWritesNothing) {
    EXPECT_EQ(Globals::GetGroupColor("", 4), App::GetColor(4));
    EXPECT_EQ(Globals::GetGroupColor("", 30), App::ColorBlack);
    // Once its quotes are taken off, this name is empty too, so it must not become a group.
    EXPECT_EQ(Globals::GetGroupColor("\"\"", 4), App::GetColor(4));
    EXPECT_EQ(Count("GroupNames"), 0);
}

// GetGroupColor would add a row for this unknown name; the painting variant gives the same palette
// colour and leaves the table as it was.
TEST_F(GroupNamesTest, PaintingNeverWrites) {
    EXPECT_EQ(Globals::GroupColorForPainting("Smith-Jones", 3), App::GetColor(3));
    EXPECT_EQ(Count("GroupNames"), 0);
}

// A failed read must not be taken for a group without a row, or Smith-Jones would get a second row
// in a palette colour. The palette colour is given for the moment but not remembered: after the
// block the stored #123456 comes back.
TEST_F(GroupNamesTest, AFailedColourReadAddsNoRow) {
    Add("GroupNames", {{"GroupName", "Smith-Jones"}, {"ColorMe", "#123456"}});
    {
        // Reads of the table fail until this object goes out of scope, so the row count has to
        // wait until after the block.
        TableReadBlocker blocker(*App::db, "GroupNames");
        EXPECT_EQ(Globals::GetGroupColor("Smith-Jones", 3), App::GetColor(3));
        EXPECT_EQ(Globals::GetGroupColor("Brown-Green", 3), App::GetColor(3));
    }
    EXPECT_EQ(Count("GroupNames"), 1);
    EXPECT_TRUE(platform.messages.isEmpty());
    EXPECT_EQ(Globals::GetGroupColor("Smith-Jones", 3), QColor(0x12, 0x34, 0x56));
}

TEST_F(GroupNamesTest, WritesShowAtTheNextRead) {
    // This first read leaves a remembered colour behind, which the writes that follow have to
    // displace.
    EXPECT_EQ(Globals::GetGroupColor("Smith-Jones", 3), App::GetColor(3));
    Globals::UpdateGroupColor("Smith-Jones", "#102030");
    EXPECT_EQ(Globals::GroupColorForPainting("Smith-Jones", 3), QColor(0x10, 0x20, 0x30));
    Globals::UpdateGroup("Smith-Jones", QColor(0x40, 0x50, 0x60), {}, {}, {});
    EXPECT_EQ(Globals::GetGroupColor("Smith-Jones", 3), QColor(0x40, 0x50, 0x60));
    App::db->Execute("UPDATE GroupNames SET ColorMe = '#010203'");  // as the tables page does
    Globals::ClearGroupColors();
    EXPECT_EQ(Globals::GetGroupColor("Smith-Jones", 3), QColor(1, 2, 3));
}

// A generation in brackets at the end is cut off together with the blank before it: "John Smith
// (3)" is stored as "John Smith" and "(4)" as nothing. A name without one is stored as it comes,
// outer blanks included.
TEST_F(GroupNamesTest, UpdateGroupWritesTheCoupleWithoutGenerations) {
    Globals::UpdateGroup("Smith-Jones", QColor(0x10, 0x20, 0x30), "Jones,Smith", "John Smith (3)",
                         "(4)");
    EXPECT_EQ(Row("Smith-Jones"), "#102030|Jones,Smith|John Smith|");
    // An empty surname list leaves the stored one alone, while the colour and the paternal name
    // are overwritten.
    Globals::UpdateGroup("Smith-Jones", QColor(0x10, 0x20, 0x31), "", " John Smith ", "");
    EXPECT_EQ(Row("Smith-Jones"), "#102031|Jones,Smith| John Smith |");
    EXPECT_EQ(Count("GroupNames"), 1);
}

TEST_F(GroupNamesTest, RecolouringKeepsOrAddsOneRow) {
    Add("GroupNames", {{"GroupName", "Smith-Jones"}, {"ColorMe", "#123456"}});
    // Without a colour to set, a group that has a row keeps the colour it has.
    Globals::UpdateGroupColor("Smith-Jones", "");
    EXPECT_EQ(StoredColor("Smith-Jones"), "#123456");
    // An empty name adds nothing, so the two rows counted below are Smith-Jones and Brown-Green,
    // which had no row and gets one even though no colour was given.
    Globals::UpdateGroupColor("", "#FFFFFF");
    Globals::UpdateGroupColor("Brown-Green", "");
    EXPECT_EQ(Count("GroupNames"), 2);
    const QColor added = Globals::TextToColor(StoredColor("Brown-Green"));
    bool fromPalette = false;
    // The test does not fix which palette colour a new group receives, only that it comes from
    // indexes 2 to 18.
    for (qint64 index = 2; index <= 18; ++index) fromPalette |= App::GetColor(index) == added;
    EXPECT_TRUE(fromPalette) << StoredColor("Brown-Green").toStdString();
}

// Several rows may bear one name. Reading and recolouring must agree on the first of them, or a
// new colour would not show. Case matters here, so smith-jones is another group and keeps #111111.
TEST_F(GroupNamesTest, RecolouringReachesTheGroupsFirstRowOnly) {
    Add("GroupNames", {{"GroupName", "Smith-Jones"}, {"ColorMe", "#123456"}});
    Add("GroupNames", {{"GroupName", "Smith-Jones"}, {"ColorMe", "#654321"}});
    Add("GroupNames", {{"GroupName", "smith-jones"}, {"ColorMe", "#111111"}});
    EXPECT_EQ(Globals::GroupColorForPainting("Smith-Jones", 0), QColor(0x12, 0x34, 0x56));
    Globals::UpdateGroupColor("Smith-Jones", "#102030");
    EXPECT_EQ(Globals::GroupColorForPainting("Smith-Jones", 0), QColor(0x10, 0x20, 0x30));
    QStringList colors;
    for (RowSet row = App::db->Query("SELECT ColorMe FROM GroupNames ORDER BY Id");
         !row.AfterLastRow(); row.MoveToNextRow())
        colors.append(row.Text("ColorMe"));
    EXPECT_EQ(colors, (QStringList{"#102030", "#654321", "#111111"}));
}

TEST_F(GroupNamesTest, GroupNamesOfTheTreeCarryTheLinesSurnames) {
    // In ahnentafel numbering the parents of person n are 2n and 2n+1, so numbers 2 and 3 are the
    // father and mother of this person.
    const qint64 person =
        Add("ProfileAhnentafel", {{"ProfileId", 1}, {"Seq", 1}, {"Surname", "Smith"}});
    Add("ProfileAhnentafel", {{"ProfileId", 1}, {"Seq", 2}, {"Surname", "Smith"}});
    Add("ProfileAhnentafel", {{"ProfileId", 1}, {"Seq", 3}, {"Surname", "Jones"}});
    EXPECT_EQ(Globals::UpdateGroupName(person, "Smith-Jones", "Mary Jones", "John Smith", false),
              "Smith-Jones");
    const QString added = Row("Smith-Jones");
    // Smith stands on two rows of the line but is listed once. The call takes the mother before
    // the father, whereas the row holds the paternal name first. The colour in front is not fixed
    // by this test, hence the comparison of the end.
    EXPECT_TRUE(added.endsWith("|Jones,Smith|John Smith|Mary Jones")) << added.toStdString();

    // Another couple under the same name is kept unless replacing is allowed.
    EXPECT_EQ(Globals::UpdateGroupName(person, "Smith-Jones", "MARY JONES", "Jack Smith", false),
              "");
    // Jack Smith against the stored John Smith makes this another couple; the empty result tells
    // the caller that the name was not taken.
    EXPECT_EQ(Row("Smith-Jones"), added);
    EXPECT_EQ(Globals::UpdateGroupName(person, "Smith-Jones", "Mary Jones", "Jack Smith", true),
              "Smith-Jones");
    EXPECT_TRUE(Row("Smith-Jones").endsWith("|Jack Smith|Mary Jones"));
    EXPECT_EQ(Count("GroupNames"), 1);
}

TEST_F(GroupNamesTest, EndOfLineAndEmptyNamesAreNoGroups) {
    EXPECT_EQ(Globals::UpdateGroupName(1, "* end of line *", "a", "b", true), "");
    EXPECT_EQ(Globals::UpdateGroupName(1, "", "a", "b", true), "");
    EXPECT_EQ(Count("GroupNames"), 0);
    Add("GroupNames", {{"GroupName", "Smith-Jones"}, {"ColorMe", "#123456"}});
    // The row holds no couple yet, so John and Mary can be filled in although replacing is off.
    // The surname column stays empty, as this test stores no tree for the person.
    EXPECT_EQ(Globals::UpdateGroupName(1, "Smith-Jones", "Mary", "John", false), "Smith-Jones");
    EXPECT_EQ(Row("Smith-Jones"), "#123456||John|Mary");
}

TEST_F(GroupNamesTest, GroupWriteErrorsAreReportedUnderTheirNames) {
    Add("GroupNames", {{"GroupName", "Smith-Jones"}, {"ColorMe", "#123456"}});
    RefuseWrites("GroupNames");
    Globals::UpdateGroup("Smith-Jones", App::ColorBlack, {}, {}, {});
    Globals::UpdateGroupColor("Smith-Jones", "#000000");
    EXPECT_EQ(Globals::UpdateGroupName(1, "Smith-Jones", "", "", true), "");
    // The prefix is a fixed text and need not match the function called: UpdateGroup reports as
    // UpdateGrpRecord.
    EXPECT_EQ(platform.messages, QStringList({"UpdateGrpRecord Database Error: refused",
                                              "UpdateGroupColor Database Error: refused",
                                              "UpdateGroupName Database Error: refused"}));
}

// Renaming ignores case, unlike the colour functions, for which another case is another group. It
// touches the one column it is given: the profile tree keeps smith-jones after the first call and
// changes with the second.
TEST_F(GroupNamesTest, RenamingReachesEveryCaseOfTheOldName) {
    AddRelatives({3});
    Add("Matches", {{"RelativeId", 3}, {"Grp", "Smith-Jones"}});
    Add("Matches", {{"RelativeId", 3}, {"Grp", "SMITH-JONES"}});
    Add("Matches", {{"RelativeId", 3}, {"Grp", "Brown-Green"}});
    Add("ProfileAhnentafel", {{"ProfileId", 1}, {"GrpName", "smith-jones"}});
    Globals::ChangeDBGroupName(Globals::GroupColumn::MatchesGrp, "smith-jones", "Smith-Johns");
    EXPECT_EQ(Count("Matches", "Grp = 'Smith-Johns'"), 2);
    EXPECT_EQ(Count("Matches", "Grp = 'Brown-Green'"), 1);
    EXPECT_EQ(Count("ProfileAhnentafel", "GrpName = 'smith-jones'"), 1);
    // An empty new name is allowed and clears the column, which takes the entry out of its group.
    Globals::ChangeDBGroupName(Globals::GroupColumn::ProfileAhnentafelGrpName, "Smith-Jones", "");
    EXPECT_EQ(Count("ProfileAhnentafel", "GrpName = ''"), 1);
    Add("Segments", {{"SegmentName", "Brown-Green"}});
    Globals::ChangeDBGroupName(Globals::GroupColumn::SegmentsSegmentName, "brown-green", "B-G");
    // This test puts nothing into this column or the next one, so these two calls show that the
    // rename runs without a message.
    Globals::ChangeDBGroupName(Globals::GroupColumn::NarrativesGrpName, "brown-green", "B-G");
    Globals::ChangeDBGroupName(Globals::GroupColumn::AncestrySegmentsGrp, "brown-green", "B-G");
    EXPECT_EQ(Count("Segments", "SegmentName = 'B-G'"), 1);
    EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(GroupNamesTest, SourceColoursComeFromTheSourceList) {
    EXPECT_EQ(Globals::ColorMe(qint64(2)), App::SourceList.at(2).ColorMe);
    // A fraction is cut off towards zero, not rounded: 3.7 gives entry 3, and -0.5 gives entry 0
    // rather than an index below the list.
    EXPECT_EQ(Globals::ColorMe(3.7), App::SourceList.at(3).ColorMe);
    EXPECT_EQ(Globals::ColorMe(-0.5), App::SourceList.at(0).ColorMe);
    EXPECT_EQ(Globals::ColorMe(qint64(77)), App::ColorBlack);
    // With the list empty, an index that was good a moment ago lies outside it and gives black as
    // well.
    App::SourceList.clear();
    EXPECT_EQ(Globals::ColorMe(qint64(2)), App::ColorBlack);
}

}  // namespace
