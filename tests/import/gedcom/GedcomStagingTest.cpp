/*
 * Follows a GEDCOM file from its bytes to the staging tables. GedcomFile decodes the bytes and
 * hands over one line at a time, and GedcomLoad turns the lines into persons, residences and
 * marriages held by a GedcomStaging, which the tests query through GetData and GetAncestor. The
 * staging tests write short files in memory and compare the rows; the file tests stop at the lines
 * and look at encodings, line ends, NUL bytes and very long lines. One test works on the user's
 * database instead and checks that deleting a profile's ancestors leaves other profiles alone.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QStringEncoder>

#include "common/RecordFixture.h"
#include "import/gedcom/GedcomFile.h"
#include "import/gedcom/GedcomLineReader.h"
#include "import/gedcom/GedcomLoad.h"
#include "import/gedcom/GedcomStaging.h"

namespace {

// Holds two staging objects. The member staging has empty tables from SetUp, while load owns the
// one that a call of Stage filled; Staged() may be used only after such a call.
class GedcomStagingTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(staging.CreateTables());
    }

    void Stage(const QStringList& lines) {
        QBuffer file;
        // The data has to be set before the buffer is opened, as QBuffer doesn't accept setData
        // while it is open.
        file.setData(lines.join("\n").toUtf8());
        file.open(QIODevice::ReadOnly);
        load = GedcomLoad::Stage(file, {});
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(load.staging);
    }
    GedcomStaging& Staged() { return *load.staging; }
    // "GedcomId:Surname,Given_Name,FatherId,MotherId" of every staged person, by GedcomId.
    QStringList People() {
        QStringList people;
        std::optional<RowSet> rows = Staged().GetData(
            "SELECT GedcomId, Surname, Given_Name, FatherId, MotherId FROM Ancestors "
            "ORDER BY GedcomId");
        for (; !rows->AfterLastRow(); rows->MoveToNextRow()) {
            people.append(QString("%1:%2,%3,%4,%5")
                              .arg(rows->Integer("GedcomId"))
                              .arg(rows->Text("Surname"), rows->Text("Given_Name"))
                              .arg(rows->Integer("FatherId"))
                              .arg(rows->Integer("MotherId")));
        }
        return people;
    }
    qint64 Count(const QString& table) {
        return Staged().GetData("SELECT count(*) FROM " + table)->Integer("count(*)");
    }

    GedcomStaging staging;
    GedcomLoad::Result load;
};

// I12 and P12 both hold 12, so neither keeps it, and the other two ids hold no number. All four
// are then numbered from 1 in the order of the file. Each residence must stay with its own person,
// though the two ids share a number.
TEST_F(GedcomStagingTest, PersonsWhoseIdsShareANumberAreAllStaged) {
    Stage({"0 @I12@ INDI", "1 NAME Ann /First/", "1 RESI", "2 PLAC A", "0 @P12@ INDI",
           "1 NAME Bea /Second/", "1 RESI", "2 PLAC B", "0 @IAB@ INDI", "1 NAME Cy /Letters/",
           "0 @ICD@ INDI", "1 NAME Di /Letters/"});
    EXPECT_EQ(People(), QStringList({"1:First,Ann,-1,-1", "2:Second,Bea,-1,-1",
                                     "3:Letters,Cy,-1,-1", "4:Letters,Di,-1,-1"}));
    EXPECT_EQ(Count("Residences"), 2);
}

// Surnames that only say the name is not known or not given, such as "unknown", "LNU" and
// "Private", become the same "_____" as a missing part. Capitals are turned into title case, and
// the quotes round a nickname go while the nickname stays.
TEST_F(GedcomStagingTest, NamesAreCleanedAndMissingPartsMarked) {
    Stage({"0 @I1@ INDI", "1 NAME Ann /unknown/", "0 @I2@ INDI", "1 NAME Bo /LNU/", "0 @I3@ INDI",
           "1 NAME Cy /Private/", "0 @I4@ INDI", "0 @I5@ INDI", "1 NAME /SMITH/", "0 @I6@ INDI",
           "1 NAME \"Jack\" John /Smith/"});
    EXPECT_EQ(People(), QStringList({"1:_____,Ann,-1,-1", "2:_____,Bo,-1,-1", "3:_____,Cy,-1,-1",
                                     "4:_____,_____,-1,-1", "5:Smith,_____,-1,-1",
                                     "6:Smith,Jack John,-1,-1"}));
}

// Dates and places are stored as the file writes them. Links and ProfileId start at -1 and
// Times_Marked at 0, the state of a person whom no save has marked.
TEST_F(GedcomStagingTest, EventsAndResidencesAreStagedAsRead) {
    Stage({"0 @I1@ INDI", "1 NAME Thomas /Carver/", "1 SEX M", "1 BIRT", "2 DATE 14 MAR 1851",
           "2 PLAC Ashford Mill", "1 DEAT", "2 DATE 1920", "1 RESI", "2 DATE 1880",
           "2 PLAC Kettleby", "1 RESI", "2 DATE 1880", "2 PLAC Kettleby", "0 @I2@ INDI"});
    std::optional<RowSet> row = Staged().GetAncestor(1);
    ASSERT_TRUE(row && !row->AfterLastRow());
    EXPECT_EQ(row->Text("Sex"), "M");
    EXPECT_EQ(row->Text("Birth_Date"), "14 MAR 1851");
    EXPECT_EQ(row->Text("Birth_Location"), "Ashford Mill");
    EXPECT_EQ(row->Text("Death_Date"), "1920");
    EXPECT_EQ(row->Integer("ProfileId"), -1);
    EXPECT_EQ(row->Integer("SpouseId"), -1);
    EXPECT_EQ(row->Integer("Times_Marked"), 0);
    EXPECT_FALSE(row->Boolean("isMaternal") || row->Boolean("isPaternal"));

    std::optional<RowSet> residences =
        Staged().GetData("SELECT AncestorId, Residence_Date, Residence_Location FROM Residences");
    ASSERT_EQ(residences->RowCount(), 2) << "equal residences are not compared here";
    // Residences refer to the Id of the person's row, not to the GedcomId, which is what keeps
    // them apart from the numbering of the file.
    EXPECT_EQ(residences->Integer("AncestorId"), row->Integer("Id"));
    EXPECT_EQ(residences->Text("Residence_Location"), "Kettleby");

    std::optional<RowSet> none = Staged().GetAncestor(2);
    EXPECT_EQ(none->Text("Birth_Date"), "") << "no birth block";
    // An Id that nobody has gives a set without rows, not a missing result.
    EXPECT_EQ(Staged().GetAncestor(-1)->RowCount(), 0);
}

// Person 7 is a child in F1 and again in F3, and keeps the parents 5 and 6 from F1. Person 9 has
// only a mother, so FatherId stays -1, and the child I99, who has no record, adds no person.
TEST_F(GedcomStagingTest, FamiliesLinkTheirChildrenAndTheFirstFamilyWins) {
    QStringList lines;
    for (int id : {5, 6, 7, 8, 9, 10}) lines << QString("0 @I%1@ INDI").arg(id);
    lines << "0 @F1@ FAM"
          << "1 HUSB @I5@"
          << "1 WIFE @I6@"
          << "1 CHIL @I7@"
          << "1 CHIL @I8@"
          << "1 MARR"
          << "2 DATE 1874"
          << "2 PLAC Lyon"
          << "0 @F2@ FAM"
          << "1 WIFE @I6@"
          << "1 CHIL @I9@"
          << "1 CHIL @I99@"
          << "0 @F3@ FAM"
          << "1 HUSB @I10@"
          << "1 CHIL @I7@"
          << "0 @F4@ FAM";
    Stage(lines);
    EXPECT_EQ(People(),
              QStringList({"5:_____,_____,-1,-1", "6:_____,_____,-1,-1", "7:_____,_____,5,6",
                           "8:_____,_____,5,6", "9:_____,_____,-1,6", "10:_____,_____,-1,-1"}));
    std::optional<RowSet> marriages = Staged().GetData(
        "SELECT FatherId, MotherId, Marriage_Date, Marriage_Location FROM Marriages ORDER BY Id");
    // F4 names nobody and is still stored. The rows come in the order of the families, so the next
    // one read below is F2, with a wife but no husband.
    ASSERT_EQ(marriages->RowCount(), 4) << "every family has its row";
    EXPECT_EQ(marriages->Text("Marriage_Date"), "1874");
    EXPECT_EQ(marriages->Text("Marriage_Location"), "Lyon");
    marriages->MoveToNextRow();
    EXPECT_EQ(marriages->Integer("FatherId"), -1);
    EXPECT_EQ(marriages->Integer("MotherId"), 6);
}

// Each of the two men is written as his own father, and staging keeps that link without following
// it. The id I0 holds the number 0, which is a valid GedcomId and must not be taken for a missing
// one.
TEST_F(GedcomStagingTest, CircularFamiliesAreStagedAsWritten) {
    Stage({"0 @I1@ INDI", "0 @I2@ INDI", "0 @F1@ FAM", "1 HUSB @I1@", "1 CHIL @I1@", "0 @F2@ FAM",
           "1 HUSB @I2@", "1 CHIL @I2@", "1 CHIL @I@", "0 @I0@ INDI"});
    // I0 comes after the family header and is a person; CHIL @I@ names another.
    EXPECT_EQ(People(),
              QStringList({"0:_____,_____,-1,-1", "1:_____,_____,1,-1", "2:_____,_____,2,-1"}));
}

// A query that finds nothing gives a set with no rows, while one that SQLite rejects, for an
// unknown column or table, gives no set at all. Neither shows a message, so the caller has to tell
// the two apart by testing the optional.
TEST_F(GedcomStagingTest, GetDataGivesAnEmptySetOrNothing) {
    EXPECT_EQ(staging.GetData("SELECT * FROM Ancestors WHERE GedcomId = ?", {4})->RowCount(), 0);
    EXPECT_FALSE(staging.GetData("SELECT Missing FROM Ancestors"));
    EXPECT_FALSE(staging.GetData("SELECT * FROM Missing"));
    EXPECT_TRUE(platform.messages.isEmpty());
    EXPECT_TRUE(staging.CreateTables()) << "a second set-up keeps the tables";
}

class DeleteAncestorsTest : public RecordFixture {};

// Both profiles hold a person with the same GedcomId and the same surname, so only ProfileId can
// tell their rows apart. Profile 3 has no rows, and deleting them is not an error.
TEST_F(DeleteAncestorsTest, OnlyTheProfilesRowsGo) {
    for (qint64 profile : {1, 2}) {
        Add("Ancestors", {{"ProfileId", profile}, {"GedcomId", 1}});
        Add("ProfileSurnames", {{"ProfileId", profile}, {"Surname", "Smith"}});
    }
    GedcomStaging staging;
    ASSERT_TRUE(staging.CreateTables());
    GedcomStaging::DeleteAncestors(1);
    GedcomStaging::DeleteAncestors(3);
    // The total of 1 shows that the rows of profile 1 are gone, and the count for profile 2 shows
    // that the one left is the right one.
    EXPECT_EQ(TableRows::Count("Ancestors"), 1);
    EXPECT_EQ(TableRows::Count("Ancestors", "ProfileId = 2"), 1);
    EXPECT_EQ(TableRows::Count("ProfileSurnames", "ProfileId = 2"), 1);
    EXPECT_EQ(TableRows::Count("ProfileSurnames"), 1);
    EXPECT_TRUE(platform.messages.isEmpty());
}

class GedcomFileTest : public ::testing::Test {
  protected:
    static std::optional<GedcomFile::Reading> Read(const QByteArray& bytes, QStringList& lines) {
        QBuffer file;
        file.setData(bytes);
        file.open(QIODevice::ReadOnly);
        // Each line is copied into a QString, because a QStringView doesn't own its text.
        return GedcomFile::ReadLines(file,
                                     [&](QStringView line) { lines.append(line.toString()); });
    }
};

// An empty line is dropped, but the line of two spaces is kept. If CRLF were read as two line
// ends, the extra empty line would be dropped as well, so all three kinds of line end must give
// the same five lines.
TEST_F(GedcomFileTest, EveryEncodingAndLineEndGivesTheSameLines) {
    const QString text = QString::fromUtf8(
        "0 @I1@ INDI\n1 NAME Ren\u00e9 /M\u00fcller/\n"
        "  \n\n1 BIRT\n2 PLAC Z\u00fcrich\n");
    const QStringList expected = {"0 @I1@ INDI",
                                  QString::fromUtf8("1 NAME Ren\u00e9 /M\u00fcller/"), "  ",
                                  "1 BIRT", QString::fromUtf8("2 PLAC Z\u00fcrich")};
    // replace() changes the string it is called on, so it works on a copy and text keeps its LF
    // ends for the other files.
    auto withEnds = [&](const char* end) { return QString(text).replace("\n", end); };
    auto utf16 = [](const QString& s, QStringConverter::Encoding encoding, bool bom) {
        QStringEncoder encoder(
            encoding, bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        return QByteArray(encoder.encode(s));
    };
    const std::pair<const char*, QByteArray> files[] = {
        {"LF", text.toUtf8()},
        {"CRLF", withEnds("\r\n").toUtf8()},
        {"CR", withEnds("\r").toUtf8()},
        {"BOM", "\xEF\xBB\xBF" + text.toUtf8()},
        {"UTF-16LE", utf16(withEnds("\r\n"), QStringConverter::Utf16LE, true)},
        {"UTF-16BE", utf16(text, QStringConverter::Utf16BE, true)},
        {"UTF-16LE without a mark", utf16(text, QStringConverter::Utf16LE, false)},
        {"UTF-16BE without a mark", utf16(withEnds("\r"), QStringConverter::Utf16BE, false)},
        {"Latin-1", text.toLatin1()},
    };
    for (const auto& [what, bytes] : files) {
        QStringList lines;
        const std::optional<GedcomFile::Reading> read = Read(bytes, lines);
        ASSERT_TRUE(read) << what;
        EXPECT_EQ(lines, expected) << what;
        // In Latin-1 the accented letters are single bytes that don't form valid UTF-8, so the
        // encoding has to be guessed. UTF-16 without a byte order mark is recognised and doesn't
        // count as a guess.
        EXPECT_EQ(read->isDecodedByGuess, QString(what) == "Latin-1") << what;
    }
    // A file that can't be opened gives no reading, which differs from a reading with no lines.
    EXPECT_FALSE(GedcomFile::ReadLines(QString("/nonexistent/missing.ged"), {}));
}

// NUL bytes are dropped from a line; a line of NULs only is no line at all.
TEST_F(GedcomFileTest, NulBytesAreDroppedAndALineOfNulsOnlyIsNone) {
    // The length is given because the text has NULs in it; without it QByteArray would stop at the
    // first one and hold only "0 HEAD" and its line end.
    const QByteArray utf8("0 HEAD\n\0\0\0\n1 NA\0ME Ann\n\0\r\n0 TRLR", 32);
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    // fromLatin1 turns each byte into one character, NULs included, so the UTF-16 file has the
    // same text as the other.
    const QByteArray wide = utf16.encode(QString::fromLatin1(utf8));
    for (const QByteArray& bytes : {utf8, wide}) {
        QStringList lines;
        ASSERT_TRUE(Read(bytes, lines));
        EXPECT_EQ(lines, QStringList({"0 HEAD", "1 NAME Ann", "0 TRLR"}));
    }
}

TEST_F(GedcomFileTest, LongLinesAndLineEndsAcrossReadsStayWhole) {
    // Ten megabytes in one line, far more than the read of 1 << 20 bytes that the second half of
    // the test is built around, so the line has to be put together from several reads.
    const QByteArray huge(10 * 1024 * 1024, 'x');
    QStringList lines;
    ASSERT_TRUE(Read("0 HEAD\r\n1 NOTE " + huge + "\r\n0 TRLR", lines));
    ASSERT_EQ(lines.size(), 3);
    // The 7 is the length of "1 NOTE " before the text; the CR and LF are not part of the line.
    EXPECT_EQ(lines[1].size(), huge.size() + 7);
    EXPECT_EQ(GedcomLineReader::GetType(lines[1]), 0);

    // The CR of the first line end is the last byte of the first read.
    const QByteArray first = "1 NOTE " + QByteArray((1 << 20) - 8, 'y');
    lines.clear();
    ASSERT_TRUE(Read(first + "\r\n0 TRLR\r\n", lines));
    EXPECT_EQ(lines, QStringList({QString::fromLatin1(first), "0 TRLR"}));
}

}  // namespace
