/*
 * Checks the table behind the options list: which rows it has, what text each shows, and that
 * typed numbers and flags reach the right option. Rows are addressed by id, and the values live in
 * the global App::Options, which the tests replace with fresh defaults where they need a known
 * start. The displayed texts double as a snapshot for spotting unwanted changes.
 */
#include <gtest/gtest.h>

#include "app/App.h"
#include "options/OptionRows.h"
#include "support/AppFixture.h"

namespace {

class OptionRowsTest : public AppFixture {};

// The texts come in display order with headings left out, so an index here is not an index into
// Rows().
QStringList Values() {
    QStringList values;
    for (const OptionRows::Row& row : OptionRows::Rows())
        if (row.id != OptionRows::kHeadingId) values.append(OptionRows::ValueText(row.id));
    return values;
}

TEST_F(OptionRowsTest, ThirtyOneOptionsUnderFiveHeadingsShowTheDefaults) {
    const auto rows = OptionRows::Rows();
    ASSERT_EQ(rows.size(), 36u);
    QList<int> headings;
    QSet<qint64> ids;
    for (int i = 0; i < int(rows.size()); ++i) {
        if (rows[i].id == OptionRows::kHeadingId)
            headings.append(i);
        else
            ids.insert(rows[i].id);
    }
    // These are row positions, headings included: 5 headings and 31 options make the 36 rows.
    EXPECT_EQ(headings, QList<int>({0, 9, 15, 23, 27}));
    // 31 distinct ids for 31 option rows, together with the loop below, prove that the ids are 1
    // to 31 without a gap or a duplicate.
    EXPECT_EQ(ids.size(), 31);
    for (qint64 id = 1; id <= 31; ++id) EXPECT_TRUE(ids.contains(id)) << id;
    EXPECT_STREQ(rows[23].label, " Log File Options");
    EXPECT_STREQ(rows[13].label, "Load Data for Primary Keys Only");
    EXPECT_STREQ(rows[34].label, "Enable automatic backup?");
    EXPECT_STREQ(rows[35].label, "Signature line of documents");

    // This setting is kept outside App::Options, so it is set by hand before the defaults are
    // compared and put back at the end.
    App::UseResizeMyControls = false;
    EXPECT_EQ(Values(), QStringList({"7",     "10",    "20",    "10",    "5",     "2",
                                     "False", "False", "7",     "200",   "10",    "False",
                                     "0",     "True",  "False", "True",  "False", "False",
                                     "False", "False", "False", "False", "False", "True",
                                     "True",  "False", "False", "False",
                                     UserOptions::DefaultArchivedDomain, "False", ""}));
    App::UseResizeMyControls = true;
    EXPECT_EQ(OptionRows::ValueText(OptionRows::kWindowResizing), "True");
    App::UseResizeMyControls = false;
}

TEST_F(OptionRowsTest, TypedNumbersStoreTheirWholeLeadingNumber) {
    // Reading stops at the first character that cannot continue a whole number, so 12.9 gives 12
    // and -3.7 gives -3. Leading blanks are passed over, and a number too large for 64 bits gives
    // 0 rather than the largest value.
    const struct {
        const char* typed;
        qint64 stored;
    } cases[] = {{"12.9", 12}, {"-5", -5}, {"abc", 0}, {"", 0},
                 {" 30 cM", 30}, {"-3.7", -3}, {"99999999999999999999", 0}};
    for (const auto& c : cases) {
        App::Options = UserOptions();
        OptionRows::SetNumber(1, c.typed);
        EXPECT_EQ(App::Options.HideCMS, c.stored) << c.typed;
        EXPECT_EQ(OptionRows::ValueText(1), QString::number(c.stored)) << c.typed;
    }
    OptionRows::SetNumber(24, "8");
    EXPECT_EQ(App::Options.OverlappingLength, 8);
    OptionRows::SetNumber(10, "8");  // a toggle row takes no number
    EXPECT_TRUE(App::Options.ImportAddRelatives);
}

TEST_F(OptionRowsTest, EveryFlagRowSetsItsOwnOption) {
    // Pairs each row id with the member it should change, so a row wired to the wrong option is
    // caught.
    const struct {
        qint64 id;
        bool UserOptions::*field;
    } cases[] = {
        {10, &UserOptions::ImportAddRelatives},   {11, &UserOptions::ImportFalsePositives},
        {12, &UserOptions::ShowImportHelp},       {13, &UserOptions::ReplaceData},
        {14, &UserOptions::SkipRelatives},        {15, &UserOptions::AddGedMatchKits},
        {16, &UserOptions::LogDuplicates},        {17, &UserOptions::LogSuccesses},
        {18, &UserOptions::UseMemoryJournal},     {19, &UserOptions::Privatize},
        {22, &UserOptions::EnableAutomaticBackup}, {23, &UserOptions::LogMerges},
        {25, &UserOptions::DisplayLongestSegment}, {26, &UserOptions::ProfileSpecificSearchResults},
        {27, &UserOptions::ShowRelativeSaveMsg},  {28, &UserOptions::UsePrimaryKey},
        {29, &UserOptions::AssumeSingleNameIsSurname}, {30, &UserOptions::HideWindow},
    };
    for (const auto& c : cases) {
        for (const bool on : {true, false}) {
            App::Options = UserOptions();
            // The option starts at the opposite value; otherwise a call that did nothing could
            // pass.
            App::Options.*c.field = !on;
            UserOptions expected = App::Options;
            expected.*c.field = on;
            OptionRows::SetFlag(c.id, on);
            EXPECT_EQ(OptionRows::Flag(c.id), on) << c.id;
            // The texts are read from the global options, so they must be captured before the
            // expected set takes its place.
            const QStringList shown = Values();
            App::Options = expected;
            EXPECT_EQ(shown, Values()) << "only option " << c.id << " changed";
        }
    }
}

}  // namespace
