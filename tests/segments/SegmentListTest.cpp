/*
 * Runs ReadSegmentList against a small database and checks what it lists, in which order, and how
 * Cells words a row. A test adds relatives and segments, takes a Request for a display mode,
 * adjusts it and compares ids or cells with what it added. The outcome goes with the rows: Listed,
 * Empty, or Unchanged when the previous rows are to stay. DisplayModeTest brings a fixed set of
 * relatives for comparing the modes. Some tests count the statements of a read, and the last one
 * switches App's shared privacy options, which act when the cells are formed.
 */
#include <QDate>
#include <QRegularExpression>

#include "common/Names.h"
#include "common/RecordFixture.h"
#include "common/RelativeStatus.h"
#include "segments/SegmentList.h"
#include "support/StatementCounter.h"

namespace {

using namespace Globals;

// Segments of the fixture's profiles; every column has a plain default.
struct Segment {
    // The tests fill this struct by position, as in {relative, 10, 20, 1, 2}, so the order of the
    // fields matters and a new one belongs at the end. The relative has no default.
    qint64 relative;
    double start = 10.0;
    double end = 20.0;
    qint64 chr = 1;
    qint64 profile = 1;
    QString side = "M";
    double cMs = 8.0;
    qint64 source = 2;
    QString storedName = "";
    QVariant dateAdded = QVariant();
};

class SegmentListTest : public RecordFixture {
  protected:
    static qint64 Relative(const QString& name, qint64 status = 0) {
        return Add("Relatives", {{"Relative_Name", name}, {"Status", status}});
    }
    // Group and MRCA names are left unset here; tests that need them update the row by the id
    // returned.
    static qint64 AddSegment(const Segment& segment) {
        return Add("Matches", {{"ProfileId", segment.profile},
                               {"RelativeId", segment.relative},
                               {"Relative_Name", segment.storedName},
                               {"Match_Source", segment.source},
                               {"Side", segment.side},
                               {"Chr", segment.chr},
                               {"Start_Point", segment.start},
                               {"End_Point", segment.end},
                               {"cMs", segment.cMs},
                               {"isHidden", 0},
                               {"Date_Added", segment.dateAdded}});
    }
    static SegmentListRequest Request(qint64 mode) {
        SegmentListRequest request;
        request.mode = mode;
        request.profileId = 1;
        request.chromosome = 1;
        // A fixed clock, so that the day counts in the cells do not depend on when the test runs.
        request.now = QDateTime(QDate(2024, 3, 10), QTime(12, 0));
        return request;
    }
    static QVector<qint64> Ids(const SegmentList& list) {
        QVector<qint64> ids;
        for (const SegmentListRow& row : list.rows) ids.append(row.id);
        return ids;
    }
    static QStringList Column(const SegmentList& list, int column) {
        QStringList cells;
        for (qsizetype row = 0; row < list.rows.size(); ++row)
            cells.append(list.Cells(row).value(column));
        return cells;
    }
};

// The reference relative A shares a triangulation with B over the reference
// segment and an ICW pairing with B; C is in common with nobody; D is also a
// relative of profile 2.
class DisplayModeTest : public SegmentListTest {
  protected:
    void SetUp() override {
        SegmentListTest::SetUp();
        a = Relative("A");
        b = Relative("B");
        c = Relative("C");
        d = Relative("D");
        // Against the reference 10 to 30, b1 and c1 overlap and d1 at 50 to 60 does not. a2
        // overlaps by position but lies on another chromosome, and b2 in another profile, so mode
        // 1 must leave both out.
        a1 = AddSegment({a, 10, 30});
        b1 = AddSegment({b, 12, 28});
        c1 = AddSegment({c, 15, 35});
        d1 = AddSegment({d, 50, 60});
        a2 = AddSegment({a, 10, 20, 2});
        b2 = AddSegment({b, 10, 30, 1, 2});
        // The one pairing of relatives set up here, over 5 to 40, which encloses the reference
        // segment; modes 2 and 3 both list b1 on the strength of it.
        Add("Triangulations", {{"RelativeId1", a},
                               {"RelativeId2", b},
                               {"Chr", 1},
                               {"Start_Point", 5.0},
                               {"End_Point", 40.0}});
        for (const qint64 relative : {a, b, c, d})
            Add("RelativeToProfile", {{"ProfileId", 1}, {"RelativeId", relative}});
        // This link, not a segment, takes D out of the unique relatives in mode 10. B has the
        // segment b2 in profile 2 but no such link, and b1 is listed there.
        Add("RelativeToProfile", {{"ProfileId", 2}, {"RelativeId", d}});
    }
    // The reference is a1 itself: chromosome 1, 10 to 30, relative A. Another chr leaves the
    // request with nothing to compare against.
    SegmentListRequest Compared(qint64 mode, qint64 chr = 1) const {
        SegmentListRequest request = Request(mode);
        request.chr = chr;
        request.start = 10.0;
        request.end = 30.0;
        request.relativeId = a;
        return request;
    }

    qint64 a = -1, b = -1, c = -1, d = -1;
    qint64 a1 = -1, b1 = -1, c1 = -1, d1 = -1, a2 = -1, b2 = -1;
};

// Modes 3 and 4 split the overlapping rows a1, b1 and c1 between them, with the reference relative
// on the side of mode 4.
TEST_F(DisplayModeTest, EachModeListsItsSegments) {
    SegmentListRequest surnames = Request(eSelectBy::SurnameSearch);
    surnames.relatives = {b};
    const struct {
        const char* what;
        SegmentListRequest request;
        QVector<qint64> ids;
    } cases[] = {
        {"0: the profile's chromosome by start",
         Request(eSelectBy::ProfileChromosome),
         {a1, b1, c1, d1}},
        {"1: overlapping the reference", Compared(eSelectBy::Overlapping), {a1, b1, c1}},
        {"2: the reference relative and its triangulations",
         Compared(eSelectBy::Triangulations),
         {a1, b1}},
        {"3: in common, without the reference relative", Compared(eSelectBy::ICWOnSegment), {b1}},
        {"4: not in common, with the reference relative", Compared(eSelectBy::NotICW), {a1, c1}},
        {"6: the found relatives in every profile", surnames, {b1, b2}},
        {"10: relatives of this profile alone", Request(eSelectBy::UniqueToProfile), {a1, b1, c1}},
    };
    for (const auto& test : cases) {
        const SegmentList list = ReadSegmentList(test.request);
        EXPECT_EQ(list.outcome, SegmentList::Outcome::Listed) << test.what;
        EXPECT_EQ(Ids(list), test.ids) << test.what;
    }
}

// A name search without text differs from the other cases: it gives Unchanged, which lets the
// previous rows stand, where a surname search without relatives gives Empty.
TEST_F(DisplayModeTest, ModesOfOtherListsAndEmptySearchesListNothing) {
    for (const qint64 mode : {8, 9, 11, 7}) {
        const SegmentList list = ReadSegmentList(Request(mode));
        EXPECT_EQ(list.outcome, SegmentList::Outcome::Empty) << mode;
        EXPECT_TRUE(list.rows.isEmpty()) << mode;
    }
    EXPECT_EQ(ReadSegmentList(Request(eSelectBy::SurnameSearch)).outcome,
              SegmentList::Outcome::Empty);
    EXPECT_EQ(ReadSegmentList(Request(eSelectBy::NameSearch)).outcome,
              SegmentList::Outcome::Unchanged);
}

// No segment lies on chromosome 5. Modes 2 to 4 then answer Unchanged while mode 1 answers Empty,
// so a caller has to tell the two apart.
TEST_F(DisplayModeTest, ComparingModesWithoutAnOverlapKeepThePreviousRows) {
    for (const qint64 mode :
         {eSelectBy::Triangulations, eSelectBy::ICWOnSegment, eSelectBy::NotICW})
        EXPECT_EQ(ReadSegmentList(Compared(mode, 5)).outcome, SegmentList::Outcome::Unchanged)
            << mode;
    EXPECT_EQ(ReadSegmentList(Compared(eSelectBy::Overlapping, 5)).outcome,
              SegmentList::Outcome::Empty);
}

TEST_F(DisplayModeTest, TheQueriesOfARebuildDoNotGrowWithItsRows) {
    App::SourceList = {Sources(0, "Combined", "C", Qt::black, "", "", "", false, true, false),
                       Sources(2, "FTDNA", "F", Qt::black, "", "", "", false, true, false)};
    SegmentListRequest request = Request(eSelectBy::UniqueToProfile);
    // A source filter and notes both draw on more than the segment's own row, so with them on a
    // lookup per row would show in the count.
    request.toolbar.sourceCode = 2;
    request.displayNotes = true;
    auto statementsOf = [&] {
        // Built anew for each call, so the count covers one read and not the inserts between the
        // two.
        StatementCounter counter(*App::db);
        ReadSegmentList(request);
        return counter.Count();
    };
    const int few = statementsOf();
    for (int i = 0; i < 200; ++i) AddSegment({Relative(QString("R%1").arg(i)), 1.0 + i, 90});
    EXPECT_EQ(statementsOf(), few);
}

// A whole chromosome lists most relatives, each with many segments: a join of
// the relative for every segment made the read of a large chromosome twice as slow.
TEST_F(DisplayModeTest, AWholeChromosomeReadsItsRelativesInOnePass) {
    for (const qint64 mode : {eSelectBy::ProfileChromosome, eSelectBy::UniqueToProfile}) {
        SCOPED_TRACE(mode);
        StatementCounter counter(*App::db);
        ASSERT_FALSE(ReadSegmentList(Request(mode)).rows.isEmpty());
        // Picked out before the EXPLAIN below is sent, as the text of that statement contains the
        // same words.
        const QStringList segmentReads = counter.statements.filter("FROM Matches m");
        ASSERT_EQ(segmentReads.size(), 1);
        RowSet plan = App::db->Query("EXPLAIN QUERY PLAN " + segmentReads[0], {1, 1});
        // A plan step that names Relatives would mean that the segment query itself goes to that
        // table. RelativeToProfile does not contain that word and may appear.
        for (; !plan.AfterLastRow(); plan.MoveToNextRow())
            EXPECT_FALSE(plan.Text("detail").contains("Relatives"))
                << plan.Text("detail").toStdString();
        // The pattern ends at the table name, so it counts reads of the whole table without a
        // condition; exactly one is allowed.
        EXPECT_EQ(counter.statements.filter(QRegularExpression("FROM Relatives$")).size(), 1)
            << counter.statements.join("\n").toStdString();
    }
}

// The relatives read whole show and filter the rows as the joined ones do.
TEST_F(SegmentListTest, AWholeChromosomeShowsItsRelativesAsAJoinedReadDoes) {
    // Status 3 is withheld while the Hidden box is off, which accounts for the step from 4 rows to
    // 3 below.
    const qint64 withheld = Relative("Withheld", 3);
    const qint64 noted = Relative("Noted", 5);
    const qint64 own = Relative("Own Note");
    App::db->Execute("UPDATE Relatives SET Short_Note = ? WHERE Id IN (?, ?)",
                     {"short\nnote", noted, own});
    Add("RelativeToProfile", {{"RelativeId", own},
                              {"ProfileId", 1},
                              {"MRCA_Note", "~profile's own"},
                              {"Specific_Note", 1}});
    Add("Ahnentafel", {{"RelativeId", noted}, {"Sequence", 1}, {"Name", "Root"}});
    double start = 10.0;
    // The start grows before it is used, giving 20, 30, 40 and 50, so no two segments tie. One
    // relative comes twice and has to serve both of its rows.
    for (const qint64 relative : {withheld, noted, own, noted})
        AddSegment({relative, start += 10.0, 80.0});
    for (const bool hidden : {true, false}) {
        SCOPED_TRACE(hidden ? "hidden shown" : "hidden left out");
        SegmentListRequest whole = Request(eSelectBy::ProfileChromosome);
        whole.displayNotes = true;
        whole.toolbar.hidden = hidden;
        // The same request but for mode and relatives: a surname search over these three relatives
        // reaches the same segments by the other way of reading.
        SegmentListRequest joined = whole;
        joined.mode = eSelectBy::SurnameSearch;
        joined.relatives = {withheld, noted, own};
        const SegmentList wholeList = ReadSegmentList(whole);
        const SegmentList joinedList = ReadSegmentList(joined);
        ASSERT_EQ(Ids(wholeList), Ids(joinedList));
        EXPECT_EQ(wholeList.rows.size(), hidden ? 4 : 3);
        for (qsizetype row = 0; row < wholeList.rows.size(); ++row)
            EXPECT_EQ(wholeList.Cells(row), joinedList.Cells(row)) << row;
    }
}

TEST_F(SegmentListTest, TheNameSearchFindsWhatIsTyped) {
    const QStringList names{"Smith",   "Jo Smith",   "O'Neil \"Jr\"", "Ann_Lee",
                            "AnnXLee", "100% Jones", "1000 Jones",    "Müller",
                            "Patrick O'Neil", "Patrick ONeil"};
    QHash<QString, qint64> segments;
    for (const QString& name : names)
        segments.insert(name, AddSegment({Relative(name), 10, 20, 1, 2, "M", 8, 2, name}));
    // A typed % matches any run of characters, so 100% also finds 1000 Jones, but an underscore is
    // literal: Ann_Lee does not find AnnXLee. The text is found anywhere in the name and without
    // regard to case. The expected names stand in the order of adding, because the ids are
    // compared in order.
    const struct {
        const char* text;
        QStringList found;
    } cases[] = {
        {"Sm%th", {"Smith"}},
        {"mit", {"Smith", "Jo Smith"}},
        {"SMITH", {"Smith", "Jo Smith"}},
        {"O'Neil \"Jr\"", {"O'Neil \"Jr\""}},
        {"Ann_Lee", {"Ann_Lee"}},
        {"100%", {"100% Jones", "1000 Jones"}},
        {"Müller", {"Müller"}},
        // One import keeps the apostrophe, a filtering one drops it.
        {"%Patrick O'Neil%", {"Patrick O'Neil", "Patrick ONeil"}},
        {"patrick oneil", {"Patrick O'Neil", "Patrick ONeil"}},
        {"nobody", {}},
    };
    for (const auto& test : cases) {
        SegmentListRequest request = Request(eSelectBy::NameSearch);
        request.searchText = QString::fromUtf8(test.text);
        QVector<qint64> expected;
        for (const QString& name : test.found) expected.append(segments.value(name));
        EXPECT_EQ(Ids(ReadSegmentList(request)), expected) << test.text;
    }
}

TEST_F(SegmentListTest, ARowShowsTheSegmentAndItsRelative) {
    App::db->Execute("UPDATE Profiles SET Profile_Initials = 'PA' WHERE Id = 1");
    const qint64 relative = Relative("Relative Record", 5);
    Add("Ahnentafel", {{"RelativeId", relative}, {"Sequence", 1}, {"Name", "Root"}});
    // The segment carries a name of its own, but the cell shows the one from the relative's
    // record. Source 0 gives an empty source cell, 9.96 rounds to 10.0, and the Ahnentafel row
    // above makes the last cell True.
    const qint64 id = AddSegment(
        {relative, 0.04, 123.45, 23, 1, "m", 9.96, 0, "Stored Name", "2024-03-10 08:00:00"});
    App::db->Execute(
        "UPDATE Matches SET Grp = 'Smith-Jones', Paternal_MRCA = 'Pat', Maternal_MRCA = '' WHERE "
        "Id = ?",
        {id});
    SegmentListRequest request = Request(eSelectBy::SurnameSearch);
    request.relatives = {relative};
    const SegmentList list = ReadSegmentList(request);
    ASSERT_EQ(list.rows.size(), 1);
    EXPECT_EQ(list.rows.at(0).id, id);
    EXPECT_EQ(list.Cells(0), QStringList({"PA", "Relative Record", "m", "Smith-Jones", "23", "0.0",
                                          "123.5", "10.0", "MRCA", "", "",
                                          QString::number(relative), "Pat", "", "0", "True"}));
}

TEST_F(SegmentListTest, SourceCodesDaysAndTreesHaveTheirForms) {
    const qint64 relative = Relative("R");
    // Days are counted between dates, not by hours: 23:59 on the same day lies after the request's
    // noon and still gives 0, and 2024-03-08 gives 2. A date that is missing, empty or unreadable
    // gives 99999.
    const struct {
        qint64 source;
        QVariant date;
        QString sourceCell;
        QString days;
    } cases[] = {
        {0, "2024-03-10 23:59:00", "", "0"}, {6, "2024-03-08", "6", "2"},   {2, "", "2", "99999"},
        {2, "not a date", "2", "99999"},     {2, QVariant(), "2", "99999"},
    };
    for (const auto& test : cases)
        AddSegment({relative, 10, 20, 1, 1, "M", 8, test.source, "", test.date});
    const SegmentList list = ReadSegmentList(Request(eSelectBy::ProfileChromosome));
    ASSERT_EQ(list.rows.size(), std::size(cases));
    // The segments tie on position, so using i for both sides relies on ties staying in the order
    // of adding.
    for (int i = 0; i < list.rows.size(); ++i) {
        EXPECT_EQ(list.Cells(i).at(kSourceColumn), cases[i].sourceCell) << i;
        EXPECT_EQ(list.Cells(i).at(kDaysColumn), cases[i].days) << i;
        EXPECT_EQ(list.Cells(i).at(kTreeColumn), "False") << i;
    }
}

// The double nearest to 0.15 lies slightly below it, so the exact conversion gives 0.1, whereas
// multiplying by 10 and rounding would give 0.2. Any faster formatting has to agree with
// QString::number on such values.
TEST_F(SegmentListTest, PositionsShowOneDecimalAsTheExactConversionDoes) {
    const qint64 relative = Relative("R");
    const double values[] = {0.0,     0.04,   0.05,    0.15,   1.25,      2.35,       9.95,
                             99.949,  99.95,  123.449, 155.26, 1234567.8, 1e17,       -0.04,
                             -12.345, 0.0499, 7.05,    250.0,  33.333333, 0.999999999};
    for (const double value : values) AddSegment({relative, value, 300, 1});
    const SegmentList list = ReadSegmentList(Request(eSelectBy::ProfileChromosome));
    QStringList expected;
    QVector<double> sorted(std::begin(values), std::end(values));
    // The mode lists by start, so the expected texts follow the sorted values.
    std::sort(sorted.begin(), sorted.end());
    for (const double value : sorted) expected.append(QString::number(value, 'f', 1));
    EXPECT_EQ(Column(list, kStartColumn), expected);
}

// Line breaks become slashes one character at a time, so a carriage return with a line feed gives
// two. A tilde is taken out of the relative's note, which leaves two spaces, but stays in the
// profile's own. Profile 2's own note is not shown for profile 1, where the relative's note is
// used instead.
TEST_F(SegmentListTest, NotesShowTheProfilesOwnNoteWithoutItsMark) {
    const qint64 plain = Relative("Plain");
    const qint64 own = Relative("Own");
    const qint64 other = Relative("Other");
    App::db->Execute("UPDATE Relatives SET Short_Note = ? WHERE Id IN (?, ?, ?)",
                     {"first\nsecond ~ kept", plain, own, other});
    Add("RelativeToProfile", {{"ProfileId", 1},
                              {"RelativeId", own},
                              {"Specific_Note", 1},
                              {"MRCA_Note", "mine\r\nnote ~ kept"}});
    Add("RelativeToProfile", {{"ProfileId", 2},
                              {"RelativeId", other},
                              {"Specific_Note", 1},
                              {"MRCA_Note", "profile 2's"}});
    for (const qint64 relative : {plain, own, other}) AddSegment({relative});
    SegmentListRequest request = Request(eSelectBy::ProfileChromosome);
    EXPECT_EQ(Column(ReadSegmentList(request), kGraphColumn), QStringList({"", "", ""}));
    request.displayNotes = true;
    EXPECT_EQ(Column(ReadSegmentList(request), kGraphColumn),
              QStringList({"first/second  kept", "mine//note ~ kept", "first/second  kept"}));
}

TEST_F(SegmentListTest, StoredOddPositionsAreListedAsStored) {
    const qint64 relative = Relative("R");
    const qint64 reversed = AddSegment({relative, 40, 12, 1});
    const qint64 far = AddSegment({relative, 10, 20, 99});
    // This mode is not bound to the request's chromosome 1, so the segment on 99 can be listed.
    SegmentListRequest request = Request(eSelectBy::SurnameSearch);
    request.relatives = {relative};
    const SegmentList list = ReadSegmentList(request);
    EXPECT_EQ(Ids(list), QVector<qint64>({reversed, far}));
    EXPECT_EQ(Column(list, kChrColumn), QStringList({"1", "99"}));
    EXPECT_EQ(Column(list, kEndColumn), QStringList({"12.0", "20.0"}));
}

TEST_F(SegmentListTest, AFailedSelectionIsReportedAndListsNothing) {
    AddSegment({Relative("R")});
    // Takes away a table that the selection needs, so the read fails inside the database.
    App::db->Execute("DROP TABLE Ahnentafel");
    const SegmentList list = ReadSegmentList(Request(eSelectBy::ProfileChromosome));
    EXPECT_EQ(list.outcome, SegmentList::Outcome::Empty);
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_TRUE(platform.messages.at(0).startsWith("App.GetData Database Error: "));
}

TEST_F(SegmentListTest, GroupColoursAreResolvedOnceWithoutWriting) {
    const qint64 relative = Relative("R");
    // Pure green reads the same with red and blue exchanged, so this case does not settle the byte
    // order of ColorMe.
    Add("GroupNames", {{"GroupName", "Known"}, {"ColorMe", "&h00FF00"}});
    for (const char* group : {"Known", "New Group", ""}) {
        const qint64 id = AddSegment({relative});
        App::db->Execute("UPDATE Matches SET Grp = ? WHERE Id = ?", {group, id});
    }
    const SegmentList list = ReadSegmentList(Request(eSelectBy::ProfileChromosome));
    EXPECT_EQ(list.groupColors.value("Known"), QColor(0x00, 0xFF, 0x00));
    EXPECT_EQ(list.groupColors.value("New Group"), App::GetColor(0));
    EXPECT_EQ(list.groupColors.value(""), App::GetColor(0));
    // Groups without a stored colour get GetColor(0), and reading the list must not add them to
    // the table.
    EXPECT_EQ(Count("GroupNames"), 1);
}

}  // namespace

// Names with apostrophes and accents under privacy, notes, empty fields, ties
// and a second profile: the cells of every row, as the list shows them.
TEST_F(SegmentListTest, TheCellsOfAwkwardRowsUnderPrivacy) {
    App::db->Execute("UPDATE Profiles SET Profile_Initials = 'PA' WHERE Id = 1");
    App::db->Execute("UPDATE Profiles SET Profile_Initials = ? WHERE Id = 2", {"Ö'B"});
    const qint64 oneil = Relative("O'Neil Müller", 5);
    const qint64 zoe = Relative("Zoë D'Arcy");
    const qint64 unnamed = Relative("");
    App::db->Execute("UPDATE Relatives SET Short_Note = ? WHERE Id = ?",
                     {"first line\nsecond ~line", oneil});
    // The note belongs to the pair with profile 1, the profile of the request. The segment called
    // other below is one of profile 2 and shows this note all the same.
    Add("RelativeToProfile", {{"RelativeId", zoe},
                              {"ProfileId", 1},
                              {"MRCA_Note", "~Own note of Zoë"},
                              {"Specific_Note", 1}});
    Add("Ahnentafel", {{"RelativeId", zoe}, {"Sequence", 1}, {"Name", "Root"}});
    // first and tie are alike in all their fields, so their order in the list cannot come from the
    // data shown. 2024-03-01 lies 9 days before the request's date, which is the 9 in the cells.
    const qint64 first = AddSegment({oneil, 10.26, 20.74, 1, 1, "M", 7.06, 2, "", "2024-03-01"});
    const qint64 tie = AddSegment({oneil, 10.26, 20.74, 1, 1, "M", 7.06, 2, "", "2024-03-01"});
    const qint64 other = AddSegment({zoe, 0, 0.04, 2, 2, "?", 0, 0, "", QVariant()});
    const qint64 last = AddSegment({unnamed, 155.26, 160, 23, 1, "B", 12.5, 6, "", "2024-03-10"});
    App::db->Execute("UPDATE Matches SET Grp = ?, Maternal_MRCA = ? WHERE RelativeId = ?",
                     {"Smith's", "Ämma", zoe});
    SegmentListRequest request = Request(eSelectBy::SurnameSearch);
    request.relatives = {oneil, zoe, unnamed};
    request.displayNotes = true;
    // Read before the privacy switches are set: the rows hold plain names, and Cells gives them
    // their privacy form when it is called.
    const SegmentList list = ReadSegmentList(request);
    EXPECT_EQ(Ids(list), QVector<qint64>({first, tie, other, last}));
    ASSERT_EQ(list.rows.size(), 4);
    // The names and notes in privacy form, as the shared form gives them.
    App::Options.Privatize = true;
    App::UseInitialsLastName = true;
    const QStringList oneilCells{"PA",
                                 ToPrivitizedName("O'Neil Müller"),
                                 "M",
                                 "",
                                 "1",
                                 "10.3",
                                 "20.7",
                                 "7.1",
                                 ToStatusName(5),
                                 "2",
                                 ToPrivitizedName("first line/second line"),
                                 QString::number(oneil),
                                 "",
                                 "",
                                 "9",
                                 "False"};
    // Names and notes go through ToPrivitizedName, even when empty, while group and MRCA names
    // stay as stored.
    const QStringList expected[] = {
        oneilCells,
        oneilCells,
        {"Ö'B", ToPrivitizedName("Zoë D'Arcy"), "?", "Smith's", "2", "0.0", "0.0", "0.0",
         ToStatusName(0), "", ToPrivitizedName("~Own note of Zoë"), QString::number(zoe), "",
         "Ämma", "99999", "True"},
        {"PA", ToPrivitizedName(""), "B", "", "23", "155.3", "160.0", "12.5", ToStatusName(0), "6",
         ToPrivitizedName(""), QString::number(unnamed), "", "", "0", "False"},
    };
    // Guards the comparison: if the privacy form equalled the plain name, the cells would match
    // without privacy being applied.
    EXPECT_NE(ToPrivitizedName("O'Neil Müller"), "O'Neil Müller");
    for (int i = 0; i < list.rows.size(); ++i) EXPECT_EQ(list.Cells(i), expected[i]) << i;
    // These options are shared by the tests of the process. The ASSERT stands before they are set,
    // so its early return cannot leave them on.
    App::UseInitialsLastName = false;
    App::Options.Privatize = false;
}
