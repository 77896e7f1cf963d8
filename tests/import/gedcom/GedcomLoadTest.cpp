/*
 * Runs whole GEDCOM files, given as bytes, through GedcomLoad::Stage and checks what ends up in
 * the staging database. Load wraps the bytes in a device and returns the outcome, the staging data
 * and notes such as repeated ids or a guessed character set. People turns the staged persons into
 * strings to compare, and GedcomLoad::Messages puts the notes into words. The tests go from
 * ordinary files, through files without people, repeated ids and damaged input, to character sets.
 */
#include <gtest/gtest.h>

#include <QBuffer>

#include "import/gedcom/GedcomLoad.h"
#include "support/AppFixture.h"

namespace {

template <qsizetype size>
QByteArray WithNul(const char (&text)[size]) {
    // The array's size counts the closing NUL, so one is taken off. A QByteArray built from the
    // bare pointer would stop at the first NUL inside the text.
    return QByteArray(text, size - 1);
}

// "GedcomId Given Surname Birth_Date Birth_Location FatherId MotherId", "|" between.
using Staged = QStringList;

class GedcomLoadTest : public AppFixture {
  protected:
    GedcomLoad::Result Load(const QByteArray& text) {
        QBuffer buffer;
        buffer.setData(text);
        buffer.open(QIODevice::ReadOnly);
        return GedcomLoad::Stage(buffer, {});
    }
    // Gives an empty list when nothing was staged or the query fails, so the comparison fails
    // instead of the test crashing. Rows come by Id, which need not be the order of their GEDCOM
    // numbers.
    static Staged People(const GedcomLoad::Result& load) {
        Staged people;
        if (!load.staging) return people;
        std::optional<RowSet> rows = load.staging->GetData(
            "SELECT GedcomId, Given_Name, Surname, Birth_Date, Birth_Location, FatherId, "
            "MotherId FROM Ancestors ORDER BY Id");
        for (; rows && !rows->AfterLastRow(); rows->MoveToNextRow()) {
            QStringList cells;
            for (int column = 0; column < 7; ++column) cells.append(rows->Value(column).toString());
            // Empty cells keep their place between the bars: "1|Ann|Lee|||2|-1" has no birth date
            // or place, father 2 and no mother.
            people.append(cells.join("|"));
        }
        return people;
    }
};

// Parents come from the person's FAMC links first, in file order, passing over an adopted or
// foster family and one that names no parent. In the adoption case F2 is passed over, F1 gives 2
// and 3, and F3 is not used although it lists the child. A person without FAMC gets the first
// family that has a CHIL line for them and names a parent. A foster family is not taken up again
// through its CHIL line.
TEST_F(GedcomLoadTest, RealFilesStageEveryPersonWithEventsIdsAndParents) {
    struct Case {
        const char* what;
        const char* text;
        Staged people;
    };
    // A letter followed by digits gives those digits as the number, unless two ids would share it.
    // Ids that clash or have no such form are numbered from one above the highest number that
    // stayed. With @I1@, @I01@ and @I2@, both holders of 1 lose it, 2 stays, and they become 3 and
    // 4. With @I12@ and @P12@ no number stays, so they start at 1. The 3 in @3I@ is not used:
    // beside @I1@ it becomes 2.
    const Case cases[] = {
        {"a line before DATE in BIRT",
         "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 BIRT\n2 _UID 123\n2 RIN 9\n2 DATE 1850\n2 PLAC Lyon\n",
         {"1|Ann|Lee|1850|Lyon|-1|-1"}},
        {"CAUS or TYPE first",
         "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 BIRT Y\n2 TYPE natural\n2 CAUS none\n2 _PRIV N\n"
         "2 DATE 1850\n2 PLAC Lyon\n",
         {"1|Ann|Lee|1850|Lyon|-1|-1"}},
        {"a citation under DATE then PLAC",
         "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 BIRT\n2 SOUR @S1@\n3 PAGE p. 4\n2 NOTE born at home\n"
         "3 CONT late\n2 DATE 1850\n3 SOUR @S2@\n4 PAGE 12\n2 PLAC Lyon\n1 SEX F\n",
         {"1|Ann|Lee|1850|Lyon|-1|-1"}},
        {"a line under a skipped line is skipped with it",
         "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 CHAN\n2 DATE 2019\n1 _EVENT\n2 BIRT\n3 DATE 1700\n"
         "1 BIRT\n2 ADDR Rue\n3 PLAC Paris\n2 PLAC Lyon\n",
         {"1|Ann|Lee||Lyon|-1|-1"}},
        {"ids @FATHER@",
         "0 @I1@ INDI\n1 NAME Ann /Lee/\n0 @FATHER@ INDI\n1 NAME Bo /Lee/\n"
         "0 @F1@ FAM\n1 HUSB @FATHER@\n1 CHIL @I1@\n",
         {"1|Ann|Lee|||2|-1", "2|Bo|Lee|||-1|-1"}},
        {"id @3I@ beside @I1@",
         "0 @3I@ INDI\n1 NAME Ann /Lee/\n0 @I1@ INDI\n1 NAME Bo /Lee/\n",
         {"2|Ann|Lee|||-1|-1", "1|Bo|Lee|||-1|-1"}},
        {"ids @PERSON1@ and @PERSON2@",
         "0 @PERSON1@ INDI\n1 NAME Ann /Lee/\n0 @PERSON2@ INDI\n1 NAME Bo /Lee/\n"
         "0 @FAMILY1@ FAM\n1 HUSB @PERSON2@\n1 CHIL @PERSON1@\n",
         {"1|Ann|Lee|||2|-1", "2|Bo|Lee|||-1|-1"}},
        {"ids @I1@ and @I01@ both holding 1",
         "0 @I1@ INDI\n1 NAME Ann /Lee/\n0 @I01@ INDI\n1 NAME Bo /Lee/\n0 @I2@ INDI\n"
         "1 NAME Cy /Lee/\n0 @F1@ FAM\n1 HUSB @I01@\n1 WIFE @I2@\n1 CHIL @I1@\n",
         {"3|Ann|Lee|||4|2", "4|Bo|Lee|||-1|-1", "2|Cy|Lee|||-1|-1"}},
        {"ids of I and P holding one number",
         "0 @I12@ INDI\n1 NAME Ann /Lee/\n0 @P12@ INDI\n1 NAME Bo /Lee/\n",
         {"1|Ann|Lee|||-1|-1", "2|Bo|Lee|||-1|-1"}},
        {"a NAME without slash",
         "0 @I1@ INDI\n1 NAME \xC3\x89"
         "douard\n0 @I2@ INDI\n1 NAME Jean Paul\n2 SURN Dupr\xC3\xA9\n"
         "0 @I3@ INDI\n1 NAME\n2 GIVN Cy\n2 SURN Lee\n",
         {"1|\xC3\x89"
          "douard|_____|||-1|-1",
          "2|Jean Paul|Dupr\xC3\xA9|||-1|-1", "3|Cy|Lee|||-1|-1"}},
        {"a family @123@",
         "0 @123@ FAM\n1 HUSB @I2@\n1 WIFE @I3@\n1 CHIL @I1@\n0 @I1@ INDI\n1 NAME Ann /Lee/\n",
         {"1|Ann|Lee|||2|3"}},
        {"two FAMC, the first with PEDI adopted",
         "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 FAMC @F2@\n2 PEDI adopted\n1 FAMC @F1@\n2 PEDI birth\n"
         "0 @F2@ FAM\n1 HUSB @I4@\n1 WIFE @I5@\n1 CHIL @I1@\n"
         "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I3@\n1 CHIL @I1@\n0 @F3@ FAM\n1 HUSB @I6@\n1 CHIL "
         "@I1@\n",
         {"1|Ann|Lee|||2|3"}},
        {"a foster family alone gives no parents",
         "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 FAMC @F1@\n2 PEDI foster\n"
         "0 @F1@ FAM\n1 HUSB @I4@\n1 CHIL @I1@\n",
         {"1|Ann|Lee|||-1|-1"}},
        {"of two families naming the child, the first",
         "0 @I1@ INDI\n1 NAME Ann /Lee/\n0 @F1@ FAM\n1 HUSB @I2@\n1 CHIL @I1@\n"
         "0 @F2@ FAM\n1 HUSB @I3@\n1 CHIL @I1@\n",
         {"1|Ann|Lee|||2|-1"}},
        // A first birth family that names no parent does not hide the parents of a later one.
        {"a first FAMC without parents",
         "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 FAMC @F1@\n1 FAMC @F2@\n"
         "0 @F1@ FAM\n1 CHIL @I1@\n0 @F2@ FAM\n1 HUSB @I2@\n1 WIFE @I3@\n1 CHIL @I1@\n",
         {"1|Ann|Lee|||2|3"}},
        {"a first CHIL family without parents",
         "0 @I1@ INDI\n1 NAME Ann /Lee/\n0 @F1@ FAM\n1 CHIL @I1@\n"
         "0 @F2@ FAM\n1 WIFE @I3@\n1 CHIL @I1@\n",
         {"1|Ann|Lee|||-1|3"}},
        {"a FAMC link without CHIL line",
         "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 FAMC @F1@\n0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I3@\n",
         {"1|Ann|Lee|||2|3"}},
        {"a quoted place",
         "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 BIRT\n2 DATE \"ABT\" 1850\n"
         "2 PLAC \"Western View\", Culpeper\n",
         {"1|Ann|Lee|ABT 1850|\"Western View\", Culpeper|-1|-1"}},
        {"persons one level down",
         "0 @S1@ SUBN\n1 @P12@ INDI\n2 NAME Ann /Lee/\n2 BIRT\n3 DATE 1850\n1 @P13@ INDI\n"
         "2 NAME Bo /Lee/\n",
         {"12|Ann|Lee|1850||-1|-1", "13|Bo|Lee|||-1|-1"}},
        {"a submitter's name reaches nobody",
         "0 @I1@ INDI\n0 @U1@ SUBM\n1 NAME Sub /Mitter/\n",
         {"1|_____|_____|||-1|-1"}},
    };
    for (const Case& c : cases) {
        const GedcomLoad::Result load = Load(c.text);
        EXPECT_EQ(load.outcome, GedcomLoad::Outcome::Staged) << c.what;
        // A parent's number is staged even if that person has no record, as 2 and 3 in the @123@
        // case. Names that are missing are staged as _____.
        EXPECT_EQ(People(load), c.people) << c.what;
    }
}

TEST_F(GedcomLoadTest, MarriagesTakeTheNumbersOfTheirCouple) {
    // @HUSBAND@ holds no number and gets 2, one above @I1@, although its record comes first; the
    // 123 belongs to a family and does not push it up. The 1999 lies under the source and does not
    // replace 1920.
    const GedcomLoad::Result load = Load(
        "0 @HUSBAND@ INDI\n0 @I1@ INDI\n0 @123@ FAM\n1 HUSB @HUSBAND@\n1 WIFE @I1@\n"
        "1 MARR\n2 DATE 1920\n2 SOUR @S1@\n3 DATA\n4 DATE 1999\n2 PLAC \"Old\" Mill\n");
    std::optional<RowSet> marriage = load.staging->GetData(
        "SELECT FatherId, MotherId, Marriage_Date, Marriage_Location FROM Marriages");
    ASSERT_EQ(marriage->RowCount(), 1);
    EXPECT_EQ(marriage->Integer("FatherId"), 2);
    EXPECT_EQ(marriage->Integer("MotherId"), 1);
    EXPECT_EQ(marriage->Text("Marriage_Date"), "1920");
    EXPECT_EQ(marriage->Text("Marriage_Location"), "\"Old\" Mill");
}

TEST_F(GedcomLoadTest, AFileWithoutPeopleSaysWhy) {
    struct Case {
        const char* what;
        const char* text;
        bool hasPersonRecord;
        const char* firstUnread;
    };
    // Two kinds of failure are told apart: no line that looks like a person, and person lines that
    // cannot be read. For the second kind the first such line is kept for the message, so of @I1
    // and @I2 it is the @I1 line. The last case begins with a letter O where the level 0 belongs.
    const Case cases[] = {
        {"no INDI record", "0 HEAD\n1 CHAR UTF-8\n0 @F1@ FAM\n1 HUSB @I1@\n0 TRLR\n", false, ""},
        {"an empty file", "\n\r\n", false, ""},
        {"an unterminated id", "0 HEAD\n0 @I1 INDI\n1 NAME Ann /Lee/\n0 @I2 INDI\n", true,
         "0 @I1 INDI"},
        {"no level", "O @I1@ INDI\n1 NAME Ann /Lee/\n", true, "O @I1@ INDI"},
    };
    for (const Case& c : cases) {
        const GedcomLoad::Result load = Load(c.text);
        EXPECT_EQ(load.outcome, GedcomLoad::Outcome::NoPeople) << c.what;
        EXPECT_EQ(load.hasPersonRecord, c.hasPersonRecord) << c.what;
        EXPECT_EQ(load.firstUnreadPerson, c.firstUnread) << c.what;
        const QStringList messages = GedcomLoad::Messages(load);
        ASSERT_EQ(messages.size(), 1) << c.what;
        EXPECT_TRUE(messages[0].startsWith("No people found in this file")) << c.what;
        EXPECT_TRUE(messages[0].contains(c.hasPersonRecord ? c.firstUnread : "no INDI record"))
            << messages[0].toStdString();
    }
}

TEST_F(GedcomLoadTest, ARepeatedIdKeepsTheFirstRecordAndIsNamed) {
    // The second @I1@ is dropped with its lines, so Bo is not staged. Had the second @F1@ been
    // used, Cy would have father 1. This differs from @I1@ beside @I01@, where the ids are
    // different texts and both persons stay.
    const GedcomLoad::Result load = Load(
        "0 @I1@ INDI\n1 NAME Ann /Lee/\n0 @I1@ INDI\n1 NAME Bo /Lee/\n0 @I2@ INDI\n"
        "1 NAME Cy /Lee/\n0 @F1@ FAM\n1 HUSB @I2@\n1 CHIL @I1@\n0 @F1@ FAM\n1 HUSB @I1@\n"
        "1 CHIL @I2@\n");
    EXPECT_EQ(People(load), Staged({"1|Ann|Lee|||2|-1", "2|Cy|Lee|||-1|-1"}));
    EXPECT_EQ(load.repeatedIds, QStringList({"@I1@", "@F1@"}));
    EXPECT_EQ(load.staging->GetData("SELECT * FROM Marriages")->RowCount(), 1);
    const QStringList messages = GedcomLoad::Messages(load);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("@I1@, @F1@")) << messages[0].toStdString();
}

TEST_F(GedcomLoadTest, MalformedFilesReadToTheEndKeepingWhatCanBeRead) {
    QByteArray generations;
    // Person n names family n, whose husband is person n + 1, which makes one unbroken line of
    // fathers. The last one points to 10001, who has no record.
    for (int person = 1; person <= 10000; ++person) {
        generations += "0 @I" + QByteArray::number(person) + "@ INDI\n1 FAMC @F" +
                       QByteArray::number(person) + "@\n0 @F" + QByteArray::number(person) +
                       "@ FAM\n1 HUSB @I" + QByteArray::number(person + 1) + "@\n";
    }
    // FF FE marks UTF-16 in little-endian order, so each ASCII character below is written as its
    // byte followed by a zero.
    QByteArray utf16Cut = "\xFF\xFE";
    for (const char c : QByteArray("0 @I1@ INDI\r\n1 NAME Ann /Lee/\r\n1 NOTE "))
        utf16Cut += QByteArray(1, c) + '\0';
    utf16Cut += "\x3D\xD8";  // the first half of a pair, cut
    struct Case {
        const char* what;
        QByteArray text;
        int people;
    };
    // Rows 6, 8 and 9, counted from 0, are picked by position below, so a row put in before them
    // would shift those checks. Two of the family cases contain circles, which must not keep the
    // loader from ending: in the second, 1 and 2 are each other's father.
    const Case cases[] = {
        {"no header", "0 @I1@ INDI\n1 NAME Ann /Lee/\n", 1},
        {"bad levels", "0 @I1@ INDI\nx NAME Bo\n1NAME Bo\n-1 SEX M\n1 NAME Ann /Lee/\n", 1},
        {"levels over 99", "0 @I1@ INDI\n100 NAME Bo /X/\n123456789012 SEX M\n1 NAME Ann /Lee/\n",
         1},
        {"unterminated ids", "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 FAMC @F1\n0 @F1 FAM\n", 1},
        {"circular families", "0 @I1@ INDI\n0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I1@\n", 1},
        {"his own ancestor",
         "0 @I1@ INDI\n1 FAMC @F1@\n0 @I2@ INDI\n1 FAMC @F2@\n0 @F1@ FAM\n1 HUSB @I2@\n"
         "0 @F2@ FAM\n1 HUSB @I1@\n",
         2},
        {"10,000 generations", generations, 10000},
        {"a line of 1 MB",
         "0 @I1@ INDI\n1 NOTE " + QByteArray(1 << 20, 'x') + "\n1 NAME " +
             QByteArray(1 << 20, 'y') + " /Lee/\n0 @I2@ INDI\n",
         2},
        {"NUL bytes", WithNul("0 @I1@ IN\0DI\n1 NAME A\0nn /Lee/\n\0\0\0"), 1},
        {"a file cut in a UTF-16 pair", utf16Cut, 1},
    };
    for (const Case& c : cases) {
        const GedcomLoad::Result load = Load(c.text);
        EXPECT_EQ(load.outcome, GedcomLoad::Outcome::Staged) << c.what;
        EXPECT_EQ(People(load).size(), c.people) << c.what;
    }
    const Staged nul = People(Load(cases[8].text));
    // The NULs vanish, so IN and DI join to INDI, and A and nn to Ann.
    EXPECT_EQ(nul, Staged({"1|Ann|Lee|||-1|-1"}));
    EXPECT_EQ(People(Load(cases[9].text)), Staged({"1|Ann|Lee|||-1|-1"}));
    // Row 9998, counted from 0, is person 9999, whose father is the next number.
    EXPECT_EQ(People(Load(cases[6].text)).at(9998), "9999|_____|_____|||10000|-1")
        << "each generation keeps its father";
}

TEST_F(GedcomLoadTest, TheFileIsReadInTheCharacterSetItsHeaderNames) {
    struct Case {
        const char* charset;
        QByteArray bytes;
        const char* text;
    };
    const Case cases[] = {
        {"ANSEL",
         "\xE2"
         "e",
         "\u00e9"},
        {"ANSEL", "\xA2", "\u00d8"},
        {"ANSEL", "\xC3", "\u00a9"},
        {"ANSEL",
         "\xE8"
         "u\xF0"
         "c",
         "\u00fc\u00e7"},
        {"ANSEL",
         "\xE3\xE2"
         "a",
         "\u1ea5"},
        {"IBMPC", "\x82", "\u00e9"},
        {"ANSI", "\x92", "\u2019"},
        {"WINDOWS", "\x80", "\u20ac"},
        {"UTF-8", "\xC3\xA9", "\u00e9"},
        {"ASCII", "e", "e"},
    };
    for (const Case& c : cases) {
        for (const char* end : {"\r", "\n", "\r\n"}) {
            // The bytes stand once inside a name and once right before a line end, so both the
            // next letter and the break must survive the decoding.
            const QByteArray text = QByteArray("0 HEAD") + end + "1 CHAR " + c.charset + end +
                                    "0 @I1@ INDI" + end + "1 NAME A" + c.bytes + "b /Lee/" + end +
                                    "1 BIRT" + end + "2 PLAC X" + c.bytes + end + "0 TRLR" + end;
            const GedcomLoad::Result load = Load(text);
            const QString expected = QString::fromUtf8(c.text);
            EXPECT_EQ(People(load), Staged({"1|A" + expected + "b|Lee||X" + expected + "|-1|-1"}))
                << c.charset << " " << QByteArray(end).toHex().toStdString();
            EXPECT_FALSE(load.isDecodedByGuess) << c.charset;
        }
    }
}

TEST_F(GedcomLoadTest, AnUnknownOrFalseCharacterSetIsReadByGuessAndSaidSo) {
    struct Case {
        const char* what;
        QByteArray text;
        const char* given;
        bool warned = true;
    };
    // The bytes C3 A9 are valid UTF-8 and read as é though the header's name is not known. E9
    // followed by a blank is not valid UTF-8, so it is read as a one-byte é against the header.
    // Both count as guesses.
    const Case cases[] = {
        {"unknown CHAR", "0 HEAD\n1 CHAR MACINTOSH\n0 @I1@ INDI\n1 NAME Ren\xC3\xA9 /Lee/\n",
         "Ren\u00e9"},
        {"not UTF-8", "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Ren\xE9 /Lee/\n", "Ren\u00e9"},
        // Plain ASCII reads alike in every set: nothing to warn of.
        {"unknown CHAR, ASCII only", "0 HEAD\n1 CHAR IBM WINDOWS\n0 @I1@ INDI\n1 NAME Rene /Lee/\n",
         "Rene", false},
    };
    for (const Case& c : cases) {
        const GedcomLoad::Result load = Load(c.text);
        EXPECT_EQ(People(load), Staged({"1|" + QString::fromUtf8(c.given) + "|Lee|||-1|-1"}))
            << c.what;
        EXPECT_EQ(load.isDecodedByGuess, c.warned) << c.what;
        const QStringList warning = {
            "This file is not UTF-8 text: accented letters may be shown wrongly"};
        EXPECT_EQ(GedcomLoad::Messages(load), c.warned ? warning : QStringList()) << c.what;
    }
}

}  // namespace
