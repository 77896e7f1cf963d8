/*
 * Checks how a text of addresses separated by semicolons is split, and which relatives the
 * resulting addresses find.
 */
#include "common/RecordFixture.h"
#include "relatives/RelativeListSets.h"

namespace {

class RelativeListSetsTest : public RecordFixture {};

TEST_F(RelativeListSetsTest, EmptyAddressPiecesListNobody) {
    // Pieces are trimmed, and blank ones dropped.
    EXPECT_EQ(RelativeList::EmailAddresses(" a@x.org;;b@y.org; ;"),
              QStringList({"a@x.org", "b@y.org"}));
    for (const char* text : {"", ";", ";;", " ; "})
        EXPECT_TRUE(RelativeList::EmailAddresses(text).isEmpty()) << text;

    const qint64 same = Add("Relatives", {{"Relative_Name", "Same"}, {"Contact_Email", "A@X.org"}});
    Add("Relatives", {{"Relative_Name", "Empty"}, {"Contact_Email", ""}});
    Add("Relatives", {{"Relative_Name", "Longer"}, {"Contact_Email", "ja@x.org"}});
    Add("Relatives", {{"Relative_Name", "Wild"}, {"Contact_Email", "a@xyorg"}});
    EXPECT_EQ(RelativeList::RelativesWithEmails(RelativeList::EmailAddresses("a@x.org;;")),
              QVector<qint64>{same});
    EXPECT_TRUE(RelativeList::RelativesWithEmails(RelativeList::EmailAddresses(";")).isEmpty());
    EXPECT_TRUE(RelativeList::RelativesWithEmails({"a@x_org", "%"}).isEmpty());
}

}  // namespace
