/*
 * Runs SegmentExport::Build on a small set of records and compares the CSV text it returns, once
 * with a golden file and otherwise with text spelled out here. SetUp stores keys, segments and
 * triangulations around relative 1 and fills the choice. A test may then change the choice, the
 * tables or the global options before it calls Build.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "common/RecordFixture.h"
#include "relatives/SegmentExport.h"

namespace {

// Relative 1 shares segments with profiles 1 (keys at 23andMe) and 2 (a key
// at FTDNA only) and triangulates with 2 (a 23andMe key) and 3 (no key).
class SegmentExportTest : public RecordFixture {
  protected:
    void SetUp() override {
        RecordFixture::SetUp();
        AddRelatives({1, 2, 3});
        Add("ProfileKeys", {{"ProfileId", 1}, {"ProfileKey", "KP1"}, {"SourceName", "23andMe"}});
        // The same company in another letter case gives profile 1 a second key, so the golden copy
        // also fixes what happens with two keys for one profile.
        Add("ProfileKeys", {{"ProfileId", 1}, {"ProfileKey", "KP1b"}, {"SourceName", "23andme"}});
        Add("ProfileKeys", {{"ProfileId", 2}, {"ProfileKey", "KF2"}, {"SourceName", "FTDNA"}});
        Add("MatchKeys", {{"RelativeId", 2}, {"MatchSource", 1}, {"MatchKey", "KR2"}});
        Add("MatchKeys", {{"RelativeId", 3}, {"MatchSource", 2}, {"MatchKey", "KR3"}});
        // The names hold quotes, a line feed and a leading = or -, and the numbers include extra
        // decimals, a negative cM value and zero SNPs, so one comparison covers how each is
        // written.
        Segment(1, "Carl \"CF\" Fictus", 1, 3, 12.345678, 45.6, 27.34, 4321);
        Segment(2, "Carl Fictus", 1, 4, 1, 2, 9, 900);
        Segment(1, "Carl\nFictus", 2, 23, 1, 2.5, -1.5, 0);
        Segment(1, "=SUM(A1)", 1, 1, 0.5, 0.9, 7, 700);
        Segment(1, "-x", 1, 2, 0, 1, 8.1, 800);
        // Relative 1 stands first in one pair and second in the others, as a triangulation can be
        // stored either way round.
        Pair(1, 2, 7, 12);
        Pair(3, 1, 8, 20);
        Pair(2, 1, 0, 0);
        choice = {1, 1, "KR9", "Carl Fictus"};
    }
    static void Segment(qint64 profile, const char* name, qint64 source, qint64 chr,
                        double start, double end, double cm, qint64 snps) {
        Add("Matches", {{"ProfileId", profile}, {"RelativeId", 1}, {"Relative_Name", name},
                        {"Match_Source", source}, {"Chr", chr}, {"Start_Point", start},
                        {"End_Point", end}, {"cMs", cm}, {"SNPs", snps}});
    }
    static void Pair(qint64 first, qint64 second, qint64 chr, double cm) {
        Add("Triangulations", {{"RelativeId1", first}, {"RelativeId2", second},
                               {"MatchSource", 1}, {"Chr", chr}, {"Start_Point", 5.0},
                               {"End_Point", 9.0}, {"cMs", cm}});
    }
    SegmentExport::Choice choice;
};

TEST_F(SegmentExportTest, TheFileMatchesItsGoldenCopy) {
    QFile golden(QString(TSK_TEST_DATA) + "/segment_export.csv");
    // Without the Text flag the bytes come unchanged, so line endings count in the comparison too.
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const SegmentExport::Result result = SegmentExport::Build(choice);
    EXPECT_TRUE(result.hasSegments);
    EXPECT_EQ(result.text, QString::fromUtf8(golden.readAll()));
}

TEST_F(SegmentExportTest, AnotherCompanyLabelsWithItsOwnKeys) {
    // At company 2 only profile 2 and relative 3 have keys, so two rows remain. The segment still
    // shows 23andMe as its own source, and its start 1 is written as 1000000.
    choice.sourceCode = 2;
    const QString text = SegmentExport::Build(choice).text;
    EXPECT_EQ(text, SegmentExport::Header + "\n" +
                        "\"KF2\",\"KR9\",\"Carl Fictus\",\"23andMe\",\"4\",\"1000000\","
                        "\"2000000\",\"9.0\",\"900\"\n"
                        "\"KR3\",\"KR9\",\"Carl Fictus\",\"23andMe\",\"8\",\"5000000\","
                        "\"9000000\",\"20.0\",\"500\"\n");
}

TEST_F(SegmentExportTest, WithoutSegmentsOnlyTheHeaderIsWritten) {
    // The triangulations are still stored, but without a segment of the relative they are not
    // written either.
    App::db->Execute("DELETE FROM Matches");
    const SegmentExport::Result result = SegmentExport::Build(choice);
    EXPECT_FALSE(result.hasSegments);
    EXPECT_EQ(result.text, SegmentExport::Header + "\n");
}

// The profile's key and the other relative's key of a triangulation are
// disguised as the relative's own shown key is.
TEST_F(SegmentExportTest, UnderPrivacyNoRealNameOrKeyLeaves) {
    App::Options.Privatize = true;
    const QString text = SegmentExport::Build(choice).text;
    for (const char* stored : {"Fictus", "\"KP1\"", "\"KR2\""})
        EXPECT_FALSE(text.contains(stored)) << stored << "\n" << text.toStdString();
    // KR9 comes in with the choice and is written as given, so it is expected unchanged under
    // privacy.
    EXPECT_EQ(text.count(",\"KR9\","), 5) << text.toStdString();
}

}  // namespace
