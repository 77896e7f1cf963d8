/*
 * Checks the comparison of relatives who share a group. Carriers finds them by group name, while
 * Segments and LinesOfDescent take relative Ids and read the shared segments and the path from the
 * group's couple down towards the relative. A row's group belongs to its parents, so a line begins
 * at twice the row's number and halves down to 2 or 3. The tests store trees and segments through
 * the fixture, then check numbers, order and missing rows.
 */
#include "analysis/GroupComparison.h"

#include "analysis/AnalysisFixture.h"
#include "support/StatementCounter.h"

namespace {

using Ancestor = GroupComparison::Ancestor;

class GroupComparisonTest : public AnalysisFixture {
  protected:
    static void Segment(qint64 relativeId, qint64 profileId, qint64 chr, double start, double end) {
        Add("Matches", {{"ProfileId", profileId},
                        {"RelativeId", relativeId},
                        {"Chr", chr},
                        {"Start_Point", start},
                        {"End_Point", end},
                        {"cMs", end - start},
                        {"Side", "P"},
                        {"Grp", "Smith-Jones"}});
    }
    static QVector<qint64> Numbers(const QVector<Ancestor>& line) {
        QVector<qint64> numbers;
        for (const Ancestor& ancestor : line) numbers.append(ancestor.sequence);
        return numbers;
    }
    // No value and an empty list both come out empty here; the tests tell them apart with
    // has_value.
    static QVector<qint64> Ids(const std::optional<QVector<GroupComparison::Carrier>>& carriers) {
        QVector<qint64> ids;
        for (const GroupComparison::Carrier& carrier : carriers.value_or(QVector<GroupComparison::Carrier>()))
            ids.append(carrier.relativeId);
        return ids;
    }
};

TEST_F(GroupComparisonTest, TheLineRunsFromTheCouplesHusbandDownToAParentOfTheRelative) {
    const qint64 a = Relative("A");
    Person(a, 2, "Father");
    Person(a, 3, "Mother");
    Person(a, 5, "Grandmother", "smith-jones");
    Person(a, 10, "Great-grandfather");
    Person(a, 11, "Great-grandmother");
    // Row 5 holds the group in another letter case: its couple is 10 and 11, and halving gives 10,
    // 5, 2, stopping before the relative's own number 1.
    const QVector<Ancestor> line = GroupComparison::LinesOfDescent({a}, "Smith-Jones");
    EXPECT_EQ(Numbers(line), QVector<qint64>({10, 5, 2}));
    ASSERT_EQ(line.size(), 3);
    EXPECT_EQ(line[0].name, "Great-grandfather");
    EXPECT_EQ(line[0].spouse, "Great-grandmother");
    // Spouses are the even and odd number of a pair: 10 with 11, 5 with 4, 2 with 3.
    EXPECT_EQ(line[1].spouse, "Unknown") << "no row 4";
    EXPECT_EQ(line[2].spouse, "Mother");
    EXPECT_EQ(line[0].born, 1810);
    EXPECT_EQ(line[0].birthPlace, "Born Great-grandfather");
    EXPECT_EQ(line[0].died, 0);
    EXPECT_EQ(line[0].relativeId, a);
    EXPECT_GT(line[0].rowId, 0);
}

TEST_F(GroupComparisonTest, LinesStartAtTheFirstGroupRowAndEndAtAMissingRow) {
    const qint64 own = Relative("Own parents");
    Person(own, 1, "Self", "Smith-Jones");
    Person(own, 2, "Dad");
    Person(own, 3, "Mum");
    const qint64 noHusband = Relative("No husband");
    Person(noHusband, 5, "Grandmother", "Smith-Jones");
    Person(noHusband, 2, "Father");
    const qint64 noFather = Relative("No father");
    Person(noFather, 5, "Grandmother", "Smith-Jones");
    Person(noFather, 10, "Great-grandfather");
    const qint64 twice = Relative("Twice");
    Person(twice, 3, "Mother", "Smith-Jones");
    // This row is stored after row 3, so it starts no line; from 3 the line is 6, 3.
    Person(twice, 2, "Father", "Smith-Jones");
    Person(twice, 6, "Grandfather");
    Person(twice, 4, "Other grandfather");
    const QVector<Ancestor> lines =
        GroupComparison::LinesOfDescent({own, noHusband, noFather, twice, Relative("None")},
                                        "SMITH-JONES");
    // The line of noHusband ends at once, as 10 has no row; that of noFather gives 10 and 5 and
    // ends at the missing 2.
    EXPECT_EQ(Numbers(lines), QVector<qint64>({2, 10, 5, 6, 3}));
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0].spouse, "Mum");
    EXPECT_EQ(GroupComparison::DescentNumbers(0), QVector<qint64>());
    // Twice the largest number would overflow, so no line is given.
    EXPECT_EQ(GroupComparison::DescentNumbers(std::numeric_limits<qint64>::max()),
              QVector<qint64>());
}

TEST_F(GroupComparisonTest, CarriersAreTheProfilesRelativesOnceInTheOrderOfTheirFirstRow) {
    const qint64 late = Relative("Late");
    const qint64 early = Relative("Early");
    const qint64 unlinked = Relative("Unlinked", false);
    const qint64 elsewhere = Relative("Other profile's segments");
    const qint64 none = Relative("No segments");
    // The order of these tree rows, not of the Ids, decides the result: early comes before late.
    Person(early, 2, "x", "Smith-Jones");
    Person(late, 3, "x", "SMITH-JONES");
    Person(early, 3, "x", "smith-jones");
    Person(unlinked, 2, "x", "Smith-Jones");
    Person(elsewhere, 2, "x", "Smith-Jones");
    Person(none, 2, "x", "Smith-Jones");
    for (const qint64 id : {late, early, unlinked}) Segment(id, 1, 1, 1, 20);
    Segment(elsewhere, 2, 1, 1, 20);
    const auto carriers = GroupComparison::Carriers("Smith-Jones", 1);
    EXPECT_EQ(Ids(carriers), QVector<qint64>({early, late, elsewhere, none}));
    QVector<bool> withSegments;
    for (const auto& carrier : *carriers) withSegments.append(carrier.hasSegments);
    EXPECT_EQ(withSegments, QVector<bool>({true, true, true, false}))
        << "segments of any profile count";
    // Unlike the hasSegments mark, Segments keeps to the given profile.
    EXPECT_TRUE(GroupComparison::Segments({elsewhere}, 1).isEmpty());
    EXPECT_FALSE(GroupComparison::Carriers("Nobody-Here", 1).has_value());
    // Asked before any row carries the name, the result has no value; once an unlinked relative
    // carries it, the result is an empty list.
    const auto unlinkedOnly = GroupComparison::Carriers("Unlinked-Only", 1);
    Person(unlinked, 4, "x", "Unlinked-Only");
    EXPECT_FALSE(unlinkedOnly.has_value());
    EXPECT_TRUE(GroupComparison::Carriers("Unlinked-Only", 1).value().isEmpty());
}

TEST_F(GroupComparisonTest, FoldsGroupNamesBeyondAscii) {
    const qint64 a = Relative("A");
    Person(a, 2, "Vater", "Müller-Öberg");
    Person(a, 4, "Urgroßvater");
    EXPECT_EQ(Ids(GroupComparison::Carriers("MÜLLER-ÖBERG", 1)), QVector<qint64>({a}));
    EXPECT_EQ(Numbers(GroupComparison::LinesOfDescent({a}, "müller-öberg")),
              QVector<qint64>({4, 2}));
}

TEST_F(GroupComparisonTest, SegmentsOfTheSelectedRelativesWithTheProfileInOneStatement) {
    const auto statements = [this](int relatives) {
        QVector<qint64> ids;
        for (int i = 0; i < relatives; ++i) {
            ids.append(Relative(QString("R%1").arg(i)));
            Segment(ids.last(), 1, 2, 10, 20);
            // A segment of profile 2, which must not add to the count of one per relative below.
            Segment(ids.last(), 2, 3, 10, 20);
            Person(ids.last(), 2, "Father", "Smith-Jones");
            Person(ids.last(), 4, "Grandfather");
        }
        StatementCounter counter(*App::db);
        EXPECT_EQ(GroupComparison::Segments(ids, 1).size(), relatives);
        EXPECT_EQ(GroupComparison::LinesOfDescent(ids, "Smith-Jones").size(), 2 * relatives);
        GroupComparison::Carriers("Smith-Jones", 1);
        return counter.CountBesidesListedIds();
    };
    EXPECT_EQ(statements(2), statements(30));
    // The default Segment, returned by value for an empty list, has relativeId -1.
    const GroupComparison::Segment segment =
        GroupComparison::Segments({Relative("S")}, 1).value(0, {});
    EXPECT_EQ(segment.relativeId, -1) << "a relative without segments gives none";
}

TEST_F(GroupComparisonTest, BandsChangeWhereTheRelativeChangesLetterCaseIgnored) {
    // Comparison is with the row before alone, so Ann's return after Bob starts a new band: the
    // marks toggle and do not stand for a person.
    EXPECT_EQ(GroupComparison::Bands({"Ann", "ANN", "Bob", "bob", "Ann", "Åsa", "åsa"}),
              QVector<bool>({false, false, true, true, false, true, true}));
    EXPECT_TRUE(GroupComparison::Bands({}).isEmpty());
}

}  // namespace
