/*
 * Appends the sections of a confirmation report to an empty document and compares the outcome as
 * text, alignment record and run styles. Rows for the profile's tree, the relatives and the
 * relatives' own trees go into the database first; the selected rows are passed in as the lists
 * would hand them over. The relatives section is compared with a golden file and the shorter
 * sections with text written out here. Names are shortened on the way, so Ann Lee Doe1 appears as
 * A L Doe1.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTextDocument>

#include "reports/ConfirmationFixture.h"
#include "reports/NarrativeDocument.h"
#include "reports/ReportSections.h"
#include "reports/RtfDocuments.h"

namespace {

using ReportSections::ProfilePerson;
using ReportSections::SelectedRow;

class ReportSectionsTest : public ConfirmationFixture {
  protected:
    void SetUp() override {
        ConfirmationFixture::SetUp();
        RtfDocuments::Prepare(document);
    }

    // The text, a line of "=", then the alignment record.
    QString Golden() {
        return document.toPlainText() + "\n=====\n" + narrative.AlignmentRecord() + "\n";
    }
    // A file that does not open is reported but does not stop the test, because the fatal ASSERT
    // macros cannot be used in a function that returns a value. The comparison then runs against
    // an empty string.
    static QString GoldenFile(const QString& name) {
        QFile file(QString(TSK_TEST_DATA) + "/" + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return QString::fromUtf8(file.readAll());
    }
    // Gives the style of the line's first character, so the line asked for must not be empty.
    RtfRunStyle StyleOfLine(int line) {
        return RtfDocuments::StyleAt(document, document.findBlockByNumber(line).position());
    }

    QTextDocument document;
    NarrativeDocument narrative{document};
    const ProfilePerson profile{1, "Mary Ann Smith"};
};

TEST_F(ReportSectionsTest, TheRelativesSectionOfTheWorkedExample) {
    // The rows form a line of descent by halving the number: 6, then 3, then 1.
    AddProfileRow(6, "Doe, John", "12 Mar 1850", "1910", "Doe-Roe");
    AddProfileRow(3, "Doe, Jane", "abt 1880", "", "Doe-Smith");
    AddProfileRow(1, "Smith, Mary Ann", "1950", "", "Smith-Doe");
    AddRelative(1, kMRCA);
    AddRelative(2, kMRCA);
    AddOwnTreeRow(1, 5, "Bob Roe", "DOE-ROE", 1840, 1900);
    AddOwnTreeRow(1, 2, "Sue Roe", "Roe-Poe");
    AddOwnTreeRow(1, 1, "Ann Doe1", "Doe-Roe2");
    ReportSections::AddRelatives(
        narrative, false, "doe-roe", profile,
        {SelectedRow{1, {"Ann Lee Doe1", "Doe-Roe"}}, SelectedRow{2, {"Ann Lee Doe2", "Doe-Roe"}}});
    EXPECT_EQ(Golden(), GoldenFile("confirmation_relatives_section.txt"));
    const RtfRunStyle heading = StyleOfLine(0);
    EXPECT_TRUE(heading.bold);
    EXPECT_TRUE(heading.underline);
    for (const int line : {2, 3, 6, 7, 10}) EXPECT_FALSE(StyleOfLine(line).bold) << line;
}

// No tree row carries doe-roe here, so the descent starts from the selected row's own group,
// POE-MOE, found as Poe-Moe at number 6, and goes on to 3. The cell text "note" does not reach the
// report, which shows Note 1. Years that were not given come out as 0-0.
TEST_F(ReportSectionsTest, TheFamilyGroupHeadingAndTheRowsGroupWhenTheCoupleIsMissing) {
    AddRelative(1, kMRCA);
    AddOwnTreeRow(1, 6, "Ida Poe", "Poe-Moe");
    AddOwnTreeRow(1, 3, "Al Poe", "");
    ReportSections::AddRelatives(
        narrative, true, "doe-roe", profile,
        {SelectedRow{1, {"Ann Lee Doe1", "POE-MOE", "", "", "", "", "", "note"}}});
    EXPECT_EQ(document.toPlainText(),
              "Family Group Relatives Mutually ICW Each Other\n\nM A Smith\tTSK Profile Person\n"
              "A L Doe1\tNote 1\n\t\tIda Poe (0-0) \n\t\tAl Poe (0-0) \n\n\n");
}

TEST_F(ReportSectionsTest, TheDescentEndsAtTheFirstGapAndAtTheTreesOwnPerson) {
    AddProfileRow(24, "Doe, Old", "", "", "doe-roe");
    AddProfileRow(6, "Doe, Skipped", "", "", "x");  // 12 is missing
    AddProfileRow(1, "Smith, Mary", "", "", "y");
    // The group is found at 24 in another case. The next number is 24 / 2 = 12, which has no row,
    // so the descent stops there and 6 and 1 are not listed although they exist.
    ReportSections::AddProfileAncestors(narrative, "DOE-ROE", profile);
    EXPECT_EQ(document.toPlainText(), "M A Smith\tTSK Profile Person\n\t\tOld Doe (-) \n\n");
}

TEST_F(ReportSectionsTest, TheSegmentsTableAndTheCommentsHeading) {
    ReportSections::AddSegments(
        narrative,
        {SelectedRow{1, {"Ann Lee Doe1", "Doe-Roe", "P", "7", "12.3", "20.0", "46.0", ""}},
         SelectedRow{2, {"Bo Roe", "Poe-Moe", "M", "23", "1.0", "2.0", "0.4", ""}}});
    ReportSections::AddComments(narrative);
    EXPECT_EQ(document.toPlainText(),
              "Triangulated DNA Segments\n\nName\t\tGroup\t\tSide\tChr\tStart\tEnd\tcMs\tComments\n"
              "A L Doe1\tDoe-Roe\tP\t7\t12.3\t20.0\t46.0\t\t\n"
              "B Roe\tPoe-Moe\tM\t23\t1.0\t2.0\t0.4\t\t\n\nComments\n");
    EXPECT_EQ(narrative.AlignmentRecord(), "L~L~L~L~L~C~C");
    EXPECT_TRUE(StyleOfLine(2).bold);
    EXPECT_FALSE(StyleOfLine(2).underline);
    EXPECT_FALSE(StyleOfLine(3).bold);
    EXPECT_TRUE(StyleOfLine(6).underline);
}

}  // namespace
