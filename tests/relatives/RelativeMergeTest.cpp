/*
 * Checks how a merge folds one relative's records into another's: a test stores rows for To and
 * From, runs the merge and reads the tables back with SQL. The fixture class supplies the row
 * builders and readers, and the tests use its two fixed ids or take a new pair for each case of a
 * table. Same Person mode carries over more of From's records than Other mode, so several tests
 * run the same rows through both. After a merge that succeeds From is gone; after one that fails
 * the tables must read as before. Some tests also watch the SQL itself, through triggers or a
 * statement counter, and can fail although the merged data is right.
 */
#include "common/RecordFixture.h"
#include "common/RecordLookups.h"
#include "db/Transaction.h"
#include "import/CsvExport.h"
#include "relatives/RelativeMerge.h"
#include "support/StatementCounter.h"

namespace {

using Mode = RelativeMerge::Mode;

// To is the relative that survives a merge and From the one that is deleted by it. Both are plain
// numbers, so the compiler does not notice when they are swapped.
constexpr qint64 kTo = 1;
constexpr qint64 kFrom = 2;

// Every merge field, as the merge page ticks them all.
const QSet<QString> kAllTicks = {
    "Relative_Name",       "Contact_Name", "Contact_Phone",
    "Contact_Email",       "Sex",          "Maternal_Haplogroup",
    "Paternal_Haplogroup", "Ethnicity",    "FamilyGroup",
    "UserDefined",         "Surname_List", "Ancestor_List",
    "Family_Locations",    "Short_Note",   "Research_Notes",
};

// The tables that a merge reads and writes.
const char* const kMergedTables[] = {"Relatives",  "RelativeNotes", "RelativeToProfile",
                                     "Matches",    "MatchKeys",     "Triangulations",
                                     "Ahnentafel", "RelativeLinks", "Profiles"};

// Gives each test the relatives 1 to 5, of which 3 and 4 serve as partners in triangulations.
// Further ids come from NewPair, starting at 10, and 99 stands for a relative that does not exist.
class RelativeMergeTest : public RecordFixture {
  protected:
    void SetUp() override {
        RecordFixture::SetUp();
        AddRelatives({kTo, kFrom, 3, 4, 5});
    }

    // Runs one UPDATE per column. The column name is joined into the SQL because a placeholder can
    // stand for a value but not for a name, so pass only literal column names here. An id without
    // a row changes nothing and raises no error.
    static void SetRelative(qint64 id, Values values) {
        for (const auto& [column, value] : values)
            App::db->Execute("UPDATE Relatives SET " + column + " = ? WHERE Id = ?", {value, id});
    }

    // The value comes back as text whatever its column holds, so an expected number has to be
    // turned into text the same way before it is compared, as the status test does with
    // value.toString().
    static QString Field(qint64 id, const QString& column) {
        return Read("SELECT " + column + " FROM Relatives WHERE Id = ?", {id}).toString();
    }

    // The defaults give two segments equal cM, SNPs and source, so a test that names none of them
    // sees only the change in place. The relative's id goes into Relative_Name, which lets a test
    // tell whose row survived a widening. The returned id is used to find the row again after a
    // merge.
    static qint64 AddSegment(qint64 relative, qint64 profile, qint64 chr, double start, double end,
                             double cMs = 10, qint64 snps = 1000, qint64 source = 1) {
        return Add("Matches", {{"RelativeId", relative},
                               {"ProfileId", profile},
                               {"Chr", chr},
                               {"Start_Point", start},
                               {"End_Point", end},
                               {"cMs", cMs},
                               {"SNPs", snps},
                               {"Match_Source", source},
                               {"Relative_Name", QString("Relative %1").arg(relative)}});
    }

    // Each row of the query as its columns joined with ":".
    static QStringList Joined(const QString& sql, const QVariantList& values) {
        QStringList lines;
        RowSet rows = App::db->Query(sql, values);
        // A fresh row set already stands on its first row, and an empty one is past its last row
        // at once, so the test comes before the first read and no rows give an empty list.
        for (; !rows.AfterLastRow(); rows.MoveToNextRow()) {
            QStringList cells;
            // A whole number stored as a double prints without decimals, which is why expected
            // rows read "1:1:10:20" but "1:1:10:20.04" where there is a fraction.
            for (int column = 0; column < rows.ColumnCount(); ++column)
                cells.append(rows.Value(column).toString());
            lines.append(cells.join(':'));
        }
        return lines;
    }

    // The relative's segments as "profile:chr:start:end", sorted.
    static QStringList Segments(qint64 relative) {
        // The sort is done by the database on the numeric values, so the result does not depend on
        // the order in which a merge stored or moved the rows.
        return Joined(
            "SELECT ProfileId, Chr, Start_Point, End_Point FROM Matches WHERE RelativeId = ? "
            "ORDER BY ProfileId, Chr, Start_Point, End_Point",
            {relative});
    }

    // Every row of the merged tables, table by table.
    static QStringList Dump() {
        // Two dumps are equal only if no row of these nine tables was added, removed or altered in
        // any column, which is how the tests for refused and failed merges show that nothing was
        // left half done. A table missing from the list would go unchecked.
        QStringList lines;
        for (const char* table : kMergedTables) {
            RowSet rows = App::db->Query(QString("SELECT * FROM %1 ORDER BY Id").arg(table));
            for (; !rows.AfterLastRow(); rows.MoveToNextRow()) {
                // The table's name leads each line, so equal rows of two tables cannot be taken
                // for one another.
                QStringList cells{table};
                for (int column = 0; column < rows.ColumnCount(); ++column)
                    cells.append(rows.Value(column).toString());
                lines.append(cells.join('|'));
            }
        }
        return lines;
    }

    // Something of From in every merged table, all of it to be moved or
    // copied in Same Person mode with every field ticked.
    void AddEverything() {
        SetRelative(kFrom, {{"Contact_Email", "b@x"}, {"Family_Tree_URL", "http://tree"}});
        Add("RelativeNotes", {{"RelativeId", kFrom}, {"Research_Notes", "page"}});
        Add("RelativeToProfile", {{"RelativeId", kTo}, {"ProfileId", 1}});
        // Profile 1 has a row on both sides, with a DNA_Shared only on From's, while profile 2 has
        // a row on From's side alone. The first pair is there to be filled and the second row to
        // be moved.
        Add("RelativeToProfile", {{"RelativeId", kFrom}, {"ProfileId", 1}, {"DNA_Shared", 20.0}});
        Add("RelativeToProfile", {{"RelativeId", kFrom}, {"ProfileId", 2}, {"DNA_Shared", 8.0}});
        AddSegment(kTo, 1, 1, 10, 20);
        // This overlaps To's segment of 10 to 20 and widens it to 10 to 25 with the larger 12 cM.
        // The next one lies on a chromosome where To has nothing, so it can only move or go with
        // From.
        AddSegment(kFrom, 1, 1, 15, 25, 12);
        AddSegment(kFrom, 1, 2, 15, 25);
        Add("MatchKeys", {{"RelativeId", kFrom}, {"MatchSource", 1}, {"MatchKey", "k"}});
        Add("Triangulations", {{"RelativeId1", kFrom}, {"RelativeId2", 3}, {"Chr", 4}});
        Add("Ahnentafel", {{"RelativeId", kFrom}, {"Sequence", 1}});
        Add("RelativeLinks", {{"RelativeId", kFrom},
                              {"ProfileId", 1},
                              {"Data_Source", 3},
                              {"The_URL", "http://profile"},
                              {"Type_URL", "Profile"}});
    }

    // A new To and From relative, for one case of a table.
    std::pair<qint64, qint64> NewPair() {
        // Ids rise by two per call and stay clear of the fixed relatives 1 to 6. A table test
        // needs a new pair per run because the merge deletes From and changes To.
        const qint64 to = m_nextId++;
        const qint64 from = m_nextId++;
        AddRelatives({to, from});
        return {to, from};
    }

    // The merge takes From first and To second, while NewPair returns To first. Without arguments
    // this is a Same Person merge with no field ticked.
    static bool Merge(Mode mode = Mode::SamePerson, const QSet<QString>& ticks = {}) {
        return RelativeMerge::Merge(kFrom, kTo, mode, ticks);
    }

  private:
    qint64 m_nextId = 10;
};

// Same Person widens To's segment where From's overlaps it and moves the rest. Other only widens,
// and what does not overlap is dropped with From, so a case with no To segments ends empty in that
// mode.
TEST_F(RelativeMergeTest, SegmentsWidenOrMoveAsTheyOverlap) {
    struct Segment {
        qint64 profile;
        qint64 chr;
        double start;
        double end;
    };
    // The two rounding cases fit an end rounded to one decimal and compared with a start that is
    // not rounded. An end of 20.04 becomes 20.0 and merely touches a start of 20, so both segments
    // stay. An end of 20.06 becomes 20.1 and passes a start of 20.08, so the two join as 10 to 30
    // although the stored values do not meet.
    const struct {
        const char* name;
        QVector<Segment> to;
        QVector<Segment> from;
        // Overlap is judged against the segment as widened so far. In the chain, 40-50 and 45-60
        // make 40-60, which 58-70 then overlaps, giving 40-70. Likewise 10-20 grows to 10-30 by
        // 15-30, and only then does 25-35 reach it and make 10-35.
        QStringList samePerson;  // To's segments after a Same Person merge
        // A From segment that overlaps two of To's widens only the first: 10-20 turns 5-12 into
        // 5-20 and leaves 11-25 alone, though To's two segments now overlap each other further.
        // This holds in both modes.
        QStringList other;       // and after an Other merge
    } cases[] = {
        {"touching ends",
         {{1, 1, 20, 30}},
         {{1, 1, 10, 20}},
         {"1:1:10:20", "1:1:20:30"},
         {"1:1:20:30"}},
        {"end rounds down to the To start",
         {{1, 1, 20, 30}},
         {{1, 1, 10, 20.04}},
         {"1:1:10:20.04", "1:1:20:30"},
         {"1:1:20:30"}},
        {"end rounds up past the To start",
         {{1, 1, 20.08, 30}},
         {{1, 1, 10, 20.06}},
         {"1:1:10:30"},
         {"1:1:10:30"}},
        {"only the first overlap widens",
         {{1, 1, 5, 12}, {1, 1, 11, 25}},
         {{1, 1, 10, 20}},
         {"1:1:5:20", "1:1:11:25"},
         {"1:1:5:20", "1:1:11:25"}},
        {"another profile or chromosome never overlaps",
         {{1, 1, 10, 20}},
         {{2, 1, 10, 20}, {1, 2, 10, 20}},
         {"1:1:10:20", "1:2:10:20", "2:1:10:20"},
         {"1:1:10:20"}},
        {"a chain of three moved segments",
         {},
         {{1, 3, 40, 50}, {1, 3, 45, 60}, {1, 3, 58, 70}},
         {"1:3:40:70"},
         {}},
        {"a widened segment overlapped only in its widened part",
         {{1, 4, 10, 20}},
         {{1, 4, 15, 30}, {1, 4, 25, 35}},
         {"1:4:10:35"},
         {"1:4:10:35"}},
    };
    for (const auto& c : cases) {
        for (const Mode mode : {Mode::SamePerson, Mode::Other}) {
            const auto [to, from] = NewPair();
            for (const Segment& s : c.to) AddSegment(to, s.profile, s.chr, s.start, s.end);
            for (const Segment& s : c.from) AddSegment(from, s.profile, s.chr, s.start, s.end);
            EXPECT_TRUE(RelativeMerge::Merge(from, to, mode, {})) << c.name;
            EXPECT_EQ(Segments(to), mode == Mode::SamePerson ? c.samePerson : c.other) << c.name;
            // Whatever was widened, moved or dropped, no segment may still name From once it is
            // deleted.
            EXPECT_EQ(Count("Matches", "RelativeId = ?", {from}), 0) << c.name;
        }
    }
    EXPECT_TRUE(platform.messages.isEmpty());
}

// cM and SNPs are each the larger of the two, not a sum. Equal sources stay, as 3 with 3 does,
// while different ones, 1 and 2, become 0. Both cases join 10-20 and 12-22 into 10-22.
TEST_F(RelativeMergeTest, AWidenedSegmentTakesTheLargerValuesAndCombinedSource) {
    const struct {
        double toCM, fromCM;
        qint64 toSNPs, fromSNPs;
        qint64 toSource, fromSource;
        double cMs;
        qint64 snps, source;
    } cases[] = {
        {10, 12.4, 900, 1100, 1, 2, 12.4, 1100, 0},
        {10, 8.2, 900, 700, 3, 3, 10, 900, 3},
    };
    for (const auto& c : cases) {
        const auto [to, from] = NewPair();
        // The widening must happen in To's own row, so the result is looked up by this id and has
        // to keep To's Relative_Name.
        const qint64 kept = AddSegment(to, 1, 1, 10, 20, c.toCM, c.toSNPs, c.toSource);
        AddSegment(from, 1, 1, 12, 22, c.fromCM, c.fromSNPs, c.fromSource);
        ASSERT_TRUE(RelativeMerge::Merge(from, to, Mode::SamePerson, {}));
        const RowSet row = App::db->Query("SELECT * FROM Matches WHERE Id = ?", {kept});
        EXPECT_DOUBLE_EQ(row.Double("End_Point"), 22);
        EXPECT_DOUBLE_EQ(row.Double("cMs"), c.cMs);
        EXPECT_EQ(row.Integer("SNPs"), c.snps);
        EXPECT_EQ(row.Integer("Match_Source"), c.source);
        EXPECT_EQ(row.Text("Relative_Name"), QString("Relative %1").arg(to));
    }
}

// Every column that an update names is written to its indexes again, changed
// or not: the merge names only the columns that change, and writes the rows
// in the order they are stored.
TEST_F(RelativeMergeTest, SegmentUpdatesNameOnlyTheChangedColumnsInRowOrder) {
    // Rewritten collects a segment and column whenever an update names a column without changing
    // it; Written collects the segment of each update. Both are filled by triggers, so their
    // rowids give the order in which the writes happened.
    App::db->Execute("CREATE TEMP TABLE Rewritten (SegmentId INTEGER, Column TEXT)");
    App::db->Execute("CREATE TEMP TABLE Written (SegmentId INTEGER)");
    // A trigger on UPDATE OF a column fires when the SET list names that column, even if the value
    // stays the same, and the WHEN clause keeps just those idle writes. IS is used instead of =
    // because NULL = NULL is not true in SQL, and a NULL written over a NULL would be missed.
    for (const char* column :
         {"RelativeId", "Start_Point", "End_Point", "cMs", "SNPs", "Match_Source"})
        App::db->Execute(QString("CREATE TEMP TRIGGER Same%1 AFTER UPDATE OF %1 ON main.Matches "
                                 "WHEN old.%1 IS new.%1 BEGIN INSERT INTO Rewritten VALUES "
                                 "(new.Id, '%1'); END")
                             .arg(column));
    App::db->Execute("CREATE TEMP TRIGGER AnyWrite AFTER UPDATE ON main.Matches BEGIN INSERT INTO "
                     "Written VALUES (new.Id); END");
    // Stored in an order unlike their places: To widened at its end, To
    // taking a larger cM only, a moved one, and a moved one widened.
    const qint64 chained = AddSegment(kFrom, 1, 3, 40, 50);
    // From's 12-18 lies inside this segment and brings 9 cM against 8, so cMs is the one column
    // that may be named in its update.
    const qint64 larger = AddSegment(kTo, 1, 2, 10, 20, 8);
    const qint64 ended = AddSegment(kTo, 1, 1, 10, 20);
    AddSegment(kFrom, 1, 1, 15, 25);
    AddSegment(kFrom, 1, 2, 12, 18, 9);
    const qint64 moved = AddSegment(kFrom, 1, 5, 10, 20);
    // This overlaps the first row of 40-50 and is absorbed by it, giving 40-60. The sources 1 and
    // 2 differ, so the surviving row also gets source 0, along with its new RelativeId.
    AddSegment(kFrom, 1, 3, 45, 60, 10, 1000, 2);
    ASSERT_TRUE(Merge());
    EXPECT_EQ(Joined("SELECT SegmentId, Column FROM Rewritten ORDER BY rowid", {}), QStringList())
        << "columns written unchanged";
    const QStringList written = Joined("SELECT SegmentId FROM Written ORDER BY rowid", {});
    QStringList inIdOrder;  // the Ids rise as the rows were added
    for (const qint64 id : {chained, larger, ended, moved}) inIdOrder.append(QString::number(id));
    // Each id appears once, so a segment that is both moved and widened must be written in a
    // single update. The order has to follow the Ids and not the chromosomes, which would put the
    // last two To segments the other way round.
    EXPECT_EQ(written, inIdOrder);
    EXPECT_EQ(Joined("SELECT Id, RelativeId, Chr, Start_Point, End_Point, cMs, SNPs, "
                     "Match_Source FROM Matches ORDER BY Id",
                     {}),
              QStringList({QString("%1:1:3:40:60:10:1000:0").arg(chained),
                           QString("%1:1:2:10:20:9:1000:1").arg(larger),
                           QString("%1:1:1:10:25:10:1000:1").arg(ended),
                           QString("%1:1:5:10:20:10:1000:1").arg(moved)}));
}

// A key is written as source and key, with a star when it is the primary one, so "2A*" is the
// primary key A of source 2.
TEST_F(RelativeMergeTest, KeysMoveOnceWithOnePrimaryKeyPerSource) {
    const auto keys = [](qint64 relative) {
        QStringList keys;
        RowSet rows = App::db->Query(
            "SELECT MatchSource, MatchKey, isPrimaryKey FROM MatchKeys WHERE RelativeId = ? "
            "ORDER BY MatchSource, MatchKey",
            {relative});
        for (; !rows.AfterLastRow(); rows.MoveToNextRow())
            keys.append(rows.Text("MatchSource") + rows.Text("MatchKey") +
                        (rows.Boolean("isPrimaryKey") ? "*" : ""));
        return keys;
    };
    // From's 1a repeats To's and is dropped, and its 2c, stored twice, arrives once. Source 1
    // already has a primary key, so 1b comes without the mark. Source 2 has none: Same Person
    // makes 2A primary, while Other leaves the source without one.
    const struct {
        Mode mode;
        QStringList keys;
    } cases[] = {{Mode::Other, {"1a*", "1b", "2A", "2c", "2d"}},
                 {Mode::SamePerson, {"1a*", "1b", "2A*", "2c", "2d"}}};
    for (const auto& c : cases) {
        const auto [to, from] = NewPair();
        Add("MatchKeys",
            {{"RelativeId", to}, {"MatchSource", 1}, {"MatchKey", "a"}, {"isPrimaryKey", 1}});
        for (const auto& [source, key] :
             {std::pair{1, "a"}, {1, "b"}, {2, "A"}, {2, "c"}, {2, "c"}, {2, "d"}})
            Add("MatchKeys", {{"RelativeId", from}, {"MatchSource", source}, {"MatchKey", key}});
        ASSERT_TRUE(RelativeMerge::Merge(from, to, c.mode, {}));
        EXPECT_EQ(keys(to), c.keys) << int(c.mode);
        EXPECT_EQ(Count("MatchKeys", "RelativeId = ?", {from}), 0);
    }
}

// A row of From is kept by putting To in From's place, on the same side of the pair: 3-2 becomes
// 3-1 and 2-3 becomes 1-3. It is dropped if that would pair To with itself or repeat what To
// already has with the partner.
TEST_F(RelativeMergeTest, TriangulationsPassToToUnlessTheyRepeatOne) {
    AddRelatives({6});
    const auto add = [](qint64 first, qint64 second, qint64 chr, double start = 0, double end = 0,
                        double cMs = 5) {
        return Add("Triangulations", {{"RelativeId1", first},
                                      {"RelativeId2", second},
                                      {"Chr", chr},
                                      {"Start_Point", start},
                                      {"End_Point", end},
                                      {"cMs", cMs}});
    };
    // The row that must absorb From's segment with relative 3 on chromosome 5: 10-20 with 8 cM and
    // 15-30 with 12 cM become 10-30 with 12 cM.
    const qint64 toRow = add(3, kTo, 5, 10, 20, 8);
    add(kTo, 6, 0);  // To's ICW with 6
    // Building this array also stores the rows, from top to bottom, so all of them exist before
    // the merge below. Chromosome 0 marks an ICW row: From's ICW with 3 goes because To already
    // has a row with 3, but To's own ICW with 6 does not stop a real segment with 6 from passing
    // over.
    const struct {
        const char* name;
        qint64 id;
        const char* after;  // "first-second" once merged, or "gone"
    } cases[] = {
        {"the pair of the two", add(kFrom, kTo, 1), "gone"},
        {"an ICW with a partner of To", add(kFrom, 3, 0), "gone"},
        {"a segment overlapping To's with the partner", add(kFrom, 3, 5, 15, 30, 12), "gone"},
        {"another segment of the partner", add(3, kFrom, 5, 40, 50), "3-1"},
        {"another chromosome of the partner", add(kFrom, 3, 7, 10, 20), "1-3"},
        {"a segment of a partner To has an ICW with", add(kFrom, 6, 2, 1, 5), "1-6"},
        {"a new partner", add(4, kFrom, 2), "4-1"},
        {"the same new partner again", add(kFrom, 4, 7), "1-4"},
    };
    // A dropped row is recognised by its id finding nothing, so "gone" means deleted and not
    // merely given to someone else.
    const auto pairs = [](qint64 id) {
        const RowSet row = App::db->Query(
            "SELECT RelativeId1, RelativeId2 FROM Triangulations WHERE Id = ?", {id});
        return row.AfterLastRow() ? QString("gone")
                                  : row.Text("RelativeId1") + "-" + row.Text("RelativeId2");
    };
    ASSERT_TRUE(Merge(Mode::SamePerson));
    for (const auto& c : cases) EXPECT_EQ(pairs(c.id), c.after) << c.name;
    EXPECT_EQ(
        Joined("SELECT Start_Point, End_Point, cMs FROM Triangulations WHERE Id = ?", {toRow}),
        QStringList({"10:30:12"}))
        << "widened with the larger cMs";
    // From may stand on either side of a pair, so both columns have to be checked.
    EXPECT_EQ(Count("Triangulations", "RelativeId1 = ? OR RelativeId2 = ?", {kFrom, kFrom}), 0);
}

TEST_F(RelativeMergeTest, OtherModeLeavesTriangulationsLinksAndProfileRowsToGoWithFrom) {
    AddEverything();
    // From's row for this profile holds a DNA_Shared of 20 and the widened segment 12 cM, so the
    // 12 expected below can come from the recount but not from From's row.
    const qint64 toRow =
        Read("SELECT Id FROM RelativeToProfile WHERE RelativeId = ?", {kTo}).toLongLong();
    ASSERT_TRUE(Merge(Mode::Other));
    EXPECT_EQ(Count("Triangulations"), 0);
    EXPECT_EQ(Count("RelativeLinks"), 0);
    EXPECT_EQ(Count("RelativeToProfile", "RelativeId = ?", {kTo}), 1);
    // The widened segment is counted, but no From value fills To's row.
    EXPECT_DOUBLE_EQ(
        Read("SELECT DNA_Shared FROM RelativeToProfile WHERE Id = ?", {toRow}).toDouble(), 12);
    // From's segment on chromosome 2 overlaps nothing and is therefore missing here, while a Same
    // Person merge would have moved it.
    EXPECT_EQ(Segments(kTo), QStringList({"1:1:10:25"}));
    EXPECT_EQ(Count("Ahnentafel", "RelativeId = ?", {kTo}), 1);  // a tree moves in both modes
}

TEST_F(RelativeMergeTest, ProfileRowsAreFilledWhereToHasNoValueAndAddedWhereItHasNoRow) {
    // Zero and empty text count as no value and are filled from From's row. The 12.5 is a value
    // and stays although From's 20.1 is larger: this is a fill, unlike the larger-of-two rule for
    // segments. No segments are stored in this test, so the totals have to survive the recount as
    // well.
    const qint64 filled = Add("RelativeToProfile", {{"RelativeId", kTo},
                                                    {"ProfileId", 1},
                                                    {"DNA_Shared", 0.0},
                                                    {"Segments", 0},
                                                    {"Largest_Segment", 12.5},
                                                    {"Relationship", ""}});
    Add("RelativeToProfile", {{"RelativeId", kFrom},
                              {"ProfileId", 1},
                              {"DNA_Shared", 54.2},
                              {"Segments", 4},
                              {"Largest_Segment", 20.1},
                              {"Relationship", "3rd Cousin"}});
    // The row itself passes to To, so it is found again under the same id.
    const qint64 onlyFrom = Add("RelativeToProfile", {{"RelativeId", kFrom},
                                                      {"ProfileId", 2},
                                                      {"DNA_Shared", 30.2},
                                                      {"Relationship", "4th Cousin"}});
    const qint64 kept =
        Add("RelativeToProfile", {{"RelativeId", kTo}, {"ProfileId", 3}, {"DNA_Shared", 7.1}});
    App::db->Execute("PRAGMA foreign_keys = OFF");  // a row left by a deleted profile
    Add("RelativeToProfile", {{"RelativeId", kFrom}, {"ProfileId", 42}, {"DNA_Shared", 9.9}});
    App::db->Execute("PRAGMA foreign_keys = ON");
    ASSERT_TRUE(Merge(Mode::SamePerson));
    const RowSet row = App::db->Query("SELECT * FROM RelativeToProfile WHERE Id = ?", {filled});
    EXPECT_DOUBLE_EQ(row.Double("DNA_Shared"), 54.2);
    EXPECT_EQ(row.Integer("Segments"), 4);
    EXPECT_DOUBLE_EQ(row.Double("Largest_Segment"), 12.5);
    EXPECT_EQ(row.Text("Relationship"), "3rd Cousin");
    EXPECT_EQ(Read("SELECT RelativeId FROM RelativeToProfile WHERE Id = ?", {onlyFrom}), kTo);
    EXPECT_DOUBLE_EQ(
        Read("SELECT DNA_Shared FROM RelativeToProfile WHERE Id = ?", {kept}).toDouble(), 7.1);
    EXPECT_EQ(Count("RelativeToProfile"), 3);  // the row of a profile that is gone went with From
}

TEST_F(RelativeMergeTest, TotalsAreRecountedFromTheMergedSegments) {
    Add("RelativeToProfile", {{"RelativeId", kTo},
                              {"ProfileId", 1},
                              {"DNA_Shared", 30.0},
                              {"Segments", 2},
                              {"Largest_Segment", 20.0},
                              {"Relationship", "Half Uncle"}});
    AddSegment(kTo, 1, 1, 10, 20, 10.0);
    AddSegment(kTo, 1, 2, 10, 20, 20.0);
    AddSegment(kFrom, 1, 1, 15, 30, 16.3);  // widens the first
    AddSegment(kFrom, 1, 3, 10, 20, 7.2);   // moves
    AddSegment(kFrom, 1, 23, 10, 20, 9.0);  // the X chromosome is not counted
    ASSERT_TRUE(Merge(Mode::SamePerson));
    const RowSet row = App::db->Query(
        "SELECT * FROM RelativeToProfile WHERE RelativeId = ? AND ProfileId = 1", {kTo});
    EXPECT_DOUBLE_EQ(row.Double("DNA_Shared"), 16.3 + 20.0 + 7.2);
    EXPECT_EQ(row.Integer("Segments"), 3);
    EXPECT_DOUBLE_EQ(row.Double("Largest_Segment"), 20.0);
    EXPECT_EQ(row.Text("Relationship"), "Half Uncle");
}

// Trees are not combined: To either receives all of From's rows or, if it has a single row of its
// own, none of them. The mode makes no difference, so both are run.
TEST_F(RelativeMergeTest, TheTreeMovesOnlyToARelativeWithout) {
    for (const Mode mode : {Mode::SamePerson, Mode::Other}) {
        for (const int toRows : {0, 3}) {
            const auto [to, from] = NewPair();
            for (int n = 1; n <= toRows; ++n)
                Add("Ahnentafel", {{"RelativeId", to}, {"Sequence", n}});
            // From's sequences are 11 to 17 and To's 1 to 3, so a Sequence above 10 shows that a
            // row came from From.
            for (int n = 1; n <= 7; ++n)
                Add("Ahnentafel", {{"RelativeId", from}, {"Sequence", 10 + n}});
            ASSERT_TRUE(RelativeMerge::Merge(from, to, mode, {}));
            EXPECT_EQ(Count("Ahnentafel", "RelativeId = ?", {to}), toRows ? 3 : 7);
            EXPECT_EQ(Count("Ahnentafel", "RelativeId = ? AND Sequence > 10", {to}),
                      toRows ? 0 : 7);
            EXPECT_EQ(Count("Ahnentafel", "RelativeId = ?", {from}), 0);
        }
    }
}

// A link is matched by type, profile and source, and To's own link wins where both have one.
// From's links with a blank address or a profile that does not exist are not copied, which is what
// the "   ", the empty address and profile 42 are for. Tree links carry profile -1.
TEST_F(RelativeMergeTest, LinksThatToLacksAreCopied) {
    const auto link = [](qint64 relative, qint64 profile, qint64 source, const QString& url,
                         const QString& type) {
        Add("RelativeLinks", {{"RelativeId", relative},
                              {"ProfileId", profile},
                              {"Data_Source", source},
                              {"The_URL", url},
                              {"Type_URL", type}});
    };
    link(kFrom, -1, 2, "http://ftdna", "Tree");
    link(kFrom, -1, 3, "http://from", "Tree");
    link(kTo, -1, 3, "http://to", "Tree");
    link(kFrom, -1, 4, "   ", "Tree");
    link(kFrom, 1, 1, "http://p1-23", "Profile");
    link(kFrom, 1, 3, "http://p1-gm", "Profile");
    link(kTo, 1, 1, "http://to-23", "Profile");
    link(kFrom, 2, 3, "", "Profile");
    link(kFrom, 42, 3, "http://gone", "Profile");
    // Here the address sits in From's own row and not in a link row. It has to reach To as a tree
    // link with source 6.
    SetRelative(kFrom, {{"Family_Tree_URL", "https://www.myheritage.com/t"}});
    SetRelative(kTo, {{"ConvertedLinks", 1}});
    ASSERT_TRUE(Merge(Mode::SamePerson));
    const QStringList links = Joined(
        "SELECT Type_URL, ProfileId, Data_Source, The_URL FROM RelativeLinks WHERE RelativeId = ? "
        "ORDER BY Type_URL, ProfileId, Data_Source",
        {kTo});
    EXPECT_EQ(links, QStringList({"Profile:1:1:http://to-23", "Profile:1:3:http://p1-gm",
                                  "Tree:-1:2:http://ftdna", "Tree:-1:3:http://to",
                                  "Tree:-1:6:https://www.myheritage.com/t"}));
}

// A ticked single field is replaced by From's value, and a ticked list is combined: split at
// semicolons, without repeats, and sorted. "Paris, France: Lyon" shows that commas and colons stay
// inside an entry.
TEST_F(RelativeMergeTest, TickedFieldsAreTakenAndListsCombined) {
    SetRelative(kTo, {{"Relative_Name", "Ann Smith"},
                      {"Contact_Name", "Ann"},
                      {"Sex", "F"},
                      {"Contact_Email", "a@x;c@x"},
                      {"Surname_List", "Brown;Adams"},
                      {"Family_Locations", "Paris, France: Lyon"},
                      {"Ancestor_List", "Bob"}});
    SetRelative(kFrom, {{"Relative_Name", "A. Smith"},
                        {"Contact_Name", ""},
                        {"Sex", "M"},
                        {"Contact_Email", "C@x;b@x"},
                        {"Surname_List", "Adams;Clark"},
                        {"Family_Locations", "Rome"},
                        {"Ancestor_List", "Al"}});
    ASSERT_TRUE(
        Merge(Mode::Other, {"Contact_Name", "Relative_Name", "Surname_List", "Family_Locations"}));
    EXPECT_EQ(Field(kTo, "Relative_Name"), "A. Smith");
    EXPECT_EQ(Field(kTo, "Contact_Name"), "");              // an empty single value empties To's
    EXPECT_EQ(Field(kTo, "Sex"), "F");                      // not ticked
    // C@x and c@x count as one address whatever their case, and To's spelling is the one that
    // stays.
    EXPECT_EQ(Field(kTo, "Contact_Email"), "a@x;b@x;c@x");  // combined although not ticked
    EXPECT_EQ(Field(kTo, "Surname_List"), "Adams;Brown;Clark");
    EXPECT_EQ(Field(kTo, "Family_Locations"), "Paris, France: Lyon;Rome");
    EXPECT_EQ(Field(kTo, "Ancestor_List"), "Bob");
    EXPECT_EQ(Count("Relatives", "Id = ?", {kFrom}), 0);
}

TEST_F(RelativeMergeTest, NotePagesWithTextMoveUnderAHeaderWhenTicked) {
    // Gives To one page and From an empty page and a dated one, and returns the id of the dated
    // page, the only one of From's that has text to move.
    const auto addPages = [](qint64 to, qint64 from) {
        SetRelative(from, {{"Relative_Name", "Bea Jones"}});
        Add("RelativeNotes", {{"RelativeId", to}, {"Research_Notes", "mine"}});
        Add("RelativeNotes", {{"RelativeId", from}, {"Research_Notes", ""}});
        return Add("RelativeNotes", {{"RelativeId", from},
                                     {"DateCreated", "2021-03-04 05:06:07"},
                                     {"DateUpdated", "2022-01-02 03:04:05"},
                                     {"Research_Notes", "line 1"}});
    };
    // Without the Research_Notes tick even a Same Person merge takes no pages. The count below
    // covers the whole table, so this part has to run before the second pair adds its pages.
    addPages(kTo, kFrom);
    ASSERT_TRUE(Merge(Mode::SamePerson, {"Relative_Name"}));
    EXPECT_EQ(Count("RelativeNotes"), 1);  // From's pages went with it

    const auto [to, from] = NewPair();
    const qint64 moved = addPages(to, from);
    // Other mode is used here to show that the tick decides and not the mode. Two pages remain
    // with To: its own and the dated one, as the empty page is left behind.
    ASSERT_TRUE(RelativeMerge::Merge(from, to, Mode::Other, {"Research_Notes"}));
    EXPECT_EQ(Count("RelativeNotes", "RelativeId = ?", {to}), 2);
    EXPECT_EQ(Count("RelativeNotes", "RelativeId = ? AND Research_Notes = 'mine'", {to}), 1);
    // The page is moved and not copied, so it keeps its id. Only its text gains a header naming
    // From, and both dates must stay as they were.
    const RowSet page = App::db->Query("SELECT * FROM RelativeNotes WHERE Id = ?", {moved});
    EXPECT_EQ(page.Integer("RelativeId"), to);
    EXPECT_EQ(page.Text("Research_Notes"),
              "*** Merged from Bea Jones ***" + Globals::EndOfLine() + "line 1");
    EXPECT_EQ(page.Text("DateCreated"), "2021-03-04 05:06:07");
    EXPECT_EQ(page.Text("DateUpdated"), "2022-01-02 03:04:05");
}

// Status and Status_Date are taken together from the relative with the earlier date, and an empty
// From date counts as earlier. The dates mix two formats on purpose: compared as text,
// "2021/01/02" comes before "3/7/2020", so the first case passes only if they are compared as
// dates. Different sources become 0.
TEST_F(RelativeMergeTest, SamePersonTakesTheEarlierStatusAndMissingAncestryFields) {
    const struct {
        const char* name;
        // The Ancestry fields depend on whether To has an administrator. If it has one, nothing is
        // taken, even over zeros. If not, From's administrator and its 22.5 cM are taken, but its
        // zeros replace nothing, so To keeps its 2 segments and its hint.
        Values to;
        Values from;
        Values expected;  // To's columns after a Same Person merge
    } cases[] = {
        {"different sources, earlier date",
         {{"Data_Source", 1}, {"Status", 2}, {"Status_Date", "2021/01/02"}},
         {{"Data_Source", 3}, {"Status", 5}, {"Status_Date", "3/7/2020"}},
         {{"Data_Source", 0}, {"Status", 5}, {"Status_Date", "3/7/2020"}}},
        {"equal sources, later date",
         {{"Data_Source", 3}, {"Status", 2}, {"Status_Date", "2019/01/02"}},
         {{"Data_Source", 3}, {"Status", 5}, {"Status_Date", "3/7/2020"}},
         {{"Data_Source", 3}, {"Status", 2}, {"Status_Date", "2019/01/02"}}},
        {"an empty From date",
         {{"Status", 2}, {"Status_Date", "2019/01/02"}},
         {{"Status", 7}, {"Status_Date", ""}},
         {{"Status", 7}, {"Status_Date", ""}}},
        {"To without Ancestry administrator",
         {{"Ancestry_Segments", 2}, {"Ancestry_cMs", 10.5}, {"hasAncestryHint", 1}},
         {{"Ancestry_Segments", 0},
          {"Ancestry_cMs", 22.5},
          {"Ancestry_Admin", "Kim"},
          {"hasAncestryHint", 0}},
         {{"Ancestry_Segments", 2},
          {"Ancestry_cMs", 22.5},
          {"Ancestry_Admin", "Kim"},
          {"hasAncestryHint", 1}}},
        {"To with an Ancestry administrator",
         {{"Ancestry_Segments", 0},
          {"Ancestry_cMs", 0.0},
          {"Ancestry_Admin", "Lee"},
          {"hasAncestryHint", 0}},
         {{"Ancestry_Segments", 3},
          {"Ancestry_cMs", 22.5},
          {"Ancestry_Admin", "Kim"},
          {"hasAncestryHint", 1}},
         {{"Ancestry_Segments", 0},
          {"Ancestry_cMs", 0},
          {"Ancestry_Admin", "Lee"},
          {"hasAncestryHint", 0}}},
    };
    for (const auto& c : cases) {
        for (const Mode mode : {Mode::SamePerson, Mode::Other}) {
            const auto [to, from] = NewPair();
            SetRelative(to, c.to);
            SetRelative(from, c.from);
            ASSERT_TRUE(RelativeMerge::Merge(from, to, mode, {})) << c.name;
            // Other mode must leave the same columns exactly as they were set, so To's starting
            // values serve as the expected ones there.
            for (const auto& [column, value] : mode == Mode::SamePerson ? c.expected : c.to)
                EXPECT_EQ(Field(to, column), value.toString()) << c.name << " " << int(mode);
        }
    }
}

// For each table in turn, every write to it is refused, so the merge breaks off at a different
// step each round and has to undo all that it wrote to the other tables before.
TEST_F(RelativeMergeTest, AFailingWriteAtAnyStepLeavesEverythingAsItWas) {
    AddEverything();
    // Makes From the person of profile 2, so that the merge has to write to Profiles. Without this
    // the round for that table would meet no refusal and the merge would succeed.
    App::db->Execute("UPDATE Profiles SET RelativeId = ? WHERE Id = 2", {kFrom});
    for (const char* table : kMergedTables) {
        const QStringList before = Dump();
        // RAISE(ABORT) undoes only the failing statement and leaves the transaction open, so the
        // earlier writes disappear only if the merge rolls them back itself.
        for (const char* action : {"INSERT", "UPDATE", "DELETE"})
            App::db->Execute(QString("CREATE TEMP TRIGGER refuse_%2 BEFORE %2 ON main.%1 BEGIN "
                                     "SELECT RAISE(ABORT, 'refused'); END")
                                 .arg(table, action));
        // Cleared each round, so that exactly one message is expected per failed merge.
        platform.messages.clear();
        EXPECT_FALSE(Merge(Mode::SamePerson, kAllTicks)) << table;
        // The triggers are named after the action alone, so they must be dropped before the next
        // round creates them for another table.
        for (const char* action : {"INSERT", "UPDATE", "DELETE"})
            App::db->Execute(QString("DROP TRIGGER temp.refuse_%1").arg(action));
        EXPECT_EQ(Dump(), before) << table;
        EXPECT_EQ(platform.messages, QStringList({"Relative Merge Database Error: refused"}))
            << table;
    }
    EXPECT_TRUE(main.removedRelatives.isEmpty());
    // The same data merges once nothing is refused, so the failures above came from the triggers
    // and not from the data.
    EXPECT_TRUE(Merge(Mode::SamePerson, kAllTicks));  // the fixture writes to every table
    EXPECT_EQ(main.removedRelatives, QVector<qint64>({kFrom}));
    EXPECT_EQ(Read("SELECT RelativeId FROM Profiles WHERE Id = 2").toLongLong(), kTo);
}

// From is the person of profile 2. A Same Person merge can hand that profile to To, as the test
// above shows, but in Other mode they are two people, so the merge is refused with a message
// before anything changes.
TEST_F(RelativeMergeTest, AProfilePersonIsNotMergedIntoAnotherPerson) {
    AddEverything();
    App::db->Execute("UPDATE Profiles SET RelativeId = ? WHERE Id = 2", {kFrom});
    const QStringList before = Dump();
    EXPECT_FALSE(Merge(Mode::Other, kAllTicks));
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(platform.messages,
              QStringList({"Cannot delete a Profile relative record.  Remove Profile first."}));
    EXPECT_TRUE(main.removedRelatives.isEmpty());
}

// Such a call returns false without any message, unlike a refused or failed merge, so a caller has
// to look at the result to notice it.
TEST_F(RelativeMergeTest, AMergeOfOneRelativeOrAMissingOneDoesNothing) {
    AddEverything();
    const QStringList before = Dump();
    EXPECT_FALSE(RelativeMerge::Merge(kTo, kTo, Mode::SamePerson, kAllTicks));
    EXPECT_FALSE(RelativeMerge::Merge(99, kTo, Mode::SamePerson, kAllTicks));
    EXPECT_FALSE(RelativeMerge::Merge(kFrom, 99, Mode::SamePerson, kAllTicks));
    EXPECT_EQ(Dump(), before);
    EXPECT_TRUE(platform.messages.isEmpty());
    EXPECT_TRUE(main.removedRelatives.isEmpty());
}

// While an outer transaction is open the merge can still be rolled back, so the list must not drop
// From yet. It is told after the outer commit, and once.
TEST_F(RelativeMergeTest, TheListIsToldOnlyOnceTheOutermostTransactionEnds) {
    {
        Transaction outer(*App::db);
        ASSERT_TRUE(Merge());
        EXPECT_TRUE(main.removedRelatives.isEmpty());
        outer.Commit();
    }
    EXPECT_EQ(main.removedRelatives, QVector<qint64>({kFrom}));
}

TEST_F(RelativeMergeTest, AutoMergeMergesAsSamePersonWithItsOwnTicks) {
    SetRelative(kTo, {{"Relative_Name", "Ann Smith"}, {"Sex", ""}, {"Surname_List", "Brown"}});
    SetRelative(kFrom, {{"Relative_Name", "ann smith"},
                        {"Sex", "F"},
                        {"Contact_Phone", "555"},
                        {"Surname_List", "Smith"}});
    Add("RelativeNotes", {{"RelativeId", kTo}, {"Research_Notes", "mine"}});
    Add("RelativeNotes", {{"RelativeId", kFrom}, {"Research_Notes", "old page"}});
    Add("RelativeNotes", {{"RelativeId", kFrom}, {"Research_Notes", ""}});
    AddSegment(kFrom, 1, 1, 10.3, 20.7);
    Add("Triangulations", {{"RelativeId1", kFrom}, {"RelativeId2", 3}});

    // The two refused calls come first and must leave both relatives in place, as the third call
    // merges the same pair.
    EXPECT_FALSE(RelativeMerge::AutoMerge(std::nullopt, Globals::ToRelative(kTo)));
    EXPECT_FALSE(RelativeMerge::AutoMerge(Globals::ToRelative(kFrom), Globals::ToRelative(99)));
    ASSERT_TRUE(RelativeMerge::AutoMerge(Globals::ToRelative(kFrom), Globals::ToRelative(kTo)));
    // The names differ only in case and To's stays. The empty Sex is filled and the surnames are
    // combined, so AutoMerge does not simply replace fields.
    EXPECT_EQ(Field(kTo, "Relative_Name"), "Ann Smith");
    EXPECT_EQ(Field(kTo, "Sex"), "F");
    EXPECT_EQ(Field(kTo, "Contact_Phone"), "555");
    EXPECT_EQ(Field(kTo, "Surname_List"), "Brown;Smith");
    // To's own page and From's page with text; the empty one did not move.
    EXPECT_EQ(Count("RelativeNotes", "RelativeId = ?", {kTo}), 2);
    EXPECT_EQ(Segments(kTo), QStringList({"1:1:10.3:20.7"}));
    EXPECT_EQ(Count("Triangulations", "RelativeId1 = ?", {kTo}), 1);
    EXPECT_EQ(Count("Relatives", "Id = ?", {kFrom}), 0);
    EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(RelativeMergeTest, TheSurvivorsRowNamesOnlyTheFieldsThatChangeIt) {
    // Picks the updates of the relatives' own rows by how the statement begins, so a change in the
    // wording of that SQL would make the counts below miss it.
    const auto relativeUpdates = [](const StatementCounter& counter) {
        return counter.statements.filter(QRegularExpression("^UPDATE Relatives SET"));
    };
    // Converted links, so that only the merge writes the rows.
    App::db->Execute("UPDATE Relatives SET ConvertedLinks = 1");
    SetRelative(kTo, {{"Relative_Name", "Ann Smith"}, {"Contact_Email", "ann@x"}, {"Sex", ""}});
    SetRelative(kFrom, {{"Relative_Name", "Ann Smith"}, {"Contact_Email", "ann@x"}, {"Sex", "F"}});
    {
        // Created after the setup, whose own updates of Relatives would match the filter too.
        StatementCounter counter(*App::db);
        ASSERT_TRUE(RelativeMerge::AutoMerge(kFrom, kTo));
        const QStringList updates = relativeUpdates(counter);
        ASSERT_EQ(updates.size(), 1) << counter.statements.join('\n').toStdString();
        EXPECT_TRUE(updates.front().contains("Sex = ?")) << updates.front().toStdString();
        for (const char* same : {"Contact_Email", "Relative_Name"})
            EXPECT_FALSE(updates.front().contains(same)) << updates.front().toStdString();
    }
    EXPECT_EQ(Field(kTo, "Sex"), "F");
    EXPECT_EQ(Field(kTo, "Contact_Email"), "ann@x");
    // Nothing of From's row changes To's: no update at all.
    const auto [to, from] = NewPair();
    for (const qint64 id : {to, from})
        SetRelative(id, {{"Contact_Email", "b@x"}, {"ConvertedLinks", 1}});
    // Sets To's three lists to empty text, whatever AddRelatives put there, so that a combined
    // list that is empty is no change to write.
    App::db->Execute("UPDATE Relatives SET Surname_List = '', Ancestor_List = '', "
                     "Family_Locations = '' WHERE Id = ?",
                     {to});
    StatementCounter counter(*App::db);
    ASSERT_TRUE(RelativeMerge::AutoMerge(from, to));
    EXPECT_EQ(relativeUpdates(counter), QStringList());
    EXPECT_EQ(Field(to, "Contact_Email"), "b@x");
    EXPECT_EQ(Count("Relatives", "Id = ?", {from}), 0);
}

// Each step reads both relatives' rows of its table once and writes by set
// statements over the pair: no id list or totals table for the one survivor,
// no second read of the rows the merge holds.
TEST_F(RelativeMergeTest, AMergeRunsOneStatementPerReadAndWriteOfThePair) {
    App::db->Execute("UPDATE Relatives SET ConvertedLinks = 1");
    Add("RelativeToProfile", {{"RelativeId", kTo}, {"ProfileId", 1}, {"DNA_Shared", 9.0}});
    Add("RelativeToProfile", {{"RelativeId", kFrom}, {"ProfileId", 1}, {"DNA_Shared", 9.0}});
    AddSegment(kTo, 1, 3, 10, 20, 9);
    AddSegment(kFrom, 1, 3, 11, 21, 9);
    // Starts after the setup so that only the merge is counted. The limit below adds up to 29 and
    // is an upper one: a merge that needs fewer statements passes, and one extra read or write
    // beyond it fails.
    StatementCounter counter(*App::db);
    ASSERT_TRUE(RelativeMerge::AutoMerge(kFrom, kTo));
    const QString ran = counter.statements.join('\n');
    // Both checks search the text of the statements: no temporary table may be used, and with the
    // links already converted no statement may touch that flag.
    EXPECT_EQ(counter.statements.filter("temp.").size(), 0) << ran.toStdString();
    EXPECT_EQ(counter.statements.filter("ConvertedLinks").size(), 0) << ran.toStdString();
    // The transaction's two; both rows, the profile check; the notes and the
    // row; two reads each of the profile rows, segments, keys and
    // triangulations; the widened segment; the recount's update and insert;
    // the tree; the links; nine deletes of From.
    EXPECT_LE(counter.Count(), 2 + 3 + 2 + 8 + 1 + 2 + 1 + 1 + 9) << ran.toStdString();
    // Confirms that the counted merge did its work: 10-20 and 11-21 are joined, and the recount
    // gives 9 cM, the larger of two equal values and not their sum.
    EXPECT_EQ(Segments(kTo), QStringList({"1:3:10:21"}));
    EXPECT_DOUBLE_EQ(
        Read("SELECT DNA_Shared FROM RelativeToProfile WHERE RelativeId = ?", {kTo}).toDouble(),
        9.0);
}

}  // namespace
