/*
 * Runs the triangulation and ICW import loops over sample lines and compares the stored rows, the
 * log entries and the progress texts with what each line should leave behind. A test takes its
 * settings from a built-in template or a bare column map, Import sends the lines through RunLoop,
 * and Rows reads the table back as short strings. The runs of one test share the database and
 * App::Options, so looped cases delete the stored rows first unless they build on them. Relatives
 * come from SetUp and are found by key and source.
 */
#include <QMap>
#include <QRegularExpression>
#include <functional>

#include "ImportLoopFixture.h"
#include "import/ImportLog.h"
#include "import/ImportLoops.h"
#include "import/RelativeTriangulationImportLoop.h"
#include "import/TriangulationImportLoop.h"
#include "support/TableReadBlocker.h"

namespace {

const QString kFTDNAICWs = "3: FTDNA ICW File";
const QString kMyHeritageTriangulations = "4. MyHeritage Triangulation Data";
const QString kGedMatchTriangulations = "2: Triangulation (Tier 1)";

// A MyHeritage match id: 38 characters.
QString MyHeritageId(char letter) { return "D-" + QString(36, QChar(letter)); }

// What one run of an import gave: the log entries after the title line, and
// the progress texts that the thread posted.
struct ImportRun {
    QStringList entries;
    // Stays empty when a line is refused for too few columns, as that check comes before the
    // progress step.
    QStringList updateTypes;
};

// Triangulation and ICW files in the companies' layouts, imported through the
// import thread's body onto relatives stored at FTDNA (11, 12, 13),
// GedMatch (21, 22, 23), MyHeritage (31, 32) and CoA (41, 42).
class TriangulationImportLoopTest : public ImportLoopFixture {
  protected:
    // The last argument is the source a key belongs to, so F2 is found by an FTDNA import but not
    // by a GedMatch one. Ids keep to one ten per source, which lets a pair such as 41-12 be read
    // as CoA with FTDNA.
    void SetUp() override {
        ImportLoopFixture::SetUp();
        App::Options.LogSuccesses = true;
        AddKeyedRelative(11, "F1", 2);
        AddKeyedRelative(12, "F2", 2);
        AddKeyedRelative(13, "Ann Lee", 2);
        AddKeyedRelative(21, "A100", 3);
        AddKeyedRelative(22, "T200", 3);
        AddKeyedRelative(23, "Z300", 3);
        AddKeyedRelative(31, MyHeritageId('a'), 6);
        AddKeyedRelative(32, MyHeritageId('b'), 6);
        AddKeyedRelative(41, "C1", 4);
        AddKeyedRelative(42, "C2", 4);
    }

    static ImportFields::Settings Builtin(const QString& description) {
        return ImportFields::FromTemplate(BuiltinTemplate(description), nullptr, App::Options);
    }

    // Builds settings from nothing but a column map and a source. The map is a list of key:column
    // pairs with columns counted from 1: 18 and 19, or 20 and 21, give the two relatives, 22 the
    // chromosome, 23 and 24 start and end, 25 the cM. A map without 22 to 25 stores a link on
    // chromosome 0.
    static ImportFields::Settings Map(const QString& columnMap, const QString& source) {
        DataTemplate made;
        made.InputColumns = columnMap;
        made.DataSource = source;
        return ImportFields::FromTemplate(made, nullptr, App::Options);
    }

    // Takes over the loop, runs it over the lines and gathers what it left. The optional prepare
    // gets the worker in the same callback that connects the progress signal, so a test can act on
    // it, for example by calling Abort.
    static ImportRun Import(std::unique_ptr<ImportLoop> loop, const QStringList& lines,
                            const std::function<void(ImportWorker&)>& prepare = {}) {
        ImportRun run;
        RunLoop(Globals::eImportType::Triangulations, lines, std::move(loop), "triangulations",
                [&](ImportWorker& worker) {
                    if (prepare) prepare(worker);
                    // Posts are spaced by time: a run of one line posts its one step.
                    QObject::connect(
                        &worker, &ImportWorker::Progressed,
                        [&run](qint64, qint64, const QString& type) {
                            // The connection names no receiver object, so this runs directly in
                            // the thread that emits the signal. The test reads the list after
                            // RunLoop has returned.
                            run.updateTypes.append(type);
                        });
                });
        run.entries = LogText().split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts);
        // Drops the title line; the check is needed because removeFirst requires a list that is
        // not empty.
        if (!run.entries.isEmpty()) run.entries.removeFirst();
        return run;
    }

    static ImportRun Import(const ImportFields::Settings& settings, const QStringList& lines) {
        return Import(std::make_unique<TriangulationImportLoop>(settings), lines);
    }

    // The loop gets the id of the open relative here, because the pasted lines name only the other
    // kit of each pair.
    static ImportRun ImportForRelative(
        qint64 relativeId, const QStringList& lines,
        ImportFields::Settings settings = RelativeTriangulationImportLoop::TemplateSettings({})) {
        return Import(std::make_unique<RelativeTriangulationImportLoop>(settings, relativeId),
                      lines);
    }

    // The log entry of a word with the fields of its detail.
    static QString Entry(const QString& word, const QString& detail = {}) {
        // Each field is put in quotes and followed by a comma, the last one too. The detail is the
        // refused line itself: word W with detail a~b gives "W","a","b", and an empty field inside
        // the detail stays as a pair of quotes.
        QString entry = "\"" + word + "\",";
        if (!detail.isEmpty()) {
            for (const QString& field : detail.split('~')) entry += "\"" + field + "\",";
        }
        return entry;
    }

    // Stores a row directly, past the import. MatchSource is 6 whatever the source of the
    // relatives, yet FTDNA, CoA and GedMatch runs are expected to find these rows, so the search
    // for a pair's row must not be narrowed by source.
    static qint64 StoreRow(qint64 first, qint64 second, qint64 chr, double start, double end,
                           double cM) {
        return Add("Triangulations", {{"RelativeId1", first},
                                      {"RelativeId2", second},
                                      {"MatchSource", 6},
                                      {"Chr", chr},
                                      {"Start_Point", start},
                                      {"End_Point", end},
                                      {"cMs", cM}});
    }

    // Every stored row as "first-second chr start-end cM", in Id order.
    static QStringList Rows() {
        QStringList rows;
        RowSet row = App::db->Query("SELECT * FROM Triangulations ORDER BY Id", {});
        for (; !row.AfterLastRow(); row.MoveToNextRow()) {
            // Doubles are written in Qt's default form of up to six digits, so 10.0 reads as 10
            // and 20.1 stays 20.1. A value of 98.765432 would show as 98.7654, so an expected 98.7
            // tells what was stored and not how it was printed.
            rows.append(QString("%1-%2 %3 %4-%5 %6")
                            .arg(row.Integer("RelativeId1"))
                            .arg(row.Integer("RelativeId2"))
                            .arg(row.Integer("Chr"))
                            .arg(row.Double("Start_Point"))
                            .arg(row.Double("End_Point"))
                            .arg(row.Double("cMs")));
        }
        return rows;
    }
};

// One line of a DNAGedcom FTDNA ICW file: the keys are columns 6 and 7.
QString ICWLine(const QString& first, const QString& second) {
    // Fields 1 to 5 are filler that brings the line up to the column count; a line that stops
    // after the sixth field is refused as too short.
    return "1~Profile~2020-01-01~x~y~" + first + "~" + second;
}

// A link is a row with chromosome 0 and zeros for start, end and cM. It is looked for either way
// round, so 12-11 already covers F1 with F2, while a row of the same pair on chromosome 4 does not
// count as a link. The first key is reported before the second: a line with neither key stored
// logs Key1 alone.
TEST_F(TriangulationImportLoopTest, ICWLinesGiveTheirOutcomeWords) {
    const struct {
        const char* name;
        QStringList stored;  // rows in place before the line
        QString line;
        QString entry;  // empty for none
        QStringList rows;
        QStringList updateTypes;
    } cases[] = {
        {"a first link", {}, ICWLine("F1", "F2"), Entry("Added"), {"11-12 0 0-0 0"}, {"ICWs"}},
        {"stored in the reverse order",
         {"12-11 0"},
         ICWLine("F1", "F2"),
         {},
         {"12-11 0 0-0 0"},
         {"ICWs"}},
        {"a triangulation of the pair is no link",
         {"11-12 4"},
         ICWLine("F1", "F2"),
         Entry("Added"),
         {"11-12 4 10-20 8", "11-12 0 0-0 0"},
         {"ICWs"}},
        {"neither key stored",
         {},
         ICWLine("NONE", "NADA"),
         Entry("Key1 Relative Not Found", ICWLine("NONE", "NADA")),
         {},
         {"ICWs"}},
        {"second key not stored",
         {},
         ICWLine("F1", "NADA"),
         Entry("Key2 Relative Not Found", ICWLine("F1", "NADA")),
         {},
         {"ICWs"}},
        {"key of another source",
         {},
         ICWLine("A100", "F2"),
         Entry("Key1 Relative Not Found", ICWLine("A100", "F2")),
         {},
         {"ICWs"}},
        {"the same relative twice", {}, ICWLine("F1", "F1"), {}, {}, {"ICWs"}},
        {"fields are cleaned",
         {},
         ICWLine("  Ann   Lee ", "F1"),
         Entry("Added"),
         {"13-11 0 0-0 0"},
         {"ICWs"}},
        {"too few columns",
         {},
         "1~Profile~2020-01-01~x~y~F1",
         Entry("Too few columns", "1~Profile~2020-01-01~x~y~F1"),
         {},
         {}},
        {"an empty line", {}, "", Entry("Too few columns"), {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        App::db->Execute("DELETE FROM Triangulations");
        for (const QString& stored : c.stored) {
            // A text such as "12-11 0" splits into 12, 11 and 0. Chromosome 0 is stored with
            // zeros, as a link is, and another chromosome as 10-20 with 8 cM.
            const QStringList parts = stored.split(QRegularExpression("[- ]"));
            StoreRow(parts.at(0).toLongLong(), parts.at(1).toLongLong(), parts.at(2).toLongLong(),
                     parts.at(2) == "0" ? 0 : 10, parts.at(2) == "0" ? 0 : 20,
                     parts.at(2) == "0" ? 0 : 8);
        }
        const ImportRun run = Import(Builtin(kFTDNAICWs), {c.line});
        EXPECT_EQ(run.entries, c.entry.isEmpty() ? QStringList() : QStringList{c.entry});
        EXPECT_EQ(Rows(), c.rows);
        // A line that names one relative twice or a key not stored has still posted its step,
        // though it adds no row; the two lines that are too short post none.
        EXPECT_EQ(run.updateTypes, c.updateTypes);
    }
}

// A link stored before, either way round, is counted for the summary under its
// own word, and logged as repeats are: only when the options ask for them.
TEST_F(TriangulationImportLoopTest, ICWLinksStoredBeforeAreCountedAsAlreadyStored) {
    StoreRow(12, 11, 0, 0, 0, 0);
    const QStringList lines = {ICWLine("F1", "F2"), ICWLine("F1", "Ann Lee"),
                               ICWLine("F2", "Ann Lee")};
    // The rows stay in place between the passes. In the first, F1 with F2 is there as 12-11 and
    // the other two pairs are new: Added 2, Already Stored 1. The second pass then meets all
    // three: Already Stored 3.
    for (const bool logged : {false, true}) {
        // Has to be set before Builtin is called, which hands App::Options to the settings it
        // makes.
        App::Options.LogDuplicates = logged;
        const ImportRun run = Import(Builtin(kFTDNAICWs), lines);
        QMap<QString, qint64> counted;
        // The counters are taken inside each pass. The second pass expects no Added at all, so
        // counts of the first must not carry over.
        for (const ErrorMessage& counter : ImportLog::TakeCounters())
            counted.insert(counter.Desc, counter.Qty);
        const QMap<QString, qint64> expected =
            logged ? QMap<QString, qint64>{{"Already Stored", 3}}
                   : QMap<QString, qint64>{{"Added", 2}, {"Already Stored", 1}};
        EXPECT_EQ(counted, expected) << logged;
        EXPECT_EQ(run.entries.count(Entry("Already Stored")), logged ? 3 : 0);
    }
    EXPECT_EQ(Rows().size(), 3);
}

// One line of a DNAGedcom MyHeritage triangulation file: keys in columns 2
// and 3, chromosome 4, cM 7, start and end 10 and 11 in base pairs.
QString TriangulationLine(const QString& chr, double start, double end, double cM,
                          char second = 'b') {
    // Start and end are written with 'f' and no decimals, because the default form would turn 15e6
    // into 1.5e+07 instead of the plain digits 15000000.
    return QString("x~%1~%2~%3~y~z~%4~u~v~%5~%6")
        .arg(MyHeritageId('a'), MyHeritageId(second), chr)
        .arg(cM)
        .arg(start, 0, 'f', 0)
        .arg(end, 0, 'f', 0);
}

// A line that overlaps or touches the pair's row on the same chromosome widens it: the smaller
// start, the larger end and the larger cM are kept. A row of 10-20 with 8 cM and a line of 15-25
// with 6 give 10-25 with 8; a line of 20-30 with 9 gives 10-30 with 9. The row keeps its order of
// relatives. Start and end are put in order first, so 25 to 15 is treated as 15-25. Even a gap
// from 20 to 20.1 makes a new row.
TEST_F(TriangulationImportLoopTest, TriangulationsWidenTheirPairsRowsOrAddOne) {
    const struct {
        const char* name;
        bool storedReversed;  // a row 10-20 with 8 cM on chromosome 5, in either order
        QString line;
        QString entry;
        // Base pairs are divided by a million and cut, not rounded, to one decimal: 98765432
        // becomes 98.765432 and is stored as 98.7, where rounding would give 98.8.
        QStringList rows;
    } cases[] = {
        {"overlapping",
         false,
         TriangulationLine("5", 15e6, 25e6, 6),
         Entry("Triangulation/ICW Updated"),
         {"31-32 5 10-25 8"}},
        {"touching the stored end",
         false,
         TriangulationLine("5", 20e6, 30e6, 9),
         Entry("Triangulation/ICW Updated"),
         {"31-32 5 10-30 9"}},
        {"overlapping a row of the reverse order",
         true,
         TriangulationLine("5", 5e6, 12e6, 6),
         Entry("Triangulation/ICW Updated"),
         {"32-31 5 5-20 8"}},
        {"on another chromosome",
         false,
         TriangulationLine("6", 15e6, 25e6, 6),
         Entry("Added"),
         {"31-32 5 10-20 8", "31-32 6 15-25 6"}},
        {"start after its end, overlapping once turned round",
         false,
         TriangulationLine("5", 25e6, 15e6, 6),
         Entry("Triangulation/ICW Updated"),
         {"31-32 5 10-25 8"}},
        {"start after its end, apart",
         false,
         TriangulationLine("5", 40e6, 30e6, 6),
         Entry("Added"),
         {"31-32 5 10-20 8", "31-32 5 30-40 6"}},
        {"apart from the stored one",
         false,
         TriangulationLine("5", 20.1e6, 25e6, 6),
         Entry("Added"),
         {"31-32 5 10-20 8", "31-32 5 20.1-25 6"}},
        {"base pairs become megabases",
         false,
         TriangulationLine("7", 98765432, 120e6, 6),
         Entry("Added"),
         {"31-32 5 10-20 8", "31-32 7 98.7-120 6"}},
        {"X is chromosome 23",
         false,
         TriangulationLine("X", 1e6, 9e6, 12),
         Entry("Added"),
         {"31-32 5 10-20 8", "31-32 23 1-9 12"}},
        {"a chromosome that is no number",
         false,
         TriangulationLine("Y", 1e6, 9e6, 12),
         Entry("Invalid Chromosome", TriangulationLine("Y", 1e6, 9e6, 12)),
         {"31-32 5 10-20 8"}},
        {"chromosome 0",
         false,
         TriangulationLine("0", 1e6, 9e6, 12),
         Entry("Invalid Chromosome", TriangulationLine("0", 1e6, 9e6, 12)),
         {"31-32 5 10-20 8"}},
        {"chromosome 24",
         false,
         TriangulationLine("24", 1e6, 9e6, 12),
         Entry("Invalid Chromosome", TriangulationLine("24", 1e6, 9e6, 12)),
         {"31-32 5 10-20 8"}},
        {"the second relative unknown",
         false,
         TriangulationLine("5", 15e6, 25e6, 6, 'c'),
         Entry("Key2 Relative Not Found", TriangulationLine("5", 15e6, 25e6, 6, 'c')),
         {"31-32 5 10-20 8"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        App::db->Execute("DELETE FROM Triangulations");
        // Each case begins with this one row, so two expected rows mean that the line was added,
        // and one means that it was merged or refused.
        c.storedReversed ? StoreRow(32, 31, 5, 10, 20, 8) : StoreRow(31, 32, 5, 10, 20, 8);
        const ImportRun run = Import(Builtin(kMyHeritageTriangulations), {c.line});
        EXPECT_EQ(run.entries, QStringList{c.entry});
        EXPECT_EQ(Rows(), c.rows);
        // Holds for an invalid chromosome too: the line counts as a triangulation although nothing
        // is stored for it.
        EXPECT_EQ(run.updateTypes, QStringList{"Triangulations"});
    }
}

// The headings go through the same checks as data. The title has one field and is refused as too
// short; the heading row has ten but fails at "Chr". Its "Kit1" is no stored key either, yet the
// entry names the chromosome, so that check comes before the one for the relatives.
TEST_F(TriangulationImportLoopTest, PastedTier1TriangulationPageWithItsHeadings) {
    // Column 1 chromosome, 2 and 5 the kits, 8 and 9 start and end, 10 cM.
    const QStringList page = {
        "GEDmatch Segment Triangulation",
        "Chr~Kit1~Name1~Email1~Kit2~Name2~Email2~B37 Start~B37 End~cM",
        "3~A100~Ann~a@x~T200~Tom~t@x~30000000~45000000~12.5",
        "3~A100~Ann~a@x~T200~Tom~t@x~44000000~50000000~14",
        "X~A100~Ann~a@x~Z300~Zoe~z@x~2000000~9000000~20",
        "",
    };
    const ImportRun run = Import(Builtin(kGedMatchTriangulations), page);
    // 30-45 with 12.5 cM and 44-50 with 14 cM overlap and become one row, 30-50 with 14; the X
    // line is stored on chromosome 23.
    EXPECT_EQ(Rows(), QStringList({"21-22 3 30-50 14", "21-23 23 2-9 20"}));
    EXPECT_EQ(run.entries, QStringList({Entry("Too few columns", page.at(0)),
                                        Entry("Invalid Chromosome", page.at(1)), Entry("Added"),
                                        Entry("Triangulation/ICW Updated"), Entry("Added"),
                                        Entry("Too few columns")}));
    // Two and not three, because widening a row does not count as adding one.
    EXPECT_EQ(App::RecordsAdded, 2);
}

// The quoted name with a comma has to stay one field, or F1 and F2 would no longer stand in
// columns 6 and 7. The second FTDNA line is the first pair turned round, so it adds no row.
TEST_F(TriangulationImportLoopTest, CompanyFilesAreReadThroughTheirTemplates) {
    const QString a = MyHeritageId('a');
    const QString b = MyHeritageId('b');
    const struct {
        const char* description;
        QString file;
        QStringList rows;
    } cases[] = {
        {"3: FTDNA ICW File",
         "Profile,Kit,Date,Name,Other,MatchId,ICWId\n"
         "1,K1,2020,\"Lee, Ann\",x,F1,F2\n"
         "1,K1,2020,\"Lee, Ann\",x,F2,F1\n",
         {"11-12 0 0-0 0"}},
        {"MyHeritage ICWs",
         "Id,Name,ICW Id,ICW Name\n" + a + ",Ann," + b + ",Bob\n",
         {"31-32 0 0-0 0"}},
        {"MyHeritage Triangulations",
         "Id1,Id2,Chromosome,Name1,Name2,cM,RSID1,RSID2,SNPs,Start,End\n" + a + "," + b +
             ",7,Ann,Bob,12.5,rs1,rs2,900,30000000,45000000\n",
         {"31-32 7 30-45 12.5"}},
        {"3: People Who Match Both Kits (ICW)",
         "Row,Kit1,Kit2\n1,A100,T200\n2,A100,Z300\n",
         {"21-22 0 0-0 0", "21-23 0 0-0 0"}},
        {"3. MyHeritage ICW Data",
         "a,b,c,d,e,MatchId,ICWId\n1,2,3,4,5," + a + "," + b + "\n",
         {"31-32 0 0-0 0"}},
        {"4. MyHeritage Triangulation Data",
         "x,Id1,Id2,Chr,a,b,cM,c,d,Start,End\n1," + a + "," + b + ",X,u,v,14,w,z,2000000,9000000\n",
         {"31-32 23 2-9 14"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        App::db->Execute("DELETE FROM Triangulations");
        Import(Builtin(c.description), ReadLines(c.file, "Triangulations.csv"));
        EXPECT_EQ(Rows(), c.rows);
    }
}

// A file may give each match by its whole DNA Match ID, the tester's id and
// the match's: the pair is found by the match parts, as the relatives are stored.
TEST_F(TriangulationImportLoopTest, WholeMyHeritageMatchIdsFindTheRelativesOfTheirMatchParts) {
    // A whole id has 38 + 1 + 38 = 77 characters: the tester's id, a hyphen and the match's id.
    // Relatives 31 and 32 are stored under the last 38 alone.
    const QString tester = MyHeritageId('t') + "-";
    const QString a = tester + MyHeritageId('a');
    const QString b = tester + MyHeritageId('b');
    const struct {
        const char* description;
        QString file;
        QString row;
    } cases[] = {
        {"MyHeritage ICWs", "Id,Name,ICW Id,ICW Name\n" + a + ",Ann," + b + ",Bob\n",
         "31-32 0 0-0 0"},
        {"MyHeritage Triangulations",
         "Id1,Id2,Chromosome,Name1,Name2,cM,RSID1,RSID2,SNPs,Start,End\n" + a + "," + b +
             ",7,Ann,Bob,12.5,rs1,rs2,900,30000000,45000000\n",
         "31-32 7 30-45 12.5"},
        {"3. MyHeritage ICW Data", "a,b,c,d,e,MatchId,ICWId\n1,2,3,4,5," + a + "," + b + "\n",
         "31-32 0 0-0 0"},
        {"4. MyHeritage Triangulation Data",
         "x,Id1,Id2,Chr,a,b,cM,c,d,Start,End\n1," + a + "," + b + ",X,u,v,14,w,z,2000000,9000000\n",
         "31-32 23 2-9 14"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        App::db->Execute("DELETE FROM Triangulations");
        const ImportRun run = Import(Builtin(c.description), ReadLines(c.file, "Pairs.csv"));
        EXPECT_EQ(Rows(), QStringList{c.row});
        // One entry for the one data line: the header row must leave nothing in the log.
        EXPECT_EQ(run.entries, QStringList{Entry("Added")});
    }
}

// Pairs are worked through from left to right, and a later one replaces what an earlier one set.
// With 20:2;21:3;20:1, key 20 first reads F2 and then F1, which gives 11-13. Keys 18 and 20 fill
// the same first relative, and 19 and 21 the same second one, so 18:1;20:2;19:3 ends as 12-13.
TEST_F(TriangulationImportLoopTest, ColumnMapPairsAreReadInTheirOrder) {
    const struct {
        const char* name;
        // None of these maps reads a chromosome, so the rows are links on chromosome 0. A
        // malformed pair such as 19:2:3 is dropped without an entry and does not spoil the pairs
        // around it.
        QString map;
        QString line;
        QStringList rows;
    } cases[] = {
        {"a later pair decides", "20:2;21:3;20:1", "F1~F2~Ann Lee", {"11-13 0 0-0 0"}},
        {"keys of ICWs and triangulations fill the same relative",
         "18:1;20:2;19:3",
         "F1~F2~Ann Lee",
         {"12-13 0 0-0 0"}},
        {"column 2.7 reads field 2", "18:1;19:2.7", "F1~F2~Ann Lee", {"11-12 0 0-0 0"}},
        {"key 20.0 is key 20", "20.0:1;21:3", "F1~F2~Ann Lee", {"11-13 0 0-0 0"}},
        {"pairs without one colon are passed over",
         "18:1;19:2:3;19;19:3",
         "F1~F2~Ann Lee",
         {"11-13 0 0-0 0"}},
        {"keys of other data types are passed over",
         "8:2;18:1;19:3;36:2;99:3",
         "F1~F2~Ann Lee",
         {"11-13 0 0-0 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        App::db->Execute("DELETE FROM Triangulations");
        const ImportRun run = Import(Map(c.map, "FTDNA"), {c.line});
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_EQ(run.entries, QStringList{Entry("Added")});
    }
}

// The segment and relative imports store a name used as a key in its filtered
// form; an ICW or triangulation line gives it as the company wrote it.
TEST_F(TriangulationImportLoopTest, ANameKeyWithAnApostropheOrAQuoteFindsItsFilteredKey) {
    // The filtered form drops the apostrophe of O'Neil and the quotes round Gigi and keeps the
    // rest, so the name in a line has to be filtered the same way to match. The name as written
    // must be tried as well: filtering would turn O'Brien into OBrien, which is stored nowhere.
    AddKeyedRelative(14, "Grete Lee ONeil", 2);
    AddKeyedRelative(15, "Lu DAngelo", 2);
    AddKeyedRelative(16, "Grete Gigi Lee", 2);
    AddKeyedRelative(17, "Al O'Brien", 2);  // an older row stored as written
    const struct {
        const char* name;
        ImportFields::Settings settings;
        QString line;
        QStringList rows;
    } cases[] = {
        {"an ICW of two apostrophes",
         Builtin(kFTDNAICWs),
         ICWLine("Grete Lee O'Neil", "Lu D'Angelo"),
         {"14-15 0 0-0 0"}},
        {"an ICW with a quoted nickname",
         Builtin(kFTDNAICWs),
         ICWLine("Grete \"Gigi\" Lee", "F1"),
         {"16-11 0 0-0 0"}},
        {"a key stored as written is found as written",
         Builtin(kFTDNAICWs),
         ICWLine("Al O'Brien", "F1"),
         {"17-11 0 0-0 0"}},
        {"a triangulation",
         Map("20:1;21:2;22:3;23:4;24:5;25:6", "FTDNA"),
         "Lu D'Angelo~Grete \"Gigi\" Lee~2~10000000~20000000~8",
         {"15-16 2 10-20 8"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        App::db->Execute("DELETE FROM Triangulations");
        const ImportRun run = Import(c.settings, {c.line});
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_EQ(run.entries, QStringList{Entry("Added")});
    }
}

// The source settles where keys are looked up and whether positions are divided. CoA positions are
// taken as they stand, so 98.76 keeps its second decimal. Under a source that is not known, C1 is
// found among the CoA keys and F2 among the FTDNA keys, and the positions are left alone too.
TEST_F(TriangulationImportLoopTest, SourceDecidesKeysAndUnits) {
    const struct {
        const char* name;
        QString source;
        QString line;
        QStringList rows;
    } cases[] = {
        {"CoA gives megabases", "CoA", "C1~C2~1~98.76~99.5~7", {"41-42 1 98.76-99.5 7"}},
        {"an unknown source finds keys at every source",
         "Nowhere",
         "C1~F2~1~98.76~99.5~7",
         {"41-12 1 98.76-99.5 7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        App::db->Execute("DELETE FROM Triangulations");
        const ImportRun run = Import(Map("20:1;21:2;22:3;23:4;24:5;25:6", c.source), {c.line});
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_EQ(run.entries, QStringList{Entry("Added")});
    }
    // Reads the row left by the last case, as the table is emptied before each one: the unknown
    // source is stored as -1.
    const qint64 source =
        Read("SELECT MatchSource FROM Triangulations WHERE RelativeId1 = 41").toLongLong();
    EXPECT_EQ(source, -1) << "the code of the template's source";
}

// The map is checked ahead of the line: the first line is empty, yet its entry is Bad Template and
// not Too few columns. The second line leaves no entry, and this kind of stop is not counted as an
// abort.
TEST_F(TriangulationImportLoopTest, AnEmptyColumnMapEndsTheImportAtItsFirstLine) {
    const ImportRun run = Import(Map("", "FTDNA"), {"", "F1~F2"});
    EXPECT_EQ(run.entries, QStringList{Entry("Bad Template")});
    EXPECT_TRUE(run.updateTypes.isEmpty());
    EXPECT_EQ(Counted().value("Import Aborted"), 0);
}

// Columns count from 1, so column 0 points at no field and the line is refused. The loop then
// carries on, which is why the second line gets an entry of its own.
TEST_F(TriangulationImportLoopTest, AColumnOutsideTheLineRefusesOnlyThatLine) {
    const ImportRun run = Import(Map("18:0;19:2", "FTDNA"), {"F1~F2", "F2~F1"});
    EXPECT_EQ(run.entries, QStringList({Entry("Triangulation bad data", "F1~F2"),
                                        Entry("Triangulation bad data", "F2~F1")}));
    EXPECT_TRUE(Rows().isEmpty());
    // Key 8 is not one this import reads, so its column -3 is not looked up and cannot refuse the
    // line.
    const ImportRun unread = Import(Map("18:1;19:2;8:-3", "FTDNA"), {"F1~F2"});
    EXPECT_EQ(unread.entries, QStringList{Entry("Added")}) << "a key passed over reads nothing";
}

// Three failures in turn: widening a row, inserting one and looking up a key. Each must end its
// line with a single Database Error entry.
TEST_F(TriangulationImportLoopTest, DatabaseErrorsAreLoggedAndNeverCountedAsStored) {
    // Stored before writes are refused, this row gives the first import something to widen: 15-25
    // overlaps 10-20 on chromosome 5.
    StoreRow(41, 42, 5, 10, 20, 8);
    // Refuses updates only, so an insert would still get through. That is what lets the check of
    // the rows show that a failed widening does not fall back to adding one.
    App::db->Execute(
        "CREATE TRIGGER refuse_widen BEFORE UPDATE ON Triangulations BEGIN SELECT "
        "RAISE(ABORT, 'refused'); END");
    const ImportFields::Settings settings = Map("20:1;21:2;22:3;23:4;24:5;25:6", "CoA");
    const ImportRun widen = Import(settings, {"C1~C2~5~15~25~6"});
    EXPECT_EQ(widen.entries, QStringList{Entry("Database Error: refused")});
    EXPECT_EQ(Rows(), QStringList{"41-42 5 10-20 8"}) << "no new row for a failed widening";

    RefuseWrites("Triangulations");
    // The pair has no row on chromosome 6, so this line goes to the insert and not to the
    // widening.
    const ImportRun insert = Import(settings, {"C1~C2~6~15~25~6"});
    EXPECT_EQ(insert.entries, QStringList{Entry("Database Error: refused")});
    {
        // Keeps the keys from being read until the scope ends, so the line fails before it has
        // found its relatives.
        TableReadBlocker blocked(*App::db, "MatchKeys");
        const ImportRun lookup = Import(settings, {"C1~C2~6~15~25~6"});
        EXPECT_EQ(lookup.entries.size(), 1);
        // Only the start is compared, not the wording of the error after it. On an empty list
        // value(0) gives an empty text, so a failed size check above does not lead to a crash
        // here.
        EXPECT_TRUE(lookup.entries.value(0).startsWith("\"Database Error: "))
            << lookup.entries.join('|').toStdString();
    }
    EXPECT_EQ(App::RecordsAdded, 0);
    EXPECT_TRUE(platform.messages.isEmpty());
}

// Abort is called in prepare, yet the first link is expected in the table: the loop must heed the
// request after a line and not before it. The second line is then left unread.
TEST_F(TriangulationImportLoopTest, AnAbortEndsTheImportOnceAfterTheLineInHand) {
    const ImportRun run = Import(std::make_unique<TriangulationImportLoop>(Builtin(kFTDNAICWs)),
                                 {ICWLine("F1", "F2"), ICWLine("F1", "Ann Lee")},
                                 [](ImportWorker& worker) { worker.Abort(); });
    EXPECT_EQ(Rows(), QStringList{"11-12 0 0-0 0"});
    EXPECT_EQ(Counted().value("Import Aborted"), 1);
}

TEST_F(TriangulationImportLoopTest, FactoryGivesTheLoopOfTriangulationsAndICWs) {
    for (const auto type : {Globals::eImportType::Triangulations, Globals::eImportType::ICWs}) {
        const std::unique_ptr<ImportLoop> loop = ImportLoops::Make(type, Map("18:1", "FTDNA"));
        // dynamic_cast gives null for a loop of another class, so this checks the class behind the
        // base pointer.
        EXPECT_NE(dynamic_cast<TriangulationImportLoop*>(loop.get()), nullptr);
    }
}

// One line of a pasted GedMatch Tier 1 segment search: 1 kit, 3 chromosome,
// 4 and 5 start and end in base pairs, 6 cM, then SNPs, name, sex and e-mail.
QString SearchLine(const QString& kit, const QString& chr, qint64 start = 30000000,
                   qint64 end = 45000000, double cM = 12.5) {
    // Ten fields, which is just the template's minimum, with an asterisk as the second. Start and
    // end are integers, so arg writes them as plain digits and the cases below can replace
    // 30000000 in the text.
    return QString("%1~*~%2~%3~%4~%5~1500~Tom Roe~M~t@x").arg(kit, chr).arg(start).arg(end).arg(cM);
}

// The open relative is 21 with kit A100 and comes first in a new pair; a line supplies only the
// second kit. Each case begins with 23-21 on chromosome 5, 10-20 with 8 cM. Z300 at 18-25 with
// 12.5 cM overlaps that row despite the reverse order and makes it 10-25 with 12.5. F2 is a stored
// key, but one of FTDNA, so it is not found.
TEST_F(TriangulationImportLoopTest, RelativesSegmentSearchStoresThePairsOfTheOpenRelative) {
    const struct {
        const char* name;
        QString line;
        QString entry;
        QStringList rows;
        // Empty for the two lines with fewer than ten fields; bad text in a column is refused
        // after the step was posted. Taking out 12.5 leaves an empty field behind, so that line
        // still has ten and fails on its value instead.
        QStringList updateTypes;
    } cases[] = {
        {"a new segment",
         SearchLine("T200", "3", 98765432, 120000000),
         Entry("Added"),
         {"23-21 5 10-20 8", "21-22 3 98.7-120 12.5"},
         {"Triangulations"}},
        {"x is chromosome 23",
         SearchLine("T200", "x"),
         Entry("Added"),
         {"23-21 5 10-20 8", "21-22 23 30-45 12.5"},
         {"Triangulations"}},
        {"X is chromosome 23",
         SearchLine("T200", "X"),
         Entry("Added"),
         {"23-21 5 10-20 8", "21-22 23 30-45 12.5"},
         {"Triangulations"}},
        {"a chromosome that is no number",
         SearchLine("T200", "Y"),
         Entry("Invalid Chromosome", SearchLine("T200", "Y")),
         {"23-21 5 10-20 8"},
         {"Triangulations"}},
        {"the open relative's own kit",
         SearchLine("A100", "3"),
         {},
         {"23-21 5 10-20 8"},
         {"Triangulations"}},
        {"a kit not stored at GedMatch",
         SearchLine("F2", "3"),
         Entry("Key2 Relative Not Found", SearchLine("F2", "3")),
         {"23-21 5 10-20 8"},
         {"Triangulations"}},
        {"overlapping the pair's row of the reverse order",
         SearchLine("Z300", "5", 18000000, 25000000),
         Entry("Triangulation/ICW Updated"),
         {"23-21 5 10-25 12.5"},
         {"Triangulations"}},
        {"text in the start column",
         SearchLine("T200", "3").replace("30000000", "start"),
         Entry("Triangulation bad data", SearchLine("T200", "3").replace("30000000", "start")),
         {"23-21 5 10-20 8"},
         {"Triangulations"}},
        {"an empty cM column",
         SearchLine("T200", "3").replace("~12.5~", "~~"),
         Entry("Triangulation bad data", SearchLine("T200", "3").replace("~12.5~", "~~")),
         {"23-21 5 10-20 8"},
         {"Triangulations"}},
        {"a blank line", "", Entry("Too few columns"), {"23-21 5 10-20 8"}, {}},
        {"nine fields",
         "T200~*~3~30000000~45000000~12.5~1500~Tom Roe~M",
         Entry("Too few columns", "T200~*~3~30000000~45000000~12.5~1500~Tom Roe~M"),
         {"23-21 5 10-20 8"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        App::db->Execute("DELETE FROM Triangulations");
        StoreRow(23, 21, 5, 10, 20, 8);
        const ImportRun run = ImportForRelative(21, {c.line});
        EXPECT_EQ(run.entries, c.entry.isEmpty() ? QStringList() : QStringList{c.entry});
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_EQ(run.updateTypes, c.updateTypes);
    }
}

TEST_F(TriangulationImportLoopTest, FactoryGivesTheRelativesLoopForTheOpenRelative) {
    // The last argument of Make is the open relative: 22 becomes the first of the pair, and Z300
    // in the line gives 23 as the second.
    const ImportRun run =
        Import(ImportLoops::Make(Globals::eImportType::RelativeTriangulations,
                                 RelativeTriangulationImportLoop::TemplateSettings({}), 22),
               {SearchLine("Z300", "4")});
    EXPECT_EQ(run.entries, QStringList{Entry("Added")});
    EXPECT_EQ(Rows(), QStringList{"22-23 4 30-45 12.5"});
}

// If key 18 or 20 were read, column 1 would give the first relative as well, T200 would be paired
// with itself and no row stored. The row 21-22 shows that the first relative stays the open one.
TEST_F(TriangulationImportLoopTest, RelativesImportReadsOnlyTheSecondRelativeAndTheSegment) {
    ImportFields::Settings settings = RelativeTriangulationImportLoop::TemplateSettings({});
    settings.InputColumns = "20:1;18:1;21:1;22:3;23:4;24:5;25:6";
    ImportForRelative(21, {SearchLine("T200", "3")}, settings);
    EXPECT_EQ(Rows(), QStringList{"21-22 3 30-45 12.5"}) << "key 20 is passed over";

    App::db->Execute("DELETE FROM Triangulations");
    // With only the second relative mapped there is no chromosome, so a link is stored. The
    // progress text is still Triangulations, where TriangulationImportLoop posts ICWs for such a
    // row.
    settings.InputColumns = "21:1";
    const ImportRun link = ImportForRelative(21, {SearchLine("T200", "3")}, settings);
    EXPECT_EQ(Rows(), QStringList{"21-22 0 0-0 0"});
    EXPECT_EQ(link.updateTypes, QStringList{"Triangulations"}) << "also for chromosome 0";
}

// Needs no fixture, as only the template and the settings made from it are looked at and nothing
// is imported.
TEST(RelativeTriangulationTemplate, IsThePastedTier1SegmentSearch) {
    const DataTemplate made = RelativeTriangulationImportLoop::Template();
    EXPECT_EQ(made.DatabaseTable, "Triangulations");
    EXPECT_EQ(made.Provider, "GedMatch");
    EXPECT_EQ(made.Description, "Relative's Tier 1 Segment Search");
    EXPECT_EQ(made.InputType, "Paste");
    EXPECT_EQ(made.ProfileLocation, "Not Applicable");
    EXPECT_EQ(made.Instructions, "Paste Relative's Tier 1 Segment Search results in box");
    EXPECT_FALSE(made.HasHeaderRow);
    UserOptions options;
    options.LogSuccesses = true;
    const ImportFields::Settings settings =
        RelativeTriangulationImportLoop::TemplateSettings(options);
    EXPECT_EQ(settings.InputColumns, "21:1;22:3;23:4;24:5;25:6");
    EXPECT_EQ(settings.MatchSource, "GedMatch");
    // Higher than the last mapped column, which is 6: a line is refused for a missing tail even
    // when the mapped columns are all there, as in the case of nine fields above.
    EXPECT_EQ(settings.MinimumColumnCount, 10);
    EXPECT_FALSE(settings.UseCurrentProfile);
    EXPECT_TRUE(settings.Options.LogSuccesses);
}

}  // namespace
