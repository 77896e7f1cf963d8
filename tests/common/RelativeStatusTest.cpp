/*
 * Checks how a relative's numeric status becomes a name and a one-line note. Names come straight
 * from a code, while the relative lookups take the Id of a stored row, so their cases first insert
 * a relative and pass on the Id that AddRelative returns. An Id without a row gives an empty text,
 * but a stored code outside the list gives "None".
 */
#include "RecordFixture.h"
#include "common/RelativeStatus.h"

namespace {

class RelativeStatusTest : public RecordFixture {
  protected:
    static qint64 AddRelative(const QVariant& note, qint64 status, const QString& date) {
        return Add("Relatives", {{"Short_Note", note}, {"Status", status}, {"Status_Date", date}});
    }
};

TEST_F(RelativeStatusTest, PickersListSixteenNamesUpToTheFirstNone) {
    QStringList names;
    // The loop stops at the first "None", so the codes must run from 0 without a gap: a hole at 5
    // would cut the list to five names.
    for (qint64 code = 0; Globals::ToStatusName(code) != "None"; ++code)
        names.append(Globals::ToStatusName(code));
    EXPECT_EQ(names, QStringList({"New", "Emailed", "No Reply", "No Info", "Analysis", "MRCA",
                                  "No MRCA", "IBS", "No Contact", "Tagged", "Sharing", "Requested",
                                  "No Sharing", "No Tree", "Reviewed", "Adopted"}));
    // The low 32 bits of 1 << 40 are all zero, so a code narrowed to 32 bits would become 0 and
    // read "New".
    for (const qint64 code : {qint64(-1), qint64(16), qint64(1) << 40})
        EXPECT_EQ(Globals::ToStatusName(code), "None") << code;
}

TEST_F(RelativeStatusTest, RelativeStatusNamesTheStoredCode) {
    EXPECT_EQ(Globals::ToRelativeStatus(AddRelative({}, 7, "")), "IBS");
    EXPECT_EQ(Globals::ToRelativeStatus(AddRelative({}, 40, "")), "None");
    EXPECT_EQ(Globals::ToRelativeStatus(Add("Relatives", {{"Relative_Name", "no status"}})), "New");
    EXPECT_EQ(Globals::ToRelativeStatus(999), "");
}

TEST_F(RelativeStatusTest, NoteIsTheShortNoteOrASentenceOfTheStatus) {
    const struct {
        QVariant note;
        qint64 status;
        QString date;
        QString expected;
    } cases[] = {
        {"  cousin via Smiths ", 1, "2020-01-02", "cousin via Smiths"},
        {"   ", 1, "03/04/2021", "Sent Email on 03/04/2021"},
        {QVariant(), 1, "2020-01-02", "Sent Email on 2020-01-02"},
        {"", 0, "", "Added on "},
        {"", 10, "2020-05-06", "Sharing as of 2020-05-06"},
        {"", 11, "2020-05-06", "Sharing Requested 2020-05-06"},
        {"", 3, "2020-05-06", "No Information"},
        {"", 9, "", "Tagged for Later"},
        {"", 12, "", "No Sharing"},
        {"", 15, "", "Adopted"},
        {"", 20, "", "None"},
    };
    // A note of blanks counts as no note, and the date enters the sentence as stored: "03/04/2021"
    // is not reformatted.
    for (const auto& c : cases)
        EXPECT_EQ(Globals::ToRelativeNote(AddRelative(c.note, c.status, c.date)), c.expected)
            << c.status;
    EXPECT_EQ(Globals::ToRelativeNote(999), "");
}

}  // namespace
