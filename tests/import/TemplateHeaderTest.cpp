#include <gtest/gtest.h>

#include "BuiltinTemplate.h"
#include "import/ImportFields.h"
#include "import/TemplateHeader.h"

namespace {

const QString kOldChromosomeBrowser =
    "2: Import Chromosome Browser data via the Chromosome Browser File";
const QString kOldFamilyFinder = "1: Create Relative Records via the Family Finder Matches File";
const QString kClientGedMatchMatches = "1. GedMatch Matches (Relative Data)";
const QString kFamilyFinder =
    "3: Create Relative Records via the current Family Finder Matches File";
const QString kChromosomeBrowser =
    "4: Import Chromosome Browser data via the current Chromosome Browser File";
const QString kOneToManyList = "4: One-To-Many Matches List Download";
const QString kSegmentsList = "5: One-To-Many Segments List Download";
const QString kSegmentSearch = "5: Segment Search Download (Tier 1)";

// Header lines as the CSV reader gives them: fields joined with "~".
const QString kOldChromosomeBrowserHeader =
    "NAME~MATCHNAME~CHROMOSOME~START LOCATION~END LOCATION~CENTIMORGANS~MATCHING SNPS";
const QChar kByteOrderMark(0xFEFF);
const QString kChromosomeBrowserHeader =
    kByteOrderMark +
    QString("Match Name~Chromosome~Start Location~End Location~Centimorgans~Matching SNPs");
const QString kFamilyFinderHeader =
    "Full Name~First Name~Middle Name~Last Name~Match Date~Relationship Range~Shared DNA~Longest "
    "Block~Linked Relationship~Ancestral Surnames~Y-DNA Haplogroup~mtDNA Haplogroup~Notes~Matching "
    "Bucket~X-Match";
const QString kOneToManyListHeader =
    "PrimaryKit~ PrimaryName~ PrimaryEmail~ MatchedKit~ MatchedName~ MatchedEmail~ LargestSeg~ "
    "TotalCM~ Gen~ LargestXSeg~ TotalXCM~ Overlap~ CreatedDate~ TestCompany";
const QString kSegmentsListHeader =
    "PrimaryKit~ PrimaryName~ Primary Sex~ PrimaryEmail~ MatchedKit~ chr~ B37Start~ B37End~ "
    "segment CM~ SNPs~ MatchedName~ Matched Sex~ MatchedEmail~ createdDate~ Total CM~ "
    "Y-Haplogroup~ MT-Haplogroup~ Test Company";
const QString kSegmentSearchHeader =
    "PrimaryKit~MatchedKit~chr~Start~End~Segment cM~SNPs~MatchedName~Matched Sex~MatchedEmail";

DataTemplate UserTemplate(const QString& columnMap) {
    DataTemplate own;
    own.Description = "My Segments";
    own.DatabaseTable = "DNA Segments";
    own.InputColumns = columnMap;
    own.HasHeaderRow = true;
    return own;
}

TEST(TemplateHeaderTest, CellsLoseTheByteOrderMarkAndTheirBlanks) {
    EXPECT_EQ(TemplateHeader::Cells(kByteOrderMark + QString(" Match Name ~ Chromosome~~X ")),
              QStringList({"Match Name", "Chromosome", "", "X"}));
    EXPECT_EQ(TemplateHeader::Cells(QString("A~") + kByteOrderMark + "B"),
              QStringList({"A", kByteOrderMark + QString("B")}))
        << "only the first cell starts the file";
}

TEST(TemplateHeaderTest, EveryKnownLayoutIsReadByItsOwnTemplate) {
    const struct {
        const QString& description;
        QString header;
    } cases[] = {
        {kOldChromosomeBrowser, kOldChromosomeBrowserHeader},
        {kOldChromosomeBrowser, kOldChromosomeBrowserHeader.toLower()},
        {kChromosomeBrowser, kChromosomeBrowserHeader},
        {kChromosomeBrowser,
         "match name~CHROMOSOME~start location~End Location~centimorgans~"
         "Matching SNPs"},
        {kFamilyFinder, kFamilyFinderHeader},
        {kOneToManyList, kOneToManyListHeader},
        {kSegmentsList, kSegmentsListHeader},
        {kSegmentSearch, kSegmentSearchHeader},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header.toStdString());
        EXPECT_EQ(TemplateHeader::Refusal(BuiltinTemplate(c.description), c.header), "");
    }
}

// Each company file fed to a template that cannot read it, and the template
// that the refusal names for it.
TEST(TemplateHeaderTest, AFileOfAnotherTemplateIsRefusedNamingThatTemplate) {
    const struct {
        const QString& description;
        const QString& header;
        const char* why;
        const QString& named;
        const char* provider;
    } cases[] = {
        {kOldChromosomeBrowser, kChromosomeBrowserHeader,
         "its header has 6 columns, and the column map reads column 7.", kChromosomeBrowser,
         "FTDNA"},
        {kOldFamilyFinder, kFamilyFinderHeader, "it is the file of another template.",
         kFamilyFinder, "FTDNA"},
        {kClientGedMatchMatches, kOneToManyListHeader, "it is the file of another template.",
         kOneToManyList, "GedMatch"},
        {kSegmentSearch, kSegmentsListHeader,
         "column 2 should be \"MatchedKit\", and the file has \"PrimaryName\" there.",
         kSegmentsList, "GedMatch"},
        {kSegmentsList, kSegmentSearchHeader,
         "its header has 10 columns, and the column map reads column 17.", kSegmentSearch,
         "GedMatch Tier 1"},
        {kFamilyFinder, kChromosomeBrowserHeader,
         "its header has 6 columns, and the column map reads column 13.", kChromosomeBrowser,
         "FTDNA"},
        {kChromosomeBrowser, kOldChromosomeBrowserHeader,
         "column 1 should be \"Match Name\", and the file has \"NAME\" there.",
         kOldChromosomeBrowser, "FTDNA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description.toStdString());
        EXPECT_EQ(TemplateHeader::Refusal(BuiltinTemplate(c.description), c.header),
                  "The template \"" + c.description + "\" cannot read this file: " + c.why +
                      " This file is read by the template \"" + c.named + "\" of " + c.provider +
                      ": activate it on the Options page and choose it from the Import Data "
                      "menu, or edit the column map of this template.");
    }
}

TEST(TemplateHeaderTest, AHeaderOfAnUnknownLayoutIsRefusedOnlyWhenItIsTooShort) {
    const QString shortHeader = "Kit~Name~Chr";
    EXPECT_EQ(TemplateHeader::Refusal(UserTemplate("8:1;10:2;12:3;13:4;14:5"), shortHeader),
              "The template \"My Segments\" cannot read this file: its header has 3 columns, and "
              "the column map reads column 5. Choose the template for this file, or edit the "
              "column map of this template.");
    EXPECT_TRUE(TemplateHeader::Refusal(UserTemplate("8:1;10:2;12:3;13:4;14:5"), "Kit")
                    .contains("its header has 1 column, and the column map reads column 5."));
    EXPECT_EQ(TemplateHeader::Refusal(UserTemplate("8:1;10:2;12:3"), shortHeader), "");
    // The user's own template for a known file reads it as the user mapped it.
    EXPECT_EQ(TemplateHeader::Refusal(UserTemplate("8:3;10:1;12:2"), kSegmentSearchHeader), "");
    // A built-in template whose column map the user changed is the user's own.
    DataTemplate edited = BuiltinTemplate(kOldChromosomeBrowser);
    edited.InputColumns = "8:1;10:1;12:2;13:3;14:4;15:5";
    EXPECT_EQ(TemplateHeader::Refusal(edited, "Match~Chr~Begin~Stop~cM~SNPs"), "");
    // A built-in template of an unknown layout reads any file that is no other template's.
    EXPECT_EQ(
        TemplateHeader::Refusal(BuiltinTemplate(kOldFamilyFinder),
                                QString(kFamilyFinderHeader).replace("Shared DNA", "Shared cM")),
        "");
}

}  // namespace

namespace {

// Today's 23andMe and MyHeritage files are read by their own rows alone:
// every other built-in file row refuses each of them, naming the one that reads it.
TEST(TemplateHeaderTest, TodaysTwentyThreeAndMeAndMyHeritageFilesFitOnlyTheirOwnRows) {
    const QString matchList =
        "DNA Match ID~Name~Age~Country~Contact~Managed by~Estimated relationship~Shared DNA "
        "percentage~Relationship range~Shared DNA (cM)~Largest segment (cM)~Shared segments~"
        "Confirmed relationship~Review DNA Match~Has family tree~Tree size~Tree manager~Family "
        "tree link~Smart Matches~Shared ancestral places~Shared ethnicities~Shared surnames~"
        "Notes~Last update";
    const QString segments =
        "Name~Match name~Chromosome~Start Location~End Location~Start RSID~End RSID~"
        "Centimorgans~SNPs";
    const struct {
        QString header;
        const char* reader;
    } files[] = {
        {"Display Name~Surname~Chromosome Number~Chromosome Start Point~Chromosome End Point~"
         "Genetic Distance~# SNPs~Full IBD~Link to Profile Page~Sex~Birth Year~Set "
         "Relationship~Predicted Relationship~Relative Range~Percent DNA Shared~# Segments "
         "Shared~Maternal Side~Paternal Side~Maternal Haplogroup~Paternal Haplogroup~Family "
         "Surnames~Family Locations~Maternal Grandmother Birth Country~Maternal Grandfather "
         "Birth Country~Paternal Grandmother Birth Country~Paternal Grandfather Birth "
         "Country~Notes~Sharing Status~Showing Ancestry Results~Family Tree URL",
         "Aggregate Download"},
        {matchList, "1. MyHeritage Relative List"},
        {matchList + "~Labels~Marked as Favorite", "1. MyHeritage Relative List"},
        {"DNA Match ID~" + segments, "2. MyHeritage DNA Segments"},
        {segments, "3. MyHeritage DNA Segments, Older File"},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.header.toStdString());
        EXPECT_EQ(TemplateHeader::Refusal(BuiltinTemplate(file.reader), file.header), "");
        for (const QString& row : BuiltinTemplates::Rows()) {
            const DataTemplate other = TemplateRows::Parse(row).value();
            if (other.Description == file.reader || !other.HasHeaderRow) continue;
            SCOPED_TRACE(other.Description.toStdString());
            const QString refusal = TemplateHeader::Refusal(other, file.header);
            EXPECT_TRUE(refusal.startsWith("The template \"" + other.Description +
                                           "\" cannot read this file: "))
                << refusal.toStdString();
            EXPECT_TRUE(
                refusal.contains(QString("read by the template \"") + file.reader + "\" of "))
                << refusal.toStdString();
        }
    }
}

}  // namespace
