#include "ImportLoopFixture.h"
#include "import/AddedAgain.h"
#include "import/RepeatedKeys.h"
#include "import/SegmentImport.h"
#include "import/TemplateRows.h"
#include "support/LineTexts.h"

namespace {

const QString kChromosomeBrowser =
    "2: Import Chromosome Browser data via the Chromosome Browser File";

// FTDNA chromosome browser files imported for profile 1 (FTDNA key "ME")
// through the import thread's body.
class SegmentImportLoopTest : public ImportLoopFixture {
  protected:
    void SetUp() override {
        ImportLoopFixture::SetUp();
        profile->Id = 1;
        profile->ProfileName = "Profile 1";
        profile->ProfileKeys = {{1, 1, "ME", "FTDNA"}};
        Add("ProfileKeys", {{"ProfileId", 1}, {"ProfileKey", "ME"}, {"SourceName", "FTDNA"}});
    }

    // Reads the file as the import reads it and runs the import to its end.
    void Import(const QString& fileText, const QString& description = kChromosomeBrowser) {
        const QStringList lines = ReadLines(fileText);
        ASSERT_FALSE(lines.isEmpty());
        RunLoop(Globals::eImportType::Segments, lines,
                std::make_unique<SegmentImport::SegmentImportLoop>(
                    ImportFields::FromTemplate(Template(description), profile, App::Options)),
                description);
    }

    static qint64 RelativeOf(const QString& key) {
        const QVariant id = Read("SELECT RelativeId FROM MatchKeys WHERE MatchKey = ?", {key});
        return id.isValid() ? id.toLongLong() : -1;
    }

    std::shared_ptr<Profile> profile = std::make_shared<Profile>();
};

const QString kHeader =
    "Name,Match Name,Chromosome,Start Location,End Location,Centimorgans,Matching SNPs\n";

TEST_F(SegmentImportLoopTest, FileOfSegmentsIsStoredWithItsRelativesAndSummary) {
    Import(kHeader +
           "Me,Ann Lee,3,30000000,45000000,12.5,2000\n"
           "Me,Ann Lee,1,50000000,60000000,9,900\n"
           "Me,Ann Lee,1,10000000,20000000,15,1500\n"
           "Me,Ann Lee,1,15000000,25000000,15,1500\n"  // overlaps the one before
           "Me,\"Roe, Jo\",X,2000000,9000000,20,800\n"
           "Me,Ann Lee,1,10000000,20000000,3,900\n"
           "Me,Ann Lee,Y,10000000,20000000,30,900\n"
           "Me,Ann Lee,2,10000000,90000,30,900\n"
           "Me,,2,10000000,20000000,30,900\n"
           "Me,Ann Lee,2\n"
           "Me,José Ñúñez,4,10000000,20000000,30,900\n");
    const qint64 ann = RelativeOf("Ann Lee");
    ASSERT_GE(ann, 0);
    EXPECT_EQ(Count("Matches", "RelativeId = ?", {ann}), 3);
    EXPECT_EQ(Count("Matches", "RelativeId = ? AND Chr = 23", {RelativeOf("Roe, Jo")}), 1);
    EXPECT_EQ(Count("Matches", "RelativeId = ?", {RelativeOf("José Ñúñez")}), 1);
    EXPECT_EQ(Count("Matches", "ProfileId <> 1"), 0);
    EXPECT_DOUBLE_EQ(
        Read("SELECT End_Point FROM Matches WHERE RelativeId = ? AND Chr = 1 ORDER BY Start_Point",
             {ann})
            .toDouble(),
        25);

    const QMap<QString, qint64> words = Counted();
    EXPECT_EQ(words.value("Match Merged"), 1);
    EXPECT_EQ(words.value("< Minimum cMs"), 1);
    EXPECT_EQ(words.value("Invalid Chromosome"), 1);
    EXPECT_EQ(words.value("End Point Missing"), 1);
    EXPECT_EQ(words.value("Key fields blank"), 1);
    EXPECT_EQ(words.value("Too few columns"), 1);
    // One person's segments in one file never overlap: the name stands for two.
    EXPECT_EQ(words.value(RepeatedKeys::kWord), 1);
    EXPECT_TRUE(LogText().contains("\"" + RepeatedKeys::kWord + "\",\"Ann Lee\","));
    EXPECT_TRUE(LogText().contains("Chromosomes Updated:  1:2  3:1  4:1  23:1  "))
        << LogText().toStdString();
}

// After an import each relative's totals with the profile are those of its
// stored rows to the last digit (X left out): with refused lines, a name that
// stands for two people, lines of one relative apart in the file and a
// relative whose rows were stored before.
TEST_F(SegmentImportLoopTest, TotalsAfterAnImportAreThoseOfTheStoredRows) {
    AddKeyedRelative(7, "Old Kin", 2, {{"Relative_Name", "Old Kin"}});
    Add("Matches", {{"ProfileId", 1}, {"RelativeId", 7}, {"Chr", 3}, {"Start_Point", 30.0},
                    {"End_Point", 45.0}, {"cMs", 12.345678901}});
    Import(kHeader +
           "Me,Ann Lee,3,30000000,45000000,12.3456789,2000\n"
           "Me,Ann Lee,1,10000000,20000000,15.1111111,1500\n"
           "Me,Ann Lee,1,15000000,25000000,16.2222222,1500\n"  // a second Ann Lee
           "Me,Ann Lee,1,50000000,60000000,3,900\n"            // under the minimum
           "Me,Ann Lee,Y,10000000,20000000,30,900\n"           // no chromosome
           "Me,Old Kin,4,10000000,20000000,9.87654321,900\n"
           "Me,Old Kin,3,40000000,50000000,22.2222229,900\n"  // widens the stored row
           "Me,Roe Jo,X,2000000,9000000,20.5,800\n"
           "Me,Roe Jo,2,2000000,9000000,8.0000001,800\n"
           "Me,Ann Lee,5,10000000,20000000,7.3333333,900\n"
           "Me,Ann Lee,2,10000000,20000000,11.1234567,900\n");
    ASSERT_EQ(Counted().value(RepeatedKeys::kWord), 1);
    ASSERT_EQ(Counted().value("Match Merged"), 2);
    const auto totals = [](const QString& query) {
        RowSet rows = App::db->Query(query);
        QStringList texts;
        for (; !rows.AfterLastRow(); rows.MoveToNextRow()) {
            texts.append(QString("%1 %2 %3 %4 %5")
                             .arg(rows.Integer("RelativeId"))
                             .arg(rows.Integer("ProfileId"))
                             .arg(rows.Integer("Segments"))
                             .arg(rows.Double("Total"), 0, 'g', 17)
                             .arg(rows.Double("Largest"), 0, 'g', 17));
        }
        return texts;
    };
    const QStringList stored = totals(
        "SELECT RelativeId, ProfileId, Segments, DNA_Shared AS Total, Largest_Segment AS Largest "
        "FROM RelativeToProfile WHERE Segments > 0 ORDER BY RelativeId, ProfileId");
    const QStringList counted = totals(
        "SELECT RelativeId, ProfileId, count(*) AS Segments, sum(IFNULL(cMs, 0)) AS Total, "
        "max(IFNULL(cMs, 0)) AS Largest FROM Matches WHERE Chr <> 23 GROUP BY RelativeId, "
        "ProfileId ORDER BY RelativeId, ProfileId");
    EXPECT_EQ(stored.size(), 3);
    EXPECT_EQ(stored, counted);
}

// Every column of the stored segments, in the order stored, with its type
// (FTDNA is source 2; positions are kept at a tenth of a megabase): a long
// line before a short one leaves nothing of itself in the short one.
TEST_F(SegmentImportLoopTest, StoredSegmentsHoldTheValuesOfTheirLines) {
    Import(kHeader +
           "Me,Bartholomew Alexander Fitzgerald-Montgomery,12,101234567,112345678,25.75,4321\n"
           "Me,Al,2,5000000,6000000,8,700\n"
           "Me,José Ñúñez,X,2000000,9000000,20,800\n"
           "Me,Al,1,1000000,2500000,7.5,600\n");
    const QStringList columns = {"ProfileId",    "Profile_Name",  "RelativeId",    "Relative_Name",
                                 "Match_Source", "Side",          "Grp",           "Chr",
                                 "Start_Point",  "End_Point",     "cMs",           "SNPs",
                                 "Notes",        "Maternal_MRCA", "Paternal_MRCA", "isHidden"};
    QStringList quoted;
    for (const QString& column : columns) quoted.append("quote(" + column + ")");
    RowSet rows =
        App::db->Query("SELECT " + quoted.join(" || '|' || ") + " FROM Matches ORDER BY Id");
    QStringList stored;
    for (; !rows.AfterLastRow(); rows.MoveToNextRow()) stored.append(rows.Value(0).toString());
    const QString al = QString::number(RelativeOf("Al"));
    const QString bart = QString::number(RelativeOf("Bartholomew Alexander Fitzgerald-Montgomery"));
    const QString jose = QString::number(RelativeOf("José Ñúñez"));
    EXPECT_EQ(stored,
              QStringList({
                  "1|'Profile 1'|" + al + "|'Al'|2|'?'|''|1|1.0|2.5|7.5|600|''|''|''|0",
                  "1|'Profile 1'|" + al + "|'Al'|2|'?'|''|2|5.0|6.0|8.0|700|''|''|''|0",
                  "1|'Profile 1'|" + bart +
                      "|'Bartholomew Alexander Fitzgerald-Montgomery'|2|'?'|''|12|"
                      "101.2|112.3|25.75|4321|''|''|''|0",
                  "1|'Profile 1'|" + jose + "|'José Ñúñez'|2|'?'|''|23|2.0|9.0|20.0|800|''|''|''|0",
              }));
}

// A file that knows its matches by name adds again those stored under another
// key: the summary and the log count the added relatives that have the name
// (letter case aside) and the segments of a stored one, for merging.
TEST_F(SegmentImportLoopTest, AddedRelativesWithTheNameAndSegmentsOfAStoredOneAreCounted) {
    const auto stored = [](qint64 id, const char* name, qint64 chr, double start, double end) {
        if (!Count("Relatives", "Id = ?", {id}))
            AddKeyedRelative(id, QString("K%1").arg(id), 2, {{"Relative_Name", name}});
        Add("Matches", {{"ProfileId", 1},
                        {"RelativeId", id},
                        {"Chr", chr},
                        {"Start_Point", start},
                        {"End_Point", end},
                        {"cMs", 12.5}});
    };
    stored(7, "Ann Lee", 3, 30, 45);
    stored(8, "Bob Roe", 1, 10, 20);
    stored(8, "Bob Roe", 2, 5, 8);
    stored(9, "Cy Poe", 4, 10, 20);
    stored(10, "Eve Fox", 6, 10, 20);
    Import(kHeader +
           "Me,ann lee,3,30000000,45000000,12.5,2000\n"  // counted
           "Me,Bob Roe,1,10000000,20000000,15,1500\n"    // counted: a segment of Bob's
           "Me,Cy Poe,4,10000000,21000000,15,1500\n"     // another end
           "Me,Dee Ray,4,10000000,20000000,15,1500\n"    // another name
           "Me,Cy Poe,5,10000000,20000000,15,1500\n"
           "Me,Eve Fox,6,10000000,20000000,15,1500\n"  // a segment that Eve's stored row lacks
           "Me,Eve Fox,7,10000000,20000000,15,1500\n");
    EXPECT_EQ(Count("Relatives"), 9);
    EXPECT_EQ(Counted().value(AddedAgain::kWord), 2);
    EXPECT_TRUE(LogText().contains("\"" + AddedAgain::kWord +
                                   "\",\"2\",\"Merge them with Merge Relatives of Identical "
                                   "Names\""))
        << LogText().toStdString();

    // Imported again, nothing is added.
    Import(kHeader + "Me,ann lee,3,30000000,45000000,12.5,2000\n");
    EXPECT_EQ(Counted().value(AddedAgain::kWord), 0);
}

// One import keeps the apostrophe of a name, this file's drops it: the
// relative added under the filtered name is counted all the same.
TEST_F(SegmentImportLoopTest, AddedAgainCountsANameWhetherAnImportKeptItsApostropheOrNot) {
    AddKeyedRelative(7, "K7", 2, {{"Relative_Name", "Kieran O'Sullivan"}});
    Add("Matches", {{"ProfileId", 1},
                    {"RelativeId", 7},
                    {"Chr", 8},
                    {"Start_Point", 10},
                    {"End_Point", 20},
                    {"cMs", 12.5}});
    Import(kHeader + "Me,Kieran O'Sullivan,8,10000000,20000000,12.5,2000\n");
    EXPECT_EQ(Count("Relatives"), 2);
    EXPECT_EQ(Read("SELECT Relative_Name FROM Relatives WHERE Id <> 7").toString(),
              "Kieran OSullivan");
    EXPECT_EQ(Counted().value(AddedAgain::kWord), 1);
}

// A file that knows its matches by name attaches the segments to the relative
// stored under the name as the line spells it, when no relative holds the
// filtered name.
TEST_F(SegmentImportLoopTest, ASegmentFindsTheRelativeStoredUnderTheNameWithItsApostrophe) {
    AddKeyedRelative(7, "Kieran O'Sullivan", 2, {{"Relative_Name", "Kieran O'Sullivan"}});
    AddKeyedRelative(8, "Ann Lee", 2, {{"Relative_Name", "Ann Lee"}});
    Import(kHeader +
           "Me,Kieran O'Sullivan,8,10000000,20000000,12.5,2000\n"
           "Me,Ann Lee,9,10000000,20000000,12.5,2000\n"
           "Me,Pat O'Hara,10,10000000,20000000,12.5,2000\n");
    EXPECT_EQ(Count("Matches", "RelativeId = 7 AND Chr = 8"), 1);
    EXPECT_EQ(Count("Matches", "RelativeId = 8 AND Chr = 9"), 1);
    // A name that no relative holds in either spelling is added filtered.
    const qint64 pat = RelativeOf("Pat OHara");
    ASSERT_GE(pat, 0);
    EXPECT_EQ(Count("Matches", "RelativeId = ? AND Chr = 10", {pat}), 1);
    EXPECT_EQ(Count("Relatives"), 3);
    EXPECT_EQ(Count("MatchKeys"), 3);

    // Imported again, nothing changes.
    Import(kHeader + "Me,Kieran O'Sullivan,8,10000000,20000000,12.5,2000\n");
    EXPECT_EQ(Count("Matches", "RelativeId = 7"), 1);
    EXPECT_EQ(Count("Relatives"), 3);
}

TEST_F(SegmentImportLoopTest, ConnectionKeepsItsPageCacheAfterTheImport) {
    const QVariant before = Read("PRAGMA cache_size");
    Import(kHeader + "Me,Ann Lee,3,30000000,45000000,12.5,2000\n");
    EXPECT_EQ(Count("Matches"), 1);
    EXPECT_EQ(Read("PRAGMA cache_size"), before);
    EXPECT_NE(before.toLongLong(), -SegmentImport::kStoreCacheKiB);
}

TEST_F(SegmentImportLoopTest, ImportWithoutNewSegmentsWritesNoSummary) {
    App::Options.ImportAddRelatives = false;
    Import(kHeader + "Me,Ann Lee,3,30000000,45000000,12.5,2000\n");
    EXPECT_EQ(Count("Matches"), 0);
    EXPECT_EQ(Counted().value("New Relative Skipped"), 1);
    EXPECT_FALSE(LogText().contains("Chromosomes Updated"));
}

TEST_F(SegmentImportLoopTest, PairsOfTwoStoredRelativesAreStoredAfterTheLines) {
    // A file that names two relatives per line, neither of them a profile.
    AddKeyedRelative(7, "K7", 2);
    AddKeyedRelative(8, "K8", 2);
    DataTemplate pairs;
    pairs.DataSource = "FTDNA";
    pairs.ProfileLocation = "Find Profile in File";
    pairs.InputColumns = "8:1;9:2;12:3;13:4;14:5;15:6";
    QVector<QPair<qint64, qint64>> pairPosts;
    RunLoop(Globals::eImportType::Segments,
            {"K7~K8~5~1000000~9000000~20", "K7~NONE~5~1000000~9000000~20",
             "NONE~K8~5~1000000~9000000~20", "K7~K7~5~1000000~9000000~20"},
            std::make_unique<SegmentImport::SegmentImportLoop>(
                ImportFields::FromTemplate(pairs, profile, App::Options)),
            "pairs", [&pairPosts](ImportWorker& worker) {
                QObject::connect(&worker, &ImportWorker::Progressed,
                                 [&pairPosts](qint64 done, qint64 total, const QString& type) {
                                     if (type == "Triangulations") pairPosts.append({done, total});
                                 });
            });
    // The pair pass counts its own pairs from the first, not on from the lines.
    ASSERT_FALSE(pairPosts.isEmpty());
    EXPECT_EQ(pairPosts.first(), qMakePair(qint64(1), qint64(3)));
    EXPECT_EQ(Count("Matches"), 0);
    EXPECT_EQ(Count("Triangulations"), 1);
    const QMap<QString, qint64> words = Counted();
    EXPECT_EQ(words.value("Triangulation/ICW Added"), 1);
    EXPECT_EQ(words.value("Key2 Relative Not Found"), 1);
    EXPECT_EQ(words.value("Key1 Relative Not Found"), 1);
}

// Every row of every data table, table by table (the settings remember the
// folder that a file was read from).
QStringList EveryRow() {
    QStringList rows;
    RowSet tables = App::db->Query(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
        "AND name <> 'Settings' ORDER BY name");
    for (; !tables.AfterLastRow(); tables.MoveToNextRow()) {
        const QString table = tables.Text("name");
        RowSet stored = App::db->Query("SELECT * FROM " + table + " ORDER BY rowid");
        for (; !stored.AfterLastRow(); stored.MoveToNextRow()) {
            QStringList values;
            for (int column = 0; column < stored.ColumnCount(); ++column)
                values.append(stored.Value(column).toString());
            rows.append(table + ": " + values.join("|"));
        }
    }
    return rows;
}

TEST_F(SegmentImportLoopTest, TheSameFileImportedTwiceLeavesTheTablesAsTheFirstImport) {
    // The profile's person holds its key, as the profile page stores it; the
    // profile that the main window hands over does not know the key yet.
    AddKeyedRelative(50, "ME", 2);
    App::db->Execute("UPDATE Profiles SET RelativeId = 50 WHERE Id = 1");
    profile->ProfileKeys.clear();
    const QString file = kHeader +
                         "Me,Ann Lee,3,30000000,45000000,12.5,2000\n"
                         "Me,Ann Lee,1,10000000,20000000,15,1500\n"
                         "Me,Bo Roe,5,2000000,9000000,20,800\n"
                         "Me,Ann Lee,2,10000000,90000,30,900\n";

    Import(file);
    const QStringList once = EveryRow();
    const qint64 ann = RelativeOf("Ann Lee");
    const qint64 bo = RelativeOf("Bo Roe");
    EXPECT_EQ(Count("Matches"), 3);
    // Each stored segment also pairs the profile's person with the relative.
    EXPECT_EQ(Count("Triangulations", "RelativeId1 = 50 AND RelativeId2 = ?", {ann}), 2);
    EXPECT_EQ(Count("Triangulations", "RelativeId1 = 50 AND RelativeId2 = ?", {bo}), 1);
    EXPECT_EQ(Counted().value("Triangulation/ICW Added"), 3);
    EXPECT_FALSE(Counted().contains("Key1 Relative Not Found"));

    Import(file);
    EXPECT_EQ(EveryRow(), once);
    EXPECT_EQ(Counted().value("Match Merged"), 3);
    EXPECT_EQ(Counted().value("Triangulation/ICW Updated"), 3);
    EXPECT_FALSE(Counted().contains("Triangulation/ICW Added"));
}

TEST_F(SegmentImportLoopTest, AProfileKeyThatNoRelativeHoldsLogsNoMissingRelative) {
    struct Case {
        bool profileHasPerson;
        qint64 pairs;
    };
    for (const Case& c : {Case{false, 0}, Case{true, 1}}) {
        SCOPED_TRACE(c.profileHasPerson);
        App::db->Execute("DELETE FROM Triangulations");
        ImportLog::TakeCounters();
        if (c.profileHasPerson) {
            AddRelatives({60});
            App::db->Execute("UPDATE Profiles SET RelativeId = 60 WHERE Id = 1");
        }
        // A file that names the profile's kit beside its match.
        DataTemplate kits;
        kits.DataSource = "FTDNA";
        kits.ProfileLocation = "Find Profile in File";
        kits.InputColumns = "8:1;9:2;11:2;12:3;13:4;14:5;15:6";
        RunLoop(Globals::eImportType::Segments, {"ME~K9~5~1000000~9000000~20"},
                std::make_unique<SegmentImport::SegmentImportLoop>(
                    ImportFields::FromTemplate(kits, profile, App::Options)),
                "kits");
        EXPECT_EQ(Count("Matches", "ProfileId = 1 AND RelativeId = ?", {RelativeOf("K9")}), 1);
        EXPECT_EQ(Count("Triangulations", "RelativeId1 = 60"), c.pairs);
        EXPECT_FALSE(Counted().contains("Key1 Relative Not Found"));
        EXPECT_FALSE(Counted().contains("Key2 Relative Not Found"));
    }
}

TEST_F(SegmentImportLoopTest, RepeatedKeyIsLoggedUnderTheKeysOfThePeopleWhoAreNoProfile) {
    DataTemplate kits;
    kits.DataSource = "FTDNA";
    kits.ProfileLocation = "Find Profile in File";
    kits.InputColumns = "8:1;9:2;11:2;12:3;13:4;14:5;15:6";
    struct Case {
        QString first;
        QString second;
        QString logged;  // the log writes "~" as a field separator
    };
    for (const Case& c : {Case{"ME", "K9", "K9"}, Case{"K8", "ME", "K8"},
                          Case{"A1", "B2", "A1\",\"B2"}, Case{"C3", "C3", "C3"}}) {
        SCOPED_TRACE((c.first + " " + c.second).toStdString());
        ImportLog::TakeCounters();
        // Two segments of one key that overlap with other values.
        const QString pair = c.first + "~" + c.second;
        RunLoop(Globals::eImportType::Segments,
                {pair + "~5~1000000~9000000~20", pair + "~5~5000000~12000000~30"},
                std::make_unique<SegmentImport::SegmentImportLoop>(
                    ImportFields::FromTemplate(kits, profile, App::Options)),
                "kits");
        EXPECT_EQ(Counted().value(RepeatedKeys::kWord), 1);
        EXPECT_TRUE(LogText().contains("\"" + RepeatedKeys::kWord + "\",\"" + c.logged + "\","))
            << LogText().toStdString();
    }
}

// A key's segments may come back after other keys' and chromosomes'; each
// key is logged once, the first time that a segment overlaps its reach on the
// chromosome with other values.
TEST_F(SegmentImportLoopTest, ARepeatedKeyIsFoundWhereverItsSegmentsComeBack) {
    ImportLog::TakeCounters();
    App::AddToLog({}, "repeats", App::eLogFile::StartLog);
    RepeatedKeys repeats;
    const struct {
        const char* key;
        qint64 chr;
        RepeatedKeys::SegmentValues values;
    } segments[] = {
        {"A", 1, {10, 20, 8, 900}},  {"A", 2, {10, 20, 8, 900}},   {"B", 1, {10, 20, 9, 900}},
        {"B", 1, {25, 30, 9, 900}},  {"A", 1, {15, 25, 7, 800}},   {"A", 1, {16, 26, 7, 700}},
        {"C", 1, {10, 20, 8, 900}},  {"C", 1, {10, 20, 8, 900}},   {"A", 2, {30, 40, 8, 900}},
        {"B", 2, {10, 20, 9, 900}},  {"B", 1, {29, 45, 10, 900}},  {"C", 2, {10, 20, 8, 900}},
        {"C", 1, {20, 30, 8, 900}},  {"C", 2, {19, 29, 8, 900}},
    };
    for (const auto& segment : segments)
        repeats.NoteSegment(segment.key, segment.chr, segment.values);
    EXPECT_EQ(Counted().value(RepeatedKeys::kWord), 3);
    const QString log = LogText();
    for (const char* key : {"A", "B", "C"})
        EXPECT_TRUE(log.contains("\"" + RepeatedKeys::kWord + "\",\"" + key + "\",")) << key;
}

TEST(SegmentSort, LinesOfOneRelativeFollowInChromosomeAndPositionOrder) {
    Utf8Lines lines = QStringList{
        "B~10~200~300", "A~2~5000000~6000000", "A~10~100~200", "short", "A~2~400000~9000000",
        "A~X~1~2",      "A~2~400000~500000"};
    SegmentImport::SortMatches(lines, "8:1;12:2;13:3;14:4", 4);
    EXPECT_EQ(Texts(lines),
              QStringList({"short", "A~2~400000~500000", "A~2~400000~9000000",
                           "A~2~5000000~6000000", "A~10~100~200", "A~X~1~2", "B~10~200~300"}));
    Utf8Lines one = QStringList{"only"};
    SegmentImport::SortMatches(one, "8:1", 4);
    EXPECT_EQ(Texts(one), QStringList({"only"}));
    // Lines that sort alike keep the order of the file.
    Utf8Lines ties = QStringList{"x", "B~1~5~6~first", "A~1~5~6", "y", "B~1~5~6~second"};
    SegmentImport::SortMatches(ties, "8:1;12:2;13:3;14:4", 4);
    EXPECT_EQ(Texts(ties),
              QStringList({"x", "y", "A~1~5~6", "B~1~5~6~first", "B~1~5~6~second"}));
}

// Keys compare as texts, a character beyond the first plane before one near
// its end, whatever their UTF-8; numbers behind spaces of any kind count.
TEST(SegmentSort, KeysAndNumbersOutsideAsciiSortAsTheirTexts) {
    Utf8Lines lines = QStringList{
        "\uFF21~1~5~6",  "\U0001F600~1~5~6", "\u00c9mile~\u00a02~5~6", "\u00c9mile~10~5~6",
        "\u00c9mile~2~\u00a0\u00a03~6", "Zo\u00eb~1~5~6", "Zoe~1~5~6"};
    SegmentImport::SortMatches(lines, "8:1;12:2;13:3;14:4", 4);
    EXPECT_EQ(Texts(lines),
              QStringList({"Zoe~1~5~6", "Zo\u00eb~1~5~6", "\u00c9mile~2~\u00a0\u00a03~6",
                           "\u00c9mile~\u00a02~5~6", "\u00c9mile~10~5~6", "\U0001F600~1~5~6",
                           "\uFF21~1~5~6"}));
}

}  // namespace

namespace {

TEST_F(SegmentImportLoopTest, TemplateIsReadFromItsRowAndNothingWithoutOne) {
    Globals::AddTemplateToDatabase(TemplateRows::ToRow(Template(kChromosomeBrowser)));
    const DataTemplate stored(
        App::GetData("SELECT * FROM Templates WHERE Description = ?", {kChromosomeBrowser}));
    EXPECT_GE(stored.Id, 0);
    EXPECT_EQ(TemplateRows::ToRow(stored), TemplateRows::ToRow(Template(kChromosomeBrowser)));
    const DataTemplate none(App::GetData("SELECT * FROM Templates WHERE Description = ?", {"x"}));
    EXPECT_EQ(none.Id, -1);
    EXPECT_EQ(none.InputColumns, "");
    EXPECT_FALSE(none.HasHeaderRow);
}

}  // namespace
