/*
 * Runs the commands that write a side and a group onto rows of the Matches table, then reads those
 * rows back. Each test lists its cases in an array, stores one row per case, calls the command
 * once for all of them and compares the returned count and then every row with the case at the
 * same index. Rows that must stay untouched are stored beside those that must change, so a
 * condition that is too wide shows up as well as one that is too narrow. Throughout, quote
 * characters are dropped from a group name before it is stored, and an empty group never replaces
 * a stored one.
 */
#include "common/RecordFixture.h"
#include "segments/SegmentCommands.h"
#include "support/StatementCounter.h"

namespace {

using namespace SegmentCommands;

// Relatives 1 to 4; segments are added per test with L = 5.
class SegmentMarkingTest : public RecordFixture {
  protected:
    // Describes one Matches row. The defaults give an unmarked segment of profile 1 and relative 1
    // on chromosome 7 from 10 to 40, so a case spells out only what sets it apart. Changing a
    // default shifts the meaning of every case that relies on it.
    struct Stored {
        qint64 profile = 1;
        qint64 relative = 1;
        qint64 chr = 7;
        double start = 10.0;
        double end = 40.0;
        QString side = "?";
        QString group;
        QString paternalMrca;
        QString maternalMrca;

        Stored Profile(qint64 id) const { return With(&Stored::profile, id); }
        Stored Relative(qint64 id) const { return With(&Stored::relative, id); }
        Stored OnChr(qint64 number) const { return With(&Stored::chr, number); }
        Stored Span(double from, double to) const {
            return With(&Stored::start, from).With(&Stored::end, to);
        }
        Stored Side(const QString& code) const { return With(&Stored::side, code); }
        Stored Group(const QString& name) const { return With(&Stored::group, name); }
        Stored PaternalMrca(const QString& name) const { return With(&Stored::paternalMrca, name); }
        Stored MaternalMrca(const QString& name) const { return With(&Stored::maternalMrca, name); }

      private:
        // Copies the whole description, sets the one field the member pointer selects and returns
        // the copy. Because the original stays as it was, calls can be chained in any order and on
        // a temporary: Stored().Relative(2).Span(15.0, 35.0) changes three fields and keeps the
        // other defaults.
        template <typename T, typename V>
        Stored With(T Stored::*field, const V& value) const {
            Stored changed = *this;
            changed.*field = value;
            return changed;
        }
    };

    void SetUp() override {
        RecordFixture::SetUp();
        // The borderline cases are worked out from this 5. A different length means recalculating
        // their start and end points.
        App::Options.OverlappingLength = 5;
        AddRelatives({1, 2, 3, 4});
    }
    // Hands back the result of Add, which the tests then use as the row's Id for SideOf, GroupOf
    // and the commands that take ids.
    static qint64 Segment(const Stored& s) {
        return Add("Matches", {{"ProfileId", s.profile},
                               {"RelativeId", s.relative},
                               {"Chr", s.chr},
                               {"Start_Point", s.start},
                               {"End_Point", s.end},
                               {"Side", s.side},
                               {"Grp", s.group},
                               {"Paternal_MRCA", s.paternalMrca},
                               {"Maternal_MRCA", s.maternalMrca}});
    }
    static void Triangulation(qint64 first, qint64 second, qint64 chr, double start, double end) {
        Add("Triangulations", {{"RelativeId1", first},
                               {"RelativeId2", second},
                               {"Chr", chr},
                               {"Start_Point", start},
                               {"End_Point", end}});
    }
    // One flag fills both columns, so a tree group made here is either paternal or maternal, never
    // both or neither.
    static void TreeGroup(qint64 profile, const QString& group, bool paternal) {
        Add("ProfileAhnentafel", {{"ProfileId", profile},
                                  {"GrpName", group},
                                  {"isPaternal", paternal},
                                  {"isMaternal", !paternal}});
    }
    static QString SideOf(qint64 id) {
        return Read("SELECT Side FROM Matches WHERE Id = ?", {id}).toString();
    }
    static QString GroupOf(qint64 id) {
        return Read("SELECT Grp FROM Matches WHERE Id = ?", {id}).toString();
    }
};

// A known side is no protection here: "P" becomes "M" just as "?" does. What holds a row back is
// side B in either letter case, or a name in one of the two MRCA columns.
TEST_F(SegmentMarkingTest, ListedSegmentsTakeTheMarkUnlessBothSidedOrNamed) {
    struct Case {
        const char* what;
        Stored stored;
        bool changed;
    };
    const Case cases[] = {
        {"unknown side", Stored().Side("?").Group("Old"), true},
        {"other known side", Stored().Side("P").Group("Old"), true},
        {"both sides", Stored().Side("B").Group("Old"), false},
        {"both sides in lower case", Stored().Side("b").Group("Old"), false},
        {"paternal MRCA", Stored().Side("?").Group("Old").PaternalMrca("Adam"), false},
        {"maternal MRCA", Stored().Side("?").Group("Old").MaternalMrca("Eve"), false},
    };
    // Filled in the order of the cases, so ids[i] belongs to cases[i]. The checks below depend on
    // that pairing.
    QVector<qint64> ids;
    for (const Case& c : cases) ids.append(Segment(c.stored));
    const qint64 notListed = Segment(Stored().Side("?").Group("Old"));
    // The result counts changed rows, not ids passed in. Seven ids go in, the first two cases
    // change, and the four protected rows and the id 999 add nothing. Both kinds of quotes vanish,
    // which leaves ONeil Smith.
    EXPECT_EQ(MarkListedSegments(ids + QVector<qint64>{999}, {"M", "O'Neil \"Smith\""}), 2);
    for (int i = 0; i < ids.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(SideOf(ids[i]), c.changed ? "M" : c.stored.side) << c.what;
        EXPECT_EQ(GroupOf(ids[i]), c.changed ? "ONeil Smith" : "Old") << c.what;
    }
    EXPECT_EQ(SideOf(notListed), "?");
    // This row was marked M by the call above, so it also shows that an earlier mark can be
    // replaced. The row counts as changed although only its side is written.
    EXPECT_EQ(MarkListedSegments({ids[0]}, {"P", ""}), 1);
    EXPECT_EQ(SideOf(ids[0]), "P");
    EXPECT_EQ(GroupOf(ids[0]), "ONeil Smith") << "an empty group leaves the stored one";
}

// Unlike the command for listed segments, this one leaves any known side alone. A row must also
// belong to the given profile, lie on the triangulation's chromosome and overlap its stretch by at
// least L. Both the given relative and the triangulation's partner qualify.
TEST_F(SegmentMarkingTest, UnknownSegmentsOnTriangulatedStretchesOfEitherRelativeAreMarked) {
    Triangulation(1, 2, 7, 10.0, 40.0);
    Triangulation(3, 1, 0, 0.0, 0.0);  // in common with only
    struct Case {
        const char* what;
        Stored stored;
        bool changed;
    };
    // The stretch runs from 10 to 40. A segment from 35 overlaps it by 40 - 35 = 5, which is just
    // enough, while one from 35.1 reaches only 4.9 and stays unknown. A segment from 5 to 50
    // counts too, since it covers the stretch completely.
    const Case cases[] = {
        {"partner, inside", Stored().Relative(2).Span(15.0, 35.0), true},
        {"the relative itself", Stored().Relative(1).Span(12.0, 30.0), true},
        {"partner, containing", Stored().Relative(2).Span(5.0, 50.0), true},
        {"overlap of L", Stored().Relative(2).Span(35.0, 60.0), true},
        {"overlap short of L", Stored().Relative(2).Span(35.1, 60.0), false},
        {"known side", Stored().Relative(2).Span(15.0, 35.0).Side("P"), false},
        {"MRCA named", Stored().Relative(2).Span(15.0, 35.0).MaternalMrca("Eve"), false},
        {"in common only", Stored().Relative(3).Span(15.0, 35.0), false},
        {"not triangulated", Stored().Relative(4).Span(15.0, 35.0), false},
        {"other chromosome", Stored().Relative(2).OnChr(8).Span(15.0, 35.0), false},
        {"other profile", Stored().Profile(2).Relative(2).Span(15.0, 35.0), false},
    };
    QVector<qint64> ids;
    for (const Case& c : cases) ids.append(Segment(c.stored));
    EXPECT_EQ(MarkUnknownTriangulated(1, 1, {"M", "Jo'nes"}), 4);
    for (int i = 0; i < ids.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(SideOf(ids[i]), c.changed ? "M" : c.stored.side) << c.what;
        // No case sets a group, so an untouched row must still read back as empty.
        EXPECT_EQ(GroupOf(ids[i]), c.changed ? "Jones" : "") << c.what;
    }
    EXPECT_EQ(MarkUnknownTriangulated(1, 4, {"M", "Jones"}), 0) << "no triangulations";

    const qint64 grouped = Segment(Stored().Relative(2).Span(15.0, 35.0).Group("Kept"));
    // Only the row added just above can change. The four rows from the first call now carry M and
    // no longer count as unknown, which is why the result is 1 and not 5.
    EXPECT_EQ(MarkUnknownTriangulated(1, 1, {"P", ""}), 1);
    EXPECT_EQ(SideOf(grouped), "P");
    EXPECT_EQ(GroupOf(grouped), "Kept") << "an empty group leaves the stored one";
}

// The profile plays no part here: rows of profiles 1, 2 and 3 all take the group, as long as
// relative and chromosome match. The stored side neither matters nor changes.
TEST_F(SegmentMarkingTest, TheRelativesGroupReachesEveryProfileOnTheStretchButNotTheSide) {
    struct Case {
        const char* what;
        Stored stored;
        bool changed;
    };
    // The call below marks the stretch from 12.3 to 45.7. Here the overlap must be longer than L:
    // 45.7 - 40.7 and 17.3 - 12.3 both come to 5 and are refused, whereas the triangulation
    // command accepts exactly 5. Keep the two comparisons apart when changing either.
    const Case cases[] = {
        {"own profile", Stored().Span(20.0, 60.0).Side("P"), true},
        {"other profile", Stored().Profile(2).Span(20.0, 60.0).Side("?"), true},
        {"within", Stored().Profile(3).Span(13.0, 44.0), true},
        {"end overlap exactly L", Stored().Profile(2).Span(40.7, 70.0), false},
        {"start overlap exactly L", Stored().Profile(2).Span(1.0, 17.3), false},
        {"other chromosome", Stored().Profile(2).OnChr(8).Span(20.0, 60.0), false},
        {"other relative", Stored().Profile(2).Relative(2).Span(20.0, 60.0), false},
    };
    QVector<qint64> ids;
    for (const Case& c : cases) ids.append(Segment(c.stored));
    EXPECT_EQ(MarkRelativeGroup(1, 7, 12.3, 45.7, "O'Neil"), 3);
    for (int i = 0; i < ids.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(GroupOf(ids[i]), c.changed ? "ONeil" : "") << c.what;
        EXPECT_EQ(SideOf(ids[i]), c.stored.side) << c.what;
    }
    // With no side to write, an empty group leaves nothing to do, so the count is 0 even though
    // three rows match.
    EXPECT_EQ(MarkRelativeGroup(1, 7, 12.3, 45.7, ""), 0);
    EXPECT_EQ(GroupOf(ids[0]), "ONeil") << "an empty group leaves the stored ones";
}

// The relative shares segments with profiles 2 and 3; profile 2's tree knows
// the group as maternal, profile 3's does not know it.
TEST_F(SegmentMarkingTest, GroupsPassToTheRelativesOverlappingSegmentsInEveryProfile) {
    // The names are stored without quotes. The listed O'Neil-Smith can find its tree entry only if
    // the quote is removed before the look-up.
    TreeGroup(2, "Smith-Jones", false);
    TreeGroup(2, "ONeil-Smith", true);
    struct Case {
        const char* what;
        Stored stored;
        const char* group;
        const char* side;
    };
    // The side comes from the tree of the row's own profile, not from the listed row. The "within"
    // row turns from P to M because profile 2 has the group as maternal, while the row of profile
    // 3 takes the group but keeps its P.
    const Case cases[] = {
        {"overlapping", Stored().Profile(2).Span(20.0, 60.0), "Smith-Jones", "M"},
        {"within", Stored().Profile(2).Span(13.0, 44.0).Side("P"), "Smith-Jones", "M"},
        {"short of L", Stored().Profile(2).Span(42.0, 70.0), "", "?"},
        {"other chromosome", Stored().Profile(2).OnChr(8).Span(20.0, 60.0), "", "?"},
        {"tree without the group", Stored().Profile(3).Span(20.0, 60.0).Side("P"), "Smith-Jones",
         "P"},
        {"other relative", Stored().Profile(2).Relative(2).Span(20.0, 60.0), "", "?"},
        {"quoted group", Stored().Profile(2).OnChr(9).Span(20.0, 60.0), "ONeil-Smith", "P"},
        {"own short row", Stored().OnChr(3).Span(30.2, 33.8).Side("M").Group("Before"), "Before",
         "M"},
        {"under an empty group",
         Stored().Profile(2).OnChr(4).Span(20.0, 60.0).Side("M").Group("Kept"), "Kept", "M"},
    };
    QVector<qint64> ids;
    for (const Case& c : cases) ids.append(Segment(c.stored));
    const QVector<ListedGroup> listed{
        {"m", "Smith-Jones", 7, 12, 45, 1}, {"P", "O'Neil-Smith", 9, 12, 45, 1},
        {"M", "After", 3, 30, 33, 1},       {"M", "", 4, 12, 45, 1},
        {"B", "Both", 7, 12, 45, 1},        {"?", "Unknown", 7, 12, 45, 1},
        {"I", "Ibs", 7, 12, 45, 1},
    };
    // Created after the rows are stored, because adding the tree groups also involves the
    // ProfileAhnentafel table that is counted below.
    StatementCounter counter(*App::db);
    EXPECT_EQ(PropagateGroups(listed), 4);
    for (int i = 0; i < ids.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(GroupOf(ids[i]), c.group) << c.what;
        EXPECT_EQ(SideOf(ids[i]), c.side) << c.what;
    }
    EXPECT_EQ(counter.statements.filter("FROM Matches WHERE RelativeId").size(), 1)
        << "the relative is read once for all its listed rows";
    // The three pairs are profile 2 with Smith-Jones, profile 3 with Smith-Jones and profile 2
    // with ONeil-Smith. Two rows of profile 2 take Smith-Jones but share one look-up.
    EXPECT_EQ(counter.statements.filter("ProfileAhnentafel").size(), 3)
        << "one tree look-up per profile and group";
}

}  // namespace
