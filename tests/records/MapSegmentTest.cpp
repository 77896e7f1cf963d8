/*
 * Checks how a map segment is stored under the current profile: it either widens a stored row that
 * it overlaps or becomes a new row. AddToDatabase takes -1 to search by group, chromosome and
 * side, or a row's id to try that row alone. It answers a new row's id or one of the constants
 * kWidened, kNoProfile and kFailed. Tests put the earlier rows in place directly, store a segment
 * and read the rows back. Two of them instead watch the statements SQLite runs, to keep the search
 * for rows off the other groups.
 */
#include <sqlite3.h>

#include "WriterFixture.h"
#include "common/Colors.h"
#include "records/MapSegment.h"
#include "support/StatementCounter.h"

namespace {

class MapSegmentTest : public WriterFixture {
protected:
    // Matches the group, chromosome and side of StoreRow's defaults, so the positions decide
    // whether the two merge. The generation is 3 against the stored 2, which makes an update
    // visible.
    static MapSegment Segment(double start, double end, const QString& side = "P") {
        MapSegment segment;
        segment.Grp = "Lee-Doe";
        segment.Generation = 3;
        segment.Chr = 3;
        segment.StartPoint = start;
        segment.EndPoint = end;
        segment.Side = side;
        return segment;
    }

    // Writes the row without going through AddToDatabase. The columns given replace the defaults
    // of the same name, and the default ancestors and notes show later what a widening keeps.
    static qint64 StoreRow(double start, double end, Values columns = {}) {
        return AddChanged("Segments",
                          {{"ProfileId", 1},
                           {"SegmentName", "Lee-Doe"},
                           {"Generation", 2},
                           {"Chr", 3},
                           {"Side", "P"},
                           {"Start_Point", start},
                           {"End_Point", end},
                           {"Paternal_Ancestor", "Al Lee"},
                           {"Maternal_Ancestor", "Eve Doe"},
                           {"Description", "my notes"}},
                          columns);
    }

    // Whole numbers print without decimals, so a row from 10.0 to 30.0 reads "10-30".
    static QString Span(qint64 id) {
        const RowSet row = Row("Segments", id);
        return QString("%1-%2").arg(row.Double("Start_Point")).arg(row.Double("End_Point"));
    }
};

TEST_F(MapSegmentTest, WithoutACurrentProfileNothingIsReadOrWritten) {
    main.currentProfile.reset();
    EXPECT_EQ(Segment(10, 20).AddToDatabase(-1), MapSegment::kNoProfile);
    EXPECT_EQ(Count("Segments"), 0);
    // The answer comes before the group is looked after as well; a normal store would have added
    // the missing group here.
    EXPECT_EQ(Count("GroupNames"), 0);
}

TEST_F(MapSegmentTest, AnOverlappingSegmentOfTheGroupWidensItsRow) {
    const qint64 row = StoreRow(15, 30);
    MapSegment segment = Segment(10, 20);
    segment.Notes = "new notes";
    EXPECT_EQ(segment.AddToDatabase(-1), MapSegment::kWidened);
    // The lower start and the higher end win: 10-20 over 15-30 gives 10-30.
    EXPECT_EQ(Span(row), "10-30");
    const RowSet stored = Row("Segments", row);
    EXPECT_EQ(stored.Integer("Generation"), 3);
    EXPECT_EQ(stored.Text("Description"), "new notes");
    EXPECT_EQ(stored.Text("Paternal_Ancestor"), "Al Lee") << "empty names keep the stored ones";
    EXPECT_EQ(Count("Segments"), 1);
    // The record is not given the id of the row it widened.
    EXPECT_EQ(segment.Id, -1);
}

TEST_F(MapSegmentTest, OnlyARealOverlapOfTheSameProfileChromosomeSideAndGroupMerges) {
    // The stored row is 15-30 unless the case changes it. "Touching" stores 5-10 against 10-20,
    // which share just the point 10, and that is no overlap. The Swedish name is there because
    // SQLite's own case folding covers ASCII letters alone.
    const struct {
        const char* what;
        double start;
        double end;
        QString side;
        QString group;
        Values stored;
        bool merges;
    } cases[] = {
        {"touching", 10, 20, "P", "Lee-Doe", {{"End_Point", 10.0}, {"Start_Point", 5.0}}, false},
        {"other side", 10, 20, "M", "Lee-Doe", {}, false},
        {"other chromosome", 10, 20, "P", "Lee-Doe", {{"Chr", 4}}, false},
        {"other profile", 10, 20, "P", "Lee-Doe", {{"ProfileId", 2}}, false},
        {"group in other case", 10, 20, "P", "lee-doe", {}, true},
        {"group beyond ASCII", 10, 20, "P", "åsa-öberg", {{"SegmentName", "ÅSA-ÖBERG"}}, true},
        {"other group", 10, 20, "P", "Lee-Doer", {}, false},
        {"side in other case", 10, 20, "p", "Lee-Doe", {}, true},
    };
    for (const auto& c : cases) {
        // Starting from an empty table makes the count plain: 1 row after a merge, 2 after a new
        // one.
        App::db->Execute("DELETE FROM Segments");
        StoreRow(15, 30, c.stored);
        MapSegment segment = Segment(c.start, c.end, c.side);
        segment.Grp = c.group;
        const qint64 answer = segment.AddToDatabase(-1);
        EXPECT_EQ(answer == MapSegment::kWidened, c.merges) << c.what;
        EXPECT_EQ(Count("Segments"), c.merges ? 1 : 2) << c.what;
        // Without a merge the answer is the new row's id. The row belongs to the current profile,
        // 1, even where the stored one belongs to 2.
        if (!c.merges) {
            EXPECT_EQ(Row("Segments", answer).Integer("ProfileId"), 1) << c.what;
        }
    }
}

// A new segment finds the rows it may widen on the group's index, whatever
// the case of the stored names: no read of every stored segment.
TEST_F(MapSegmentTest, TheRowsToWidenAreFoundOnTheGroupIndex) {
    StoreRow(15, 30, {{"SegmentName", "LEE-DOE"}});
    StoreRow(15, 30, {{"SegmentName", "Other"}});
    MapSegment segment = Segment(10, 20);
    // Made after the rows are stored, so that it sees just the statements of the store under test.
    StatementCounter counter(*App::db);
    EXPECT_EQ(segment.AddToDatabase(-1), MapSegment::kWidened);
    const QStringList reads = counter.statements.filter("FROM Segments");
    // With no statement found the loop below would pass without checking anything.
    ASSERT_FALSE(reads.isEmpty());
    for (QString sql : reads) {
        // The plan of the statement as run, its values bound as anything.
        const int values = int(sql.count('?'));
        // The plan is asked for without running the statement, so the values do not matter, but
        // each placeholder gets one.
        QVariantList any;
        for (int i = 0; i < values; ++i) any.append(1);
        for (RowSet plan = App::db->Query("EXPLAIN QUERY PLAN " + sql, any); !plan.AfterLastRow();
             plan.MoveToNextRow()) {
            const QString detail = plan.Text("detail");
            // SQLite names the index in this text when it reads the table through one; a plain
            // scan of the table names none.
            if (detail.contains("Segments")) {
                EXPECT_TRUE(detail.contains("INDEX")) << detail.toStdString() << "\n"
                                                      << sql.toStdString();
            }
        }
    }
}

// The work of the engine in the reads of stored segments while the segment is stored.
class SegmentReadSteps {
  public:
    // SQLite calls Note as a statement finishes and hands it this object's address, so the object
    // must stay where it is while it counts. A connection has one trace callback, and this
    // replaces whichever was set.
    explicit SegmentReadSteps(Database& db) : m_db(db) {
        sqlite3_trace_v2(m_db.Handle(), SQLITE_TRACE_PROFILE, Note, this);
    }
    // Ends the tracing before the object is gone; SQLite would otherwise go on calling Note with a
    // dangling pointer.
    ~SegmentReadSteps() { sqlite3_trace_v2(m_db.Handle(), 0, nullptr, nullptr); }
    // A copy would end the tracing of the first object when destroyed, and the callback would
    // never know the copy.
    SegmentReadSteps(const SegmentReadSteps&) = delete;
    SegmentReadSteps& operator=(const SegmentReadSteps&) = delete;

    qint64 steps = 0;

  private:
    // For this event SQLite passes the statement third and the time taken fourth, which is not
    // needed here.
    static int Note(unsigned, void* counter, void* statement, void*) {
        auto* stmt = static_cast<sqlite3_stmt*>(statement);
        const QString sql = QString::fromUtf8(sqlite3_sql(stmt));
        // Counts reads and leaves out inserts that select from the table. The last argument of the
        // status call sets the statement's counter back to zero, so a prepared statement that is
        // run again adds just its new steps.
        if (sql.contains("FROM Segments") && !sql.startsWith("INSERT"))
            static_cast<SegmentReadSteps*>(counter)->steps +=
                sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_VM_STEP, 1);
        return 0;
    }
    Database& m_db;
};

// The stored names that fold as the group does are sought on the group index
// among the names that can fold alike: the other groups' names, however many,
// are not walked.
TEST_F(MapSegmentTest, TheLookUpOfTheGroupsNamesDoesNotWalkTheOtherGroups) {
    // Adds the groups "Lee-Doe from" up to "Lee-Doe to-1"; from must be below to, as the first is
    // written in any case. Their names begin like the group sought and so lie close to it on the
    // index, where a loose range would run into them.
    const auto storeGroups = [](int from, int to) {
        App::db->Execute(
            "WITH RECURSIVE n(i) AS (SELECT ? UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
            "INSERT INTO Segments (ProfileId, SegmentName, Chr, Side, Start_Point, End_Point) "
            "SELECT 1, 'Lee-Doe ' || i, 3, 'P', 100, 101 FROM n",
            {from, to});
    };
    // Must make a new row, or the two measurements would not compare the same work. 40-41 and
    // 50-51 overlap neither each other nor the stored 15-30, and the other groups lie at 100-101.
    const auto stepsOfAStore = [](double start) {
        SegmentReadSteps counter(*App::db);
        EXPECT_GT(Segment(start, start + 1).AddToDatabase(-1), 0);
        return counter.steps;
    };
    StoreRow(15, 30, {{"SegmentName", "LEE-DOE"}});
    storeGroups(0, 10);
    const qint64 few = stepsOfAStore(40);
    storeGroups(10, 1000);
    const qint64 many = stepsOfAStore(50);
    // Between the two stores the other groups grow from 10 to 1,000. A walk over them would grow
    // about a hundredfold, so a factor of two tells the cases apart and leaves room for small
    // differences, such as the row added by the first store.
    EXPECT_LE(many, few * 2) << few << " steps beside 10 other groups, " << many
                             << " beside 1,000";
    // Overlaps the stored "LEE-DOE" at 15-30, so the low step count is not reached by missing
    // names in other case.
    EXPECT_EQ(Segment(20, 35).AddToDatabase(-1), MapSegment::kWidened)
        << "the stored name in other case is found";
}

TEST_F(MapSegmentTest, AGivenIdLimitsTheSearchToThatRow) {
    const qint64 first = StoreRow(15, 30);
    const qint64 second = StoreRow(12, 18, {{"SegmentName", "Other"}});
    // The row named by its id is widened although its group is "Other": 12-18 becomes 10-20. The
    // first row has the right group and overlaps as well, but is left alone.
    EXPECT_EQ(Segment(10, 20).AddToDatabase(second), MapSegment::kWidened);
    EXPECT_EQ(Span(second), "10-20");
    EXPECT_EQ(Span(first), "15-30");
    // The first row is still 15-30, which 40-50 does not meet. The given id does not force a
    // merge, and no other row is tried.
    EXPECT_GT(Segment(40, 50).AddToDatabase(first), 0) << "no overlap: a new row";
    EXPECT_EQ(Count("Segments"), 3);
}

TEST_F(MapSegmentTest, StoredNotesStayWhenNoneAreGivenOrATemporarySegmentGrowsTheRow) {
    const qint64 row = StoreRow(15, 30);
    EXPECT_EQ(Segment(10, 20).AddToDatabase(-1), MapSegment::kWidened);
    EXPECT_EQ(Row("Segments", row).Text("Description"), "my notes");
    // Carries notes of its own, which in the overlap test replaced the stored ones. Here Layer is
    // set to 1 and the row is given by its id, and the row keeps "my notes" while it grows from
    // 10-30 to 10-35.
    MapSegment temporary = Segment(25, 35);
    temporary.Layer = 1;
    temporary.Notes = "Bob Lee\nAnn Roe";
    EXPECT_EQ(temporary.AddToDatabase(row), MapSegment::kWidened);
    EXPECT_EQ(Row("Segments", row).Text("Description"), "my notes");
    EXPECT_EQ(Span(row), "10-35");
}

TEST_F(MapSegmentTest, APermanentConfirmedSegmentMakesTheRowItWidensSo) {
    // Both flags start at 0, so that a later true can come from the permanent segment alone.
    const qint64 row = StoreRow(15, 30, {{"isConfirmed", 0}, {"IsStatic", 0}});
    EXPECT_EQ(Segment(25, 35).AddToDatabase(-1), MapSegment::kWidened);
    EXPECT_FALSE(Row("Segments", row).Boolean("IsStatic")) << "a temporary one leaves it";
    MapSegment permanent = Segment(10, 20);
    permanent.isConfirmed = true;
    permanent.isPermanent = true;
    EXPECT_EQ(permanent.AddToDatabase(-1), MapSegment::kWidened);
    const RowSet stored = Row("Segments", row);
    EXPECT_TRUE(stored.Boolean("isConfirmed"));
    EXPECT_TRUE(stored.Boolean("IsStatic"));
    EXPECT_EQ(stored.Text("Description"), "my notes");
    // Overlaps the row, by now 10-35, without being permanent: the flag is raised by a widening
    // but not lowered by one.
    EXPECT_EQ(Segment(12, 22).AddToDatabase(-1), MapSegment::kWidened);
    EXPECT_TRUE(Row("Segments", row).Boolean("IsStatic")) << "nothing makes it temporary again";
}

TEST_F(MapSegmentTest, ANewRowTakesTheRecordAndItsColourElseTheGroups) {
    // The group has a colour of its own that differs from the red assigned below, so the checks
    // can tell which of the two was used.
    Add("GroupNames", {{"GroupName", "Lee-Doe"}, {"ColorMe", "#112233"}});
    MapSegment segment = Segment(10, 20);
    segment.PaternalMRCA = "Al Lee";
    segment.Notes = "n";
    segment.Layer = 2;
    segment.isConfirmed = true;
    segment.isPermanent = true;
    segment.isFalsePositive = true;
    segment.CrossesCentrometre = true;
    segment.SetSegmentColor(Qt::red);
    const qint64 id = segment.AddToDatabase(-1);
    ASSERT_GT(id, 0);
    const RowSet row = Row("Segments", id);
    EXPECT_EQ(row.Text("SegmentName"), "Lee-Doe");
    EXPECT_EQ(row.Integer("Layer"), 2);
    EXPECT_EQ(row.Text("Paternal_Ancestor"), "Al Lee");
    EXPECT_TRUE(row.Boolean("isConfirmed") && row.Boolean("IsStatic"));
    EXPECT_TRUE(row.Boolean("CrossesCentrometre"));
    EXPECT_EQ(row.Value("IsFalsePositive"), QVariant()) << "never written";
    EXPECT_EQ(row.Text("ColorMe"), "#FF0000") << "the assigned colour";
    EXPECT_EQ(row.Text("Description"), "n");
    // SegmentColor answers the group's colour even though red was assigned and written to the row;
    // the assigned one stays in mSegmentColor.
    EXPECT_EQ(segment.SegmentColor(), QColor(0x11, 0x22, 0x33)) << "not the assigned colour";
    EXPECT_EQ(segment.mSegmentColor, QColor(Qt::red));
    // Lies clear of 10-20 and so becomes a new row, which takes the group's colour because none
    // was assigned.
    const qint64 unassigned = Segment(40, 50).AddToDatabase(-1);
    EXPECT_EQ(Row("Segments", unassigned).Text("ColorMe"), "#112233");
}

TEST_F(MapSegmentTest, AGroupWithoutARowGetsOneWithTheGenerationsColour) {
    // No GroupNames row exists yet, so neither an assigned nor a group colour is at hand. The
    // colour of generation 3 goes into both the new group and the segment.
    const qint64 id = Segment(10, 20).AddToDatabase(-1);
    EXPECT_EQ(Read("SELECT ColorMe FROM GroupNames WHERE GroupName = 'Lee-Doe'"),
              Globals::ColorToText(App::GetColor(3)));
    EXPECT_EQ(Row("Segments", id).Text("ColorMe"), Globals::ColorToText(App::GetColor(3)));
}

TEST_F(MapSegmentTest, ADatabaseErrorHasAnAnswerOfItsOwn) {
    StoreRow(15, 30);
    RefuseWrites("Segments");
    // 10-20 overlaps the stored row and fails while widening it; 40-50 overlaps nothing and fails
    // while inserting. Both ways give the same answer and show one message each.
    EXPECT_EQ(Segment(10, 20).AddToDatabase(-1), MapSegment::kFailed);
    EXPECT_EQ(Segment(40, 50).AddToDatabase(-1), MapSegment::kFailed);
    ASSERT_EQ(platform.messages.size(), 2);
    EXPECT_TRUE(platform.messages.first().startsWith("MapSegment/AddToDatabase"));
}

}  // namespace
