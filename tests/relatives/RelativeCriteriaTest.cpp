/*
 * Checks three small rules behind the criteria for listing relatives: when a relative counts as
 * new, which neighbours in a list carry the same text, and which criteria are limited to the
 * current profile. The rules work on plain values, so neither a database nor the real date is
 * needed.
 */
#include <gtest/gtest.h>

#include "relatives/RelativeCriteria.h"

namespace {

using namespace RelativeCriteria;

// Which texts have a neighbour of the same text, as the identical criteria list them.
QVector<bool> HasEqualNeighbour(const QVector<QString>& texts, bool emptyMatches) {
    // The object remembers the text of the previous call, so the texts must be passed in list
    // order and one object serves one list.
    EqualNeighbours neighbours(emptyMatches);
    QVector<bool> kept(texts.size(), false);
    for (qsizetype at = 0; at < texts.size(); ++at) {
        // The first text has nothing before it and must not report a match; that keeps the index
        // at - 1 below from going under zero.
        if (!neighbours.SameAsBefore(texts.at(at))) continue;
        kept[at - 1] = true;
        kept[at] = true;
    }
    return kept;
}

// The distance counts both ways, so a date up to the given days ahead is new as well. 03/09/2024
// is read month first, one day before today. A text that is no date counts as very far away:
// "soon" passes with 99999 days but not with 2. A status other than 0 is not new even today.
TEST(RelativeCriteriaTest, ARelativeIsNewWhileItsNewStatusIsAtMostTheDaysAway) {
    const QDate today(2024, 3, 10);
    const struct {
        qint64 status;
        const char* date;
        qint64 days;
        bool isNew;
    } cases[] = {
        {0, "2024-03-10", 0, true},  {0, "2024-03-09", 0, false}, {0, "2024-03-08", 2, true},
        {0, "2024-03-07", 2, false}, {0, "2024-03-11", 2, true},  {0, "2024-03-13", 2, false},
        {0, "03/09/2024", 2, true},  {1, "2024-03-10", 2, false}, {0, "", 2, false},
        {0, "soon", 99999, true},    {0, "soon", 2, false},       {0, "2024-02-30", 2, false},
    };
    for (const auto& test : cases)
        EXPECT_EQ(isNewRelative(test.status, test.date, today, test.days), test.isNew)
            << test.status << " " << test.date << " " << test.days;
}

// The comparison looks one text back, so equal texts must stand next to each other to be found.
// The flag decides whether two empty texts count as equal.
TEST(RelativeCriteriaTest, OnlyNeighboursWithTheSameTextInAnyCaseAreKept) {
    const QVector<QString> texts{"",     "",     "Anna", "ANNA", "Bert",
                                 "Carl", "carl", "Dora", "Åsa",  "ÅSA"};
    EXPECT_EQ(HasEqualNeighbour(texts, true),
              QVector<bool>({true, true, true, true, false, true, true, false, true, true}));
    EXPECT_EQ(HasEqualNeighbour(texts, false),
              QVector<bool>({false, false, true, true, false, true, true, false, true, true}));
    EXPECT_TRUE(HasEqualNeighbour({}, true).isEmpty());
    EXPECT_EQ(HasEqualNeighbour({"solo"}, true), QVector<bool>({false}));
}

// Criteria are recognised in any letter case, as the lower-case text shows.
TEST(RelativeCriteriaTest, OnlyTheIdenticalCriteriaReachBeyondTheProfile) {
    EXPECT_FALSE(IsProfileCriterion(kIdenticalNames));
    EXPECT_FALSE(IsProfileCriterion("relatives with identical emails"));
    EXPECT_TRUE(IsProfileCriterion("Show All Relatives"));
    EXPECT_TRUE(IsProfileCriterion(kNewRelatives));
}

}  // namespace
