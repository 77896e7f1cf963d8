#include <gtest/gtest.h>

#include "reports/ConfirmationFixture.h"
#include "reports/ConfirmationGroups.h"

namespace {

using ConfirmationGroups::AssociatedGroups;
using ConfirmationGroups::TreeGroups;

// A tree whose person n has the group "g<n>".
TreeGroups NumberedTree(qint64 highest) {
    TreeGroups tree;
    for (qint64 n = 1; n <= highest; ++n) tree.insert(n, QString("g%1").arg(n));
    return tree;
}

QStringList Groups(std::initializer_list<qint64> numbers) {
    QStringList groups;
    for (const qint64 n : numbers) groups.append(QString("g%1").arg(n));
    return groups;
}

TEST(ConfirmationGroupsTest, TheCoupleLineAndAncestorsComeInDepthFirstOrder) {
    const struct {
        qint64 seq;
        qint64 limit;
        QStringList expected;
    } cases[] = {
        {3, 15, Groups({3, 6, 12, 13, 7, 14, 15})},
        {5, 45, Groups({5, 2, 10, 20, 40, 41, 21, 42, 43, 11, 22, 44, 45, 23})},
        // The profile person's own group names the profile's parents: left out.
        {1, 7, Groups({2, 4, 5, 3, 6, 7})},
        {2, 7, Groups({2, 4, 5})},
        {2, 3, Groups({2})},
        {3, 0, Groups({3})},
    };
    const TreeGroups tree = NumberedTree(63);
    for (const auto& c : cases)
        EXPECT_EQ(AssociatedGroups(tree, c.seq, c.limit), c.expected) << c.seq << " " << c.limit;
}

TEST(ConfirmationGroupsTest, GapsAndEmptyNamesAreSkippedAndRepeatsKept) {
    TreeGroups tree = NumberedTree(15);
    tree.remove(6);  // its parents 12 and 13 are still visited
    tree.insert(14, {});
    tree.insert(15, "g3");
    EXPECT_EQ(AssociatedGroups(tree, 3, 15), Groups({3, 12, 13, 7, 3}));
}

TEST(ConfirmationGroupsTest, NumbersFarAboveTheSixteenthGenerationAreWalkedWithoutProbing) {
    TreeGroups tree = NumberedTree(5);
    tree.insert(70000, "high");                  // in the tree of 4
    tree.insert(140003, "higher");               // in the tree of 4, beyond the limit below
    tree.insert(Q_INT64_C(1) << 61, "highest");  // fathers only, before 70000
    EXPECT_EQ(AssociatedGroups(tree, 1, 140000), QStringList({"g2", "g4", "high", "g5", "g3"}));
    EXPECT_EQ(AssociatedGroups(tree, 1, std::numeric_limits<qint64>::max()),
              QStringList({"g2", "g4", "highest", "high", "higher", "g5", "g3"}));
    // A number too large to have parent numbers keeps its line of descent
    // only: 2^63 - 1 goes down through mothers to 3.
    EXPECT_EQ(AssociatedGroups(tree, std::numeric_limits<qint64>::max(), 100), QStringList({"g3"}));
}

class ConfirmationTreeTest : public ConfirmationFixture {};

TEST_F(ConfirmationTreeTest, TheTreeIsReadOnceInLowerCaseByTheFirstRowOfEachNumber) {
    AddPerson(3, "Doe", "DOE", "JONES-SMITH");
    AddPerson(3, "Doe", "DOE", "Other-Row");
    AddPerson(6, "Roe", "ROE", "");
    AddPerson(7, "Poe", "POE", "Poe-Moe", 2);
    const std::optional<TreeGroups> tree = ConfirmationGroups::ReadTreeGroups(1);
    ASSERT_TRUE(tree);
    EXPECT_EQ(*tree, TreeGroups({{3, "jones-smith"}, {6, ""}}));
}

}  // namespace
