/*
 * Runs whole download files through the import, from the header line to the stored rows, counts
 * and log. Each test gives Import a file text and a template description; the text goes to disk,
 * comes back through CsvReader, has its header checked and then feeds the loop for the template's
 * table. The tests look relatives up by match key and source and read names, shared DNA and
 * segments from there. Imports within one test work on the same profile and database, so later
 * ones meet what earlier ones stored.
 */
#include "ImportLoopFixture.h"
#include "StoredSegments.h"
#include "import/CsvReader.h"
#include "import/ImportLoops.h"
#include "import/RepeatedKeys.h"
#include "import/TemplateHeader.h"
#include "records/Relative.h"

namespace {

// These numbers are compared with MatchKeys.MatchSource; a key looked up under the wrong source
// finds no relative.
constexpr qint64 kFTDNA = 2;
constexpr qint64 kGedMatch = 3;

// The companies' files of today's layouts, read as the import reads them and
// imported through their templates for profile 1 (FTDNA key "ME", GedMatch kit
// "A100").
class CompanyLayoutImportTest : public ImportLoopFixture {
  protected:
    void SetUp() override {
        // The base SetUp runs before profile is touched, and the keys must be in place before
        // Import builds its fields from that profile.
        ImportLoopFixture::SetUp();
        profile->ProfileKeys = {{1, 1, "ME", "FTDNA"}, {2, 1, "A100", "GedMatch"}};
    }

    // Reads the file, checks its header with the template's check and runs
    // the template's import over the other lines.
    void Import(const QString& fileText, const QString& description) {
        const QString path = DataFolder() + "/Download.csv";
        QFile file(path);
        // WriteOnly truncates, so a second Import in the same test replaces the file at this one
        // path.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(fileText.toUtf8());
        // Closing writes out the buffered text before CsvReader opens the file by its path.
        file.close();
        QStringList lines = Texts(CsvReader::ReadFile(path).lines);
        // A failed ASSERT leaves only Import, not the calling test, which then goes on to its own
        // lookups.
        ASSERT_FALSE(lines.isEmpty());
        const DataTemplate importTemplate = Template(description);
        // takeFirst removes the header while it is checked, so the loop below gets data lines
        // only. An empty refusal means that the template accepts the file.
        ASSERT_EQ(TemplateHeader::Refusal(importTemplate, lines.takeFirst()), "");
        // The table named by the template decides the type, which lets one helper serve relative
        // files and segment files alike.
        const Globals::eImportType type = ImportLoops::TypeOf(importTemplate.DatabaseTable);
        RunLoop(type, lines,
                ImportLoops::Make(
                    type, ImportFields::FromTemplate(importTemplate, profile, App::Options)),
                description);
    }

    // Gives -1 when no key of that source matches, which is why tests assert 0 or more before they
    // read the relative's row.
    static qint64 RelativeOf(const QString& key, qint64 source) {
        const QVariant id =
            Read("SELECT RelativeId FROM MatchKeys WHERE MatchKey = ? AND MatchSource = ?",
                 {key, source});
        return id.isValid() ? id.toLongLong() : -1;
    }
};

TEST_F(CompanyLayoutImportTest, FamilyFinderMatchesFileOfToday) {
    Import(QString::fromUtf8("\xEF\xBB\xBF") +
               "Full Name,First Name,Middle Name,Last Name,Match Date,Relationship Range,Shared "
               "DNA,Longest Block,Linked Relationship,Ancestral Surnames,Y-DNA Haplogroup,mtDNA "
               "Haplogroup,Notes,Matching Bucket,X-Match\n"
               "\"Lee, Ann\",Ann,,Lee,3/14/2024,2nd Cousin - 4th Cousin,123.45,41.2,,Smith / "
               "Jones / Poe,R-M269,H1a,met at the reunion,Paternal,No Match\n"
               "Bob Roe,Bob,,Roe,11/2/2023,3rd Cousin - 5th Cousin,55,20.5,,,,,,Both,12.3\n"
               // Two matches of one name become one relative; the same line twice is one.
               "John Smith,John,,Smith,1/5/2024,3rd Cousin - 5th Cousin,80,30,,,,,,Both,\n"
               "John Smith,John,,Smith,2/6/2024,4th Cousin - 6th Cousin,25,9,,,,,,Maternal,\n"
               "Bob Roe,Bob,,Roe,11/2/2023,3rd Cousin - 5th Cousin,55,20.5,,,,,,Both,12.3\n",
           "3: Create Relative Records via the current Family Finder Matches File");

    const qint64 ann = RelativeOf("Lee, Ann", kFTDNA);
    ASSERT_GE(ann, 0);
    const RowSet stored = Row("Relatives", ann);
    EXPECT_EQ(stored.Text("Relative_Name"), "Lee, Ann");
    // Map entry 48:7 reads the seventh column, 123.45; the eighth holds the longest block, 41.2.
    EXPECT_DOUBLE_EQ(Pair(ann, 1).Double("DNA_Shared"), 123.45) << "Shared DNA, not the block";
    // This layout has no email column, so the field stays empty.
    EXPECT_EQ(stored.Text("Contact_Email"), "");
    // The file parts surnames with " / ". The expected text is built from a semicolon list, so
    // this test does not depend on the exact form FormatSurnameList gives.
    EXPECT_EQ(stored.Text("Surname_List"), Relative::FormatSurnameList("Smith;Jones;Poe"));
    EXPECT_EQ(stored.Text("Paternal_Haplogroup"), "R-M269");
    EXPECT_EQ(stored.Text("Maternal_Haplogroup"), "H1a");
    EXPECT_EQ(stored.Text("Short_Note"), "met at the reunion");
    const qint64 bob = RelativeOf("Bob Roe", kFTDNA);
    ASSERT_GE(bob, 0);
    EXPECT_DOUBLE_EQ(Pair(bob, 1).Double("DNA_Shared"), 55);
    EXPECT_EQ(Count("Relatives"), 3);
    // Five data lines make three relatives: the first line of each name is an addition, and the
    // second line of the two doubled names is an update. Only the name whose two lines differ
    // counts as repeated.
    EXPECT_EQ(Counted(),
              (QMap<QString, qint64>{{"Added", 3}, {"Updated", 2}, {RepeatedKeys::kWord, 1}}));
    EXPECT_TRUE(LogText().contains("\"" + RepeatedKeys::kWord + "\",\"John Smith\",\n"))
        << LogText().toStdString();
    // The pattern is the name as the last field of a log line, the form of the repeated-key entry
    // above, so a line given twice must not be logged that way.
    EXPECT_FALSE(LogText().contains("\"Bob Roe\",\n"));
}

// Positions come back with one decimal at most: 72017428 reads as 72 and 89117612 as 89.1.
// Chromosome X becomes 23, and centimorgans keep all their digits.
TEST_F(CompanyLayoutImportTest, ChromosomeBrowserFileOfToday) {
    Import(QString::fromUtf8("\xEF\xBB\xBF") +
               "Match Name,Chromosome,Start Location,End Location,Centimorgans,Matching SNPs\n"
               "Ann Lee, 1,72017428,89117612,12.3456789,3500\n"
               "Ann Lee, X,2000000,9000000,20.1234567,800\n"
               "\"Roe, Jo\", 7,10000000,20000000,8.5,1200\n"
               // Two matches of one name whose segments overlap; a line given twice.
               "John Smith, 2,10000000,30000000,25,3000\n"
               "John Smith, 2,20000000,40000000,18,2500\n"
               "John Smith, 5,20000000,40000000,18,2500\n"
               "\"Roe, Jo\", 7,10000000,20000000,8.5,1200\n",
           "4: Import Chromosome Browser data via the current Chromosome Browser File");

    // Positions are stored in megabases.
    EXPECT_EQ(StoredSegments(RelativeOf("Ann Lee", kFTDNA)),
              QStringList({"1 72 89.1 12.3456789 3500", "23 2 9 20.1234567 800"}));
    const qint64 jo = RelativeOf("Roe, Jo", kFTDNA);
    EXPECT_EQ(StoredSegments(jo), QStringList({"7 10 20 8.5 1200"}));
    EXPECT_EQ(Row("Relatives", jo).Text("Relative_Name"), "Roe, Jo");
    // On chromosome 2 the segments 10 to 30 and 20 to 40 overlap and become one from 10 to 40. It
    // carries the larger values, 25 and 3000, not the sums 43 and 5500. The segment on chromosome
    // 5 has nothing to join and stays as it was.
    EXPECT_EQ(StoredSegments(RelativeOf("John Smith", kFTDNA)),
              QStringList({"2 10 40 25 3000", "5 20 40 18 2500"}));
    // Seven data lines leave five segments: the overlap takes away one and the line given twice
    // another.
    EXPECT_EQ(Count("Matches"), 5);
    EXPECT_EQ(Counted().value(RepeatedKeys::kWord), 1);
    EXPECT_TRUE(LogText().contains("\"" + RepeatedKeys::kWord + "\",\"John Smith\",\n"))
        << LogText().toStdString();
    EXPECT_FALSE(LogText().contains("\"Roe, Jo\",\n"));
}

TEST_F(CompanyLayoutImportTest, GedMatchOneToManyMatchesList) {
    // A space follows each comma, even before an opening quote. The kit must still read as "B200",
    // and the quoted name with its inner comma as one cell.
    Import(
        "PrimaryKit, PrimaryName, PrimaryEmail, MatchedKit, MatchedName, MatchedEmail, "
        "LargestSeg, TotalCM, Gen, LargestXSeg, TotalXCM, Overlap, CreatedDate, TestCompany\n"
        "A100, Me Myself, me@x, B200, \"Lee, Ann\", ann@x, 40.1, 123.4, 3.1, 0, 0, 1500, "
        "2023-01-02, FTDNA\n"
        "A100, Me Myself, me@x, C300, Cy Poe, cy@x, 20, 55.5, 4, 10, 12, 900, 2023-01-02, "
        "23andMe\n",
        "4: One-To-Many Matches List Download");

    const qint64 ann = RelativeOf("B200", kGedMatch);
    ASSERT_GE(ann, 0) << "the matched kit is the key";
    EXPECT_EQ(Row("Relatives", ann).Text("Relative_Name"), "Lee, Ann");
    EXPECT_EQ(Row("Relatives", ann).Text("Contact_Email"), "ann@x");
    // Total cM is column 8, as entry 48:8 says; 40.1 in column 7 is the largest segment.
    EXPECT_DOUBLE_EQ(Pair(ann, 1).Double("DNA_Shared"), 123.4);
    const qint64 cy = RelativeOf("C300", kGedMatch);
    ASSERT_GE(cy, 0);
    EXPECT_EQ(Row("Relatives", cy).Text("Relative_Name"), "Cy Poe");
    EXPECT_DOUBLE_EQ(Pair(cy, 1).Double("DNA_Shared"), 55.5);
    EXPECT_EQ(Counted(), (QMap<QString, qint64>{{"Added", 2}}));
}

TEST_F(CompanyLayoutImportTest, GedMatchSegmentsList) {
    // QString::arg fills the lowest-numbered markers that are left. The call with nine texts takes
    // %1 to %9, and the one after it puts the two haplogroups into %10 and %11.
    const QString line =
        "A100, Me Myself, F, me@x, %1, %2, %3, %4, %5, %6, %7, %8, %9, 2023-01-02, 123.4, %10, "
        "%11, FTDNA\n";
    Import(
        "PrimaryKit, PrimaryName, Primary Sex, PrimaryEmail, MatchedKit, chr, B37Start, "
        "B37End, segment CM, SNPs, MatchedName, Matched Sex, MatchedEmail, createdDate, Total "
        "CM, Y-Haplogroup, MT-Haplogroup, Test Company\n" +
            line.arg("B200", "1", "72017428", "89117612", "12.5", "3500", "\"Lee, Ann\"", "F",
                     "ann@x")
                .arg("", "H1a") +
            line.arg("B200", "23", "2000000", "9000000", "20", "800", "\"Lee, Ann\"", "F", "ann@x")
                .arg("", "H1a") +
            line.arg("D400", "3", "10000000", "20000000", "9", "1000", "Dan Poe", "M", "dan@x")
                .arg("R-M269", "K"),
        "5: One-To-Many Segments List Download");

    const qint64 ann = RelativeOf("B200", kGedMatch);
    ASSERT_GE(ann, 0);
    // Both lines carry kit B200, so their segments belong to one relative. This file writes the X
    // chromosome as 23 already.
    EXPECT_EQ(StoredSegments(ann), QStringList({"1 72 89.1 12.5 3500", "23 2 9 20 800"}));
    const RowSet annRow = Row("Relatives", ann);
    EXPECT_EQ(annRow.Text("Relative_Name"), "Lee, Ann");
    EXPECT_EQ(annRow.Text("Contact_Email"), "ann@x");
    EXPECT_EQ(annRow.Text("Sex"), "F");
    EXPECT_EQ(annRow.Text("Maternal_Haplogroup"), "H1a");
    const qint64 dan = RelativeOf("D400", kGedMatch);
    ASSERT_GE(dan, 0);
    EXPECT_EQ(StoredSegments(dan), QStringList({"3 10 20 9 1000"}));
    const RowSet danRow = Row("Relatives", dan);
    EXPECT_EQ(danRow.Text("Relative_Name"), "Dan Poe");
    EXPECT_EQ(danRow.Text("Contact_Email"), "dan@x");
    EXPECT_EQ(danRow.Text("Sex"), "M");
    // Column 16 feeds the paternal haplogroup and column 17 the maternal one. This kit has both,
    // with different values, so a swap in the map would show.
    EXPECT_EQ(danRow.Text("Paternal_Haplogroup"), "R-M269");
    EXPECT_EQ(danRow.Text("Maternal_Haplogroup"), "K");
}

TEST_F(CompanyLayoutImportTest, GedMatchSegmentSearchDownload) {
    // The cells here follow their commas directly, except the start positions, which carry a space
    // and must still read as numbers.
    Import(
        "PrimaryKit,MatchedKit,chr,Start,End,Segment cM,SNPs,MatchedName,Matched "
        "Sex,MatchedEmail\n"
        "A100,B200,1, 72017428,89117612,12.5,3500,\"Lee, Ann\",F,ann@x\n"
        "A100,B200,5, 1000000,9000000,8.25,900,\"Lee, Ann\",F,ann@x\n",
        "5: Segment Search Download (Tier 1)");

    const qint64 ann = RelativeOf("B200", kGedMatch);
    ASSERT_GE(ann, 0);
    EXPECT_EQ(StoredSegments(ann), QStringList({"1 72 89.1 12.5 3500", "5 1 9 8.25 900"}));
    EXPECT_EQ(Row("Relatives", ann).Text("Relative_Name"), "Lee, Ann");
    EXPECT_EQ(Row("Relatives", ann).Text("Contact_Email"), "ann@x");
    EXPECT_EQ(Row("Relatives", ann).Text("Sex"), "F");
}

// A GedMatch line without a name is stored under its kit, with or without
// the kits added to the names.
TEST_F(CompanyLayoutImportTest, AGedMatchKitWithoutANameIsStoredUnderTheKit) {
    for (const bool addKits : {false, true}) {
        SCOPED_TRACE(addKits);
        // Import hands App::Options to the fields it builds, so the flag has to be set before the
        // call.
        App::Options.AddGedMatchKits = addKits;
        // Each round has its own kits; with the same ones, the second round would meet the
        // relatives stored by the first.
        const QString listed = addKits ? "C301" : "C300";
        const QString searched = addKits ? "E501" : "E500";
        // The name cell holds a single space in this file and nothing at all in the next, so both
        // forms of a missing name are tried.
        Import(
            "PrimaryKit, PrimaryName, PrimaryEmail, MatchedKit, MatchedName, MatchedEmail, "
            "LargestSeg, TotalCM, Gen, LargestXSeg, TotalXCM, Overlap, CreatedDate, "
            "TestCompany\n"
            "A100, Me Myself, me@x, " +
                listed +
                ", , cy@x, 20, 55.5, 4, 10, 12, 900, "
                "2023-01-02, 23andMe\n",
            "4: One-To-Many Matches List Download");
        Import(
            "PrimaryKit,MatchedKit,chr,Start,End,Segment cM,SNPs,MatchedName,Matched "
            "Sex,MatchedEmail\n"
            "A100," +
                searched + ",2, 1000000,9000000,8.25,900,,M,eve@x\n",
            "5: Segment Search Download (Tier 1)");

        const qint64 cy = RelativeOf(listed, kGedMatch);
        ASSERT_GE(cy, 0);
        EXPECT_EQ(Row("Relatives", cy).Text("Relative_Name"), listed);
        const qint64 eve = RelativeOf(searched, kGedMatch);
        ASSERT_GE(eve, 0);
        EXPECT_EQ(Row("Relatives", eve).Text("Relative_Name"), searched);
        // The name is stored on the Matches row as well, so the kit must stand in for it there
        // too.
        EXPECT_EQ(Read("SELECT Relative_Name FROM Matches WHERE RelativeId = ?", {eve}).toString(),
                  searched);
    }
}

}  // namespace
