/*
 * Saves groups through SaveGroupSurnames and reads the GroupNames row back as one line of text, so
 * a single comparison covers colour, surnames and couple. The fixture first builds a small tree,
 * because the surnames of a chosen person's ancestors also go into the list. Later calls in a test
 * build on the row that earlier calls left.
 */
#include "common/Colors.h"
#include "common/RecordFixture.h"
#include "segments/MRCAGroupRecord.h"

namespace {

using MRCAGroupRecord::Choice;
using MRCAGroupRecord::SaveGroupSurnames;

class MRCAGroupRecordTest : public RecordFixture {
  protected:
    void SetUp() override {
        RecordFixture::SetUp();
        // Profile 1's tree: John Smith (2) with his parents Adams (4) and Brown (5);
        // Mary Jones (3).
        john = AddPerson(2, "Smith");
        AddPerson(4, "Adams");
        AddPerson(5, "Brown");
        mary = AddPerson(3, "Jones");
    }
    static qint64 AddPerson(qint64 seq, const QString& surname) {
        return Add(
            "ProfileAhnentafel",
            {{"ProfileId", 1}, {"Seq", seq}, {"Surname", surname}, {"Name", surname + ", X"}});
    }
    // Joins colour, surnames, paternal and maternal MRCA with bars, or gives "none" if no row has
    // exactly this name.
    static QString Row(const QString& group) {
        const RowSet row = App::db->Query("SELECT * FROM GroupNames WHERE GroupName = ?", {group});
        if (row.AfterLastRow()) return "none";
        return QStringList({row.Text("ColorMe"), row.Text("SurnameList"), row.Text("Paternal_MRCA"),
                            row.Text("Maternal_MRCA")})
            .join('|');
    }
    static QString Palette(qint64 index) { return Globals::ColorToText(App::GetColor(index)); }

    // Row ids returned by Add, not Seq numbers; a Choice pairs one with the person's text.
    qint64 john = -1;
    qint64 mary = -1;
};

TEST_F(MRCAGroupRecordTest, ANewGroupTakesTheColourOfItsMRCAsGenerationAndKeepsIt) {
    SaveGroupSurnames("Smith", {john, "Smith, John (5)"}, {}, "Smith, John (5)", "");
    EXPECT_EQ(Row("Smith"), Palette(5) + "|Adams,Brown,Smith|Smith, John|");
    SaveGroupSurnames("Smith", {john, "Smith, John (5)"}, {mary, "Jones, Mary (3)"},
                      "Smith, John (5)", "Jones, Mary (3)");
    // The female of generation 3 adds Jones, but the colour stays that of generation 5 because the
    // row already exists.
    EXPECT_EQ(Row("Smith"), Palette(5) + "|Adams,Brown,Jones,Smith|Smith, John|Jones, Mary");
    EXPECT_EQ(Count("GroupNames"), 1);
}

TEST_F(MRCAGroupRecordTest, TheFemalesGenerationDecidesAndDistantOnesStayBlack) {
    const struct {
        const char* group;
        const char* male;
        const char* female;
        QString color;
    } cases[] = {{"A", "Smith, John (5)", "Jones, Mary (3)", Palette(3)},
                 {"B", "Smith, John (19)", "", Globals::ColorToText(App::ColorBlack)},
                 {"C", "Smith, John", "", Globals::ColorToText(App::ColorBlack)}};
    // Each case needs a new group name, since a saved group would keep its colour. In A the
    // female's 3 wins over the male's 5; 19 and a text without a number both give black.
    for (const auto& test : cases) {
        SaveGroupSurnames(test.group, {john, test.male},
                          QString(test.female).isEmpty() ? Choice{} : Choice{mary, test.female},
                          test.male, test.female);
        EXPECT_EQ(Row(test.group).section('|', 0, 0), test.color) << test.group;
    }
}

TEST_F(MRCAGroupRecordTest, ASegmentWithoutMRCAsLeavesTheGroupsCoupleAndSurnames) {
    Add("GroupNames", {{"GroupName", "Smith-Jones"},
                       {"ColorMe", "#102030"},
                       {"SurnameList", "Jones,Smith"},
                       {"Paternal_MRCA", "Smith, John"},
                       {"Maternal_MRCA", "Jones, Mary"}});
    // The name is cleaned to Smith-Jones before the lookup, so this finds the row above.
    SaveGroupSurnames(" Smith,-Jones ", {}, {}, "", "");
    EXPECT_EQ(Row("Smith-Jones"), "#102030|Jones,Smith|Smith, John|Jones, Mary");
    // A text without a chosen person replaces only its own side of the couple.
    SaveGroupSurnames("Smith-Jones", {}, {}, "Smith, Jack (2)", "");
    EXPECT_EQ(Row("Smith-Jones"), "#102030|Jones,Smith|Smith, Jack|Jones, Mary");
    // An empty group name adds no row.
    SaveGroupSurnames("", {john, "Smith, John (5)"}, {}, "Smith, John (5)", "");
    EXPECT_EQ(Count("GroupNames"), 1);
}

}  // namespace
