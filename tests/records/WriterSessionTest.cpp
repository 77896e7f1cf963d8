/*
 * Tests the work that a WriterSession puts off and the answers it remembers. While a session is
 * open, writing a segment or an old notes text stores the row itself, but the count in
 * RelativeToProfile or the notes page waits for Finish. Key and name lookups may be answered from
 * memory, so they must follow writes made through Writer as well as rollbacks. The last tests
 * cover Writer itself: which columns UpdateChanged writes, and what a key row without a relative
 * resolves to.
 */
#include "WriterFixture.h"
#include "db/DatabaseError.h"
#include "db/Transaction.h"
#include "import/ImportWorker.h"
#include "records/Match.h"
#include "records/Relative.h"
#include "records/WriterSession.h"

namespace {

class WriterSessionTest : public WriterFixture {
protected:
    // AddSegment and SegmentLoop name relative 5, key K5 and source 2 outright, so they depend on
    // this row.
    void SetUp() override {
        WriterFixture::SetUp();
        AddKeyedRelative(5, "K5", 2);
    }

    // Stores a segment five megabases long for profile 1. The starts used in the tests lie 10
    // apart, giving 10-15, 20-25 and so on, so the segments do not overlap.
    static bool AddSegment(double start) {
        Match segment;
        segment.ProfileId = 1;
        segment.MatchKey = "K5";
        segment.MatchSource = 2;
        segment.RelativeId = 5;
        segment.Chr = 1;
        segment.Start_Point = start;
        segment.End_Point = start + 5;
        segment.cMS = 8;
        return segment.AddMatchToDatabase();
    }

    // Reads the stored count, not the number of rows in Matches, so it tells whether the recount
    // has been done.
    static qint64 CountedSegments() {
        return Read("SELECT Segments FROM RelativeToProfile WHERE RelativeId = 5").toLongLong();
    }
};

// A segment loop as the import runs it: it finds the run's session open.
class SegmentLoop : public ImportLoop {
public:
    void Run(ImportContext& context) override {
        for (const QString& line : context.Snapshot().Lines) {
            context.ProgressUpdate("DNA Segments");
            // Once false it stays false, so a single line handled without a session is enough to
            // fail the test.
            sawSession = sawSession && WriterSession::Current() != nullptr;
            Match segment;
            segment.ProfileId = context.Snapshot().ProfileId;
            segment.MatchKey = "K5";
            segment.MatchSource = 2;
            segment.RelativeId = 5;
            segment.Chr = 1;
            segment.Start_Point = line.toDouble();
            segment.End_Point = segment.Start_Point + 5;
            segment.AddMatchToDatabase();
        }
        // The run has not ended at this point, so a row here would mean that the recount came too
        // early.
        recountedDuringRun = Count("RelativeToProfile") > 0;
    }
    static qint64 Count(const QString& table) {
        return App::db->Query("SELECT count(*) AS n FROM " + table).Integer("n");
    }

    // Starts true for the && in the loop. A run without lines would leave it true, so the snapshot
    // needs at least one.
    bool sawSession = true;
    bool recountedDuringRun = false;
};

TEST_F(WriterSessionTest, AnImportRunWritesInOneSessionAndRecountsWhenItEnds) {
    ImportSnapshot snapshot;
    snapshot.ImportType = Globals::eImportType::Segments;
    snapshot.Lines = QStringList{"10", "20", "30"};
    snapshot.ProfileId = 1;
    auto loop = std::make_unique<SegmentLoop>();
    // Taken before the pointer is moved into the worker. Moving a unique_ptr does not move the
    // loop itself, so the reference holds for as long as the worker keeps the loop.
    SegmentLoop& running = *loop;
    ImportWorker worker(snapshot, std::move(loop), std::chrono::minutes(1));
    App::ImportState = App::ImportThreadState::Running;
    worker.Run();
    EXPECT_TRUE(running.sawSession);
    EXPECT_FALSE(running.recountedDuringRun);
    // The lines "10", "20" and "30" give one segment each, all counted when the run ends.
    EXPECT_EQ(CountedSegments(), 3);
    EXPECT_EQ(WriterSession::Current(), nullptr);
}

TEST_F(WriterSessionTest, AnInnerSessionLeavesTheWorkToTheOuterOne) {
    WriterSession outer;
    {
        WriterSession inner;
        // The inner session does not replace the outer one as the current session, and its end
        // triggers no recount: the table is still empty after the block.
        EXPECT_EQ(WriterSession::Current(), &outer);
        EXPECT_TRUE(AddSegment(10));
    }
    EXPECT_EQ(Count("RelativeToProfile"), 0);
    outer.Finish();
    EXPECT_EQ(CountedSegments(), 1);
    // Finishing twice is allowed and leaves the count as it was.
    outer.Finish();
    EXPECT_EQ(CountedSegments(), 1);
}

TEST_F(WriterSessionTest, AFailedRecountKeepsTheRelativeNoted) {
    WriterSession session;
    EXPECT_TRUE(AddSegment(10));
    RefuseWrites("RelativeToProfile");
    // Finish lets the database error through to its caller, but must not forget which relative
    // still needs its recount.
    EXPECT_THROW(session.Finish(), DatabaseError);
    // The relative has no row in RelativeToProfile yet, so the recount has to insert one. Lifting
    // the refusal of inserts is enough for the second Finish to succeed.
    App::db->Execute("DROP TRIGGER refuse_RelativeToProfile_INSERT");
    session.Finish();
    EXPECT_EQ(CountedSegments(), 1);
}

TEST_F(WriterSessionTest, AnOldNotesTextWrittenInASessionBecomesAPageWhenItFinishes) {
    WriterSession session;
    Relative person;
    person.Relative_Name = "Ann Lee";
    person.PrimaryKey = "K6";
    person.DataSource = 2;
    person.ProfileId = 1;
    person.Research_Notes = "asked";
    const qint64 id = person.AddRelativeToDatabase(false);
    ASSERT_GT(id, 0);
    // The relative is stored by now, but its notes text still waits in the old column.
    EXPECT_EQ(Count("RelativeNotes"), 0);
    session.Finish();
    // The text is moved rather than copied: the page holds it and the old column is emptied. A
    // further Finish then finds nothing to move and adds no second page.
    EXPECT_EQ(Read("SELECT Research_Notes FROM RelativeNotes WHERE RelativeId = ?", {id}), "asked");
    EXPECT_EQ(Read("SELECT Research_Notes FROM Relatives WHERE Id = ?", {id}), "");
    session.Finish();
    EXPECT_EQ(Count("RelativeNotes"), 1);
}

// Key lookups are answered from what the session found, and never outlive a
// write of key rows through the writers or a rolled-back piece of work.
TEST_F(WriterSessionTest, KeyLookupsFollowKeyWritesAndRollbacks) {
    WriterSession session;
    // Goes through Writer::Insert, because a session notices key rows written through the writers.
    const auto addKey = [](qint64 id, const QString& key) {
        Writer::Insert("MatchKeys", {"MatchSource", "MatchKey", "RelativeId"}, {2, key, id});
    };
    EXPECT_EQ(Writer::ToRelativeId("K5", 2), 5);
    // Asked before K6 exists, so that a remembered miss would show up as a wrong -1 once the key
    // has been added. Source -1 searches all sources and needs the same care.
    EXPECT_EQ(Writer::ToRelativeId("K6", 2), -1);
    EXPECT_EQ(Writer::ToRelativeId("K6", -1), -1);

    // The relative's row goes in directly. It is the key written next that has to change the
    // answer.
    AddChanged("Relatives", {{"Id", 6}, {"Relative_Name", "Relative 6"}}, {});
    addKey(6, "K6");
    EXPECT_EQ(Writer::ToRelativeId("K6", 2), 6);
    EXPECT_EQ(Writer::ToRelativeId("K6", -1), 6);

    // The key asked for last, as well.
    EXPECT_EQ(Writer::ToRelativeId("K5", 2), 5);
    Writer::Execute("DELETE FROM MatchKeys WHERE RelativeId = ?", {5});
    EXPECT_EQ(Writer::ToRelativeId("K5", 2), -1);

    // Added outside the transaction, so that the rollback takes back the key alone.
    AddChanged("Relatives", {{"Id", 7}, {"Relative_Name", "Relative 7"}}, {});
    {
        // Leaves its block without a commit, which rolls the key back. The answer 7 found inside
        // must be forgotten with it.
        Transaction work(*App::db);
        addKey(7, "K7");
        EXPECT_EQ(Writer::ToRelativeId("K7", 2), 7);
    }
    EXPECT_EQ(Writer::ToRelativeId("K7", 2), -1);
}

// A segment takes its relative's stored name, which the session remembers
// only until a relative's row is written through the writers or work is
// rolled back.
TEST_F(WriterSessionTest, StoredNamesFollowRelativeWritesAndRollbacks) {
    WriterSession session;
    // Stores a segment and returns the name written into it, taken from the Matches row with the
    // highest Id.
    const auto nameOfSegment = [](double start) {
        EXPECT_TRUE(AddSegment(start));
        return Read("SELECT Relative_Name FROM Matches ORDER BY Id DESC LIMIT 1").toString();
    };
    const QString first = nameOfSegment(10);
    EXPECT_EQ(Writer::RelativeName(5), first);
    // An unknown relative gives no value, which differs from an empty name.
    EXPECT_EQ(Writer::RelativeName(99), std::nullopt);

    Writer::Execute("UPDATE Relatives SET Relative_Name = ? WHERE Id = ?", {"Renamed", 5});
    EXPECT_EQ(nameOfSegment(20), "Renamed");
    {
        // "Undone" is looked up inside the transaction so that the session has a chance to
        // remember it. After the rollback the next segment must carry "Renamed" again.
        Transaction work(*App::db);
        Writer::Execute("UPDATE Relatives SET Relative_Name = ? WHERE Id = ?", {"Undone", 5});
        EXPECT_EQ(Writer::RelativeName(5), "Undone");
    }
    EXPECT_EQ(nameOfSegment(30), "Renamed");
}

}  // namespace

namespace {

// Whether UpdateChanged wrote the column V of a row that held the stored value,
// and the value and type that the row holds afterwards.
struct Written {
    bool written;
    QString value;
};

Written UpdateFrom(const QVariant& stored, const QVariant& value) {
    // The log of writes outlives a call, so it is emptied below, while Loose is built anew.
    App::db->Execute("CREATE TEMP TABLE IF NOT EXISTS Writes (N)");
    App::db->Execute("DELETE FROM Writes");
    App::db->Execute("DROP TABLE IF EXISTS Loose");
    // V has no declared type, so SQLite stores values as they are bound. With a type, 5 and "5"
    // could be converted to the same value and the cases would blur.
    App::db->Execute("CREATE TABLE Loose (Id INTEGER PRIMARY KEY, V, T TEXT, I INTEGER)");
    // SQLite fires an UPDATE OF trigger when the column is named in the SET clause, even if its
    // value stays the same. A row in Writes therefore tells that V was part of the update.
    // Dropping Loose drops this trigger too, so it is made again on each call.
    App::db->Execute(
        "CREATE TEMP TRIGGER LooseWrite AFTER UPDATE OF V ON main.Loose "
        "BEGIN INSERT INTO Writes VALUES (1); END");
    App::db->Execute("INSERT INTO Loose (Id, V) VALUES (1, ?)", {stored});
    Writer::UpdateChanged("Loose", App::db->Query("SELECT * FROM Loose WHERE Id = 1"),
                          {{"V", value}});
    // Puts the storage type before the value, as in "integer:5", since the value alone would not
    // tell 5 from "5". NULL reads as "null:".
    const RowSet row = App::db->Query("SELECT typeof(V) || ':' || ifnull(V, '') AS v FROM Loose");
    const bool written = App::db->Query("SELECT count(*) AS n FROM Writes").Integer("n") > 0;
    return {written, row.Text("v")};
}

}  // namespace

TEST_F(WriterSessionTest, AnUpdateLeavesOutOnlyTheColumnsThatItWouldStoreUnchanged) {
    // A change of type counts as a change: 20 against 20.0 is written, while 1 against true is
    // not, as true is stored as the integer 1. A null QString is stored as empty text, but an
    // invalid QVariant as NULL. Negative zero is written although it reads back as 0.0.
    const struct {
        QVariant stored, value;
        bool written;
        const char* after;
    } cases[] = {
        {"Ann", "Ann", false, "text:Ann"},
        {"Ann", "ann", true, "text:ann"},
        {"", QString(), false, "text:"},
        {QVariant(), QString(), true, "text:"},
        {QVariant(), QVariant(), false, "null:"},
        {"", QVariant(), true, "null:"},
        {5, 5, false, "integer:5"},
        {5, true, true, "integer:1"},
        {1, true, false, "integer:1"},
        {5, "5", true, "text:5"},
        {"5", 5, true, "integer:5"},
        {2.5, 2.5, false, "real:2.5"},
        {20, 20.0, true, "real:20.0"},
        {0.0, -0.0, true, "real:0.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString() + " / " + c.value.toString().toStdString() +
                     " " + c.after);
        const Written written = UpdateFrom(c.stored, c.value);
        EXPECT_EQ(written.written, c.written);
        EXPECT_EQ(written.value, c.after);
    }
}

TEST_F(WriterSessionTest, AKeyRowWithoutARelativeFindsRelativeZero) {
    Add("MatchKeys", {{"MatchSource", 2}, {"MatchKey", "K0"}, {"RelativeId", QVariant()}});
    // The lookup has to give the same answers with and without a session's memory. A key row whose
    // relative is NULL yields 0, which keeps it apart from the -1 of a key that is not there.
    for (const bool inSession : {false, true}) {
        // The optional lives for one pass, so the session is closed before the test goes on.
        std::optional<WriterSession> session;
        if (inSession) session.emplace();
        EXPECT_EQ(Writer::ToRelativeId("K0", 2), 0);
        EXPECT_EQ(Writer::ToRelativeId("K0", -1), 0);
        EXPECT_EQ(Writer::ToRelativeId("K9", 2), -1);
    }
}
