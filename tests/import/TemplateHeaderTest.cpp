/*
 * Checks how a file's header line decides whether a template may read the file.
 * TemplateHeader::Refusal answers with an empty text for yes, and otherwise with a full message
 * that gives the reason and, for a header of a known layout, names the template that reads it. The
 * tests start with the splitting of the line into cells, go on to chosen pairs of template and
 * header, and end by crossing the built-in rows with the known layouts. Nothing is stored, so no
 * database is opened.
 */
#include <gtest/gtest.h>

#include "BuiltinTemplate.h"
#include "import/ImportFields.h"
#include "import/TemplateHeader.h"

namespace {

// These descriptions serve twice: BuiltinTemplate takes them to find a row, and the refusals are
// expected to quote them word for word.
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
// Text files may begin with this invisible character. Left in place it would become part of the
// first cell, and "Match Name" would no longer equal the expected column name.
const QChar kByteOrderMark(0xFEFF);
const QString kChromosomeBrowserHeader =
    kByteOrderMark +
    QString("Match Name~Chromosome~Start Location~End Location~Centimorgans~Matching SNPs");
const QString kFamilyFinderHeader =
    "Full Name~First Name~Middle Name~Last Name~Match Date~Relationship Range~Shared DNA~Longest "
    "Block~Linked Relationship~Ancestral Surnames~Y-DNA Haplogroup~mtDNA Haplogroup~Notes~Matching "
    "Bucket~X-Match";
// The blanks after the separators belong to the test: names have to match with the blanks around
// them ignored.
const QString kOneToManyListHeader =
    "PrimaryKit~ PrimaryName~ PrimaryEmail~ MatchedKit~ MatchedName~ MatchedEmail~ LargestSeg~ "
    "TotalCM~ Gen~ LargestXSeg~ TotalXCM~ Overlap~ CreatedDate~ TestCompany";
const QString kSegmentsListHeader =
    "PrimaryKit~ PrimaryName~ Primary Sex~ PrimaryEmail~ MatchedKit~ chr~ B37Start~ B37End~ "
    "segment CM~ SNPs~ MatchedName~ Matched Sex~ MatchedEmail~ createdDate~ Total CM~ "
    "Y-Haplogroup~ MT-Haplogroup~ Test Company";
const QString kMyHeritageList = "1. MyHeritage Relative List";
// The MyHeritage match list and its newer form, with Labels and Marked as
// Favorite before Notes.
const QString kMatchListStart =
    "DNA Match ID~Name~Age~Country~Contact DNA Match~DNA managed by~Contact DNA Manager~"
    "Status~Estimated relationship~Total cM shared~Percent DNA shared~Number of shared "
    "segments~Largest segment (cM)~Review DNA Match page~Has family tree~Number of "
    "individuals in the tree~Tree managed by~View tree~Contact tree manager~Number of Smart "
    "Matches~Shared Ancestral Surnames~All ancestral surnames~";
// The trademark sign is outside ASCII, so the literal is decoded explicitly as UTF-8.
const QString kTheory = QString::fromUtf8("Has Theory of Family Relativity\u2122");
const QString kMatchList = kMatchListStart + "Notes~" + kTheory;
// Both forms share their first 22 columns. The older one goes on with Notes in column 23 and the
// theory column in 24, the newer one has them in 25 and 26. The built-in map for this list reads
// no column beyond 22, so one template can serve both.
const QString kNewerMatchList = kMatchListStart + "Labels~Marked as Favorite~Notes~" + kTheory;
const QString kSegmentSearchHeader =
    "PrimaryKit~MatchedKit~chr~Start~End~Segment cM~SNPs~MatchedName~Matched Sex~MatchedEmail";

// A template as a user might make it, with a description that is not one of the built-in ones used
// here. Only the column map varies, written as "key:column" pairs with columns counted from 1.
DataTemplate UserTemplate(const QString& columnMap) {
    DataTemplate own;
    own.Description = "My Segments";
    own.DatabaseTable = "DNA Segments";
    own.InputColumns = columnMap;
    own.HasHeaderRow = true;
    return own;
}

TEST(TemplateHeaderTest, CellsLoseTheByteOrderMarkAndTheirBlanks) {
    // The empty cell between the two separators is kept. Dropping it would move "X" from column 4
    // to column 3, and the column maps would read the wrong data.
    EXPECT_EQ(TemplateHeader::Cells(kByteOrderMark + QString(" Match Name ~ Chromosome~~X ")),
              QStringList({"Match Name", "Chromosome", "", "X"}));
    EXPECT_EQ(TemplateHeader::Cells(QString("A~") + kByteOrderMark + "B"),
              QStringList({"A", kByteOrderMark + QString("B")}))
        << "only the first cell starts the file";
}

TEST(TemplateHeaderTest, EveryKnownLayoutIsReadByItsOwnTemplate) {
    const struct {
        // A reference is enough for the description, which is a constant that outlives the table.
        // The header is held by value because some cases build it on the spot, as toLower does.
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
        // The lower-case and mixed-case headers must pass too, so column names are compared
        // without regard to letter case.
        EXPECT_EQ(TemplateHeader::Refusal(BuiltinTemplate(c.description), c.header), "");
    }
}

// Each company file fed to a template that cannot read it, and the template
// that the refusal names for it.
TEST(TemplateHeaderTest, AFileOfAnotherTemplateIsRefusedNamingThatTemplate) {
    // The reason depends on what is known about the template. A header too short for the column
    // map is reported first, even when a name differs as well: the segment search header has
    // "MatchedKit" where the segments list has "PrimaryName", yet the count of 10 against column
    // 17 is given. If the header is long enough, the first differing column is named. A template
    // without a known layout of its own can only be told that the file belongs to another one.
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
        // The whole message is compared, so a change to its wording in the program has to be made
        // here too.
        EXPECT_EQ(TemplateHeader::Refusal(BuiltinTemplate(c.description), c.header),
                  "The template \"" + c.description + "\" cannot read this file: " + c.why +
                      " This file is read by the template \"" + c.named + "\" of " + c.provider +
                      ": activate it on the Options page and choose it from the Import Data "
                      "menu, or edit the column map of this template.");
    }
}

// Without a known layout on either side there are no names to compare, and only the length counts.
// In the last check, renaming "Shared DNA" makes the header unknown, so no other template claims
// it. It still has 15 columns, as many as the old Family Finder map reads, and is therefore
// accepted.
TEST(TemplateHeaderTest, AHeaderOfAnUnknownLayoutIsRefusedOnlyWhenItIsTooShort) {
    const QString shortHeader = "Kit~Name~Chr";
    // The length needed is the highest column in the map, not the number of its entries. Here that
    // is the 5 of "14:5", against a header of 3 columns.
    EXPECT_EQ(TemplateHeader::Refusal(UserTemplate("8:1;10:2;12:3;13:4;14:5"), shortHeader),
              "The template \"My Segments\" cannot read this file: its header has 3 columns, and "
              "the column map reads column 5. Choose the template for this file, or edit the "
              "column map of this template.");
    // One column takes the singular in the message.
    EXPECT_TRUE(TemplateHeader::Refusal(UserTemplate("8:1;10:2;12:3;13:4;14:5"), "Kit")
                    .contains("its header has 1 column, and the column map reads column 5."));
    // The highest mapped column equals the number of columns in the header, which is just enough.
    EXPECT_EQ(TemplateHeader::Refusal(UserTemplate("8:1;10:2;12:3"), shortHeader), "");
    // The user's own template for a known file reads it as the user mapped it.
    EXPECT_EQ(TemplateHeader::Refusal(UserTemplate("8:3;10:1;12:2"), kSegmentSearchHeader), "");
    // A built-in template whose column map the user changed is the user's own.
    DataTemplate edited = BuiltinTemplate(kOldChromosomeBrowser);
    // This map stops at column 6, where the built-in one goes to 7, so the six-column header below
    // is long enough. Its names match no known layout, which shows that changing the map also
    // lifts the comparison of names.
    edited.InputColumns = "8:1;10:1;12:2;13:3;14:4;15:5";
    EXPECT_EQ(TemplateHeader::Refusal(edited, "Match~Chr~Begin~Stop~cM~SNPs"), "");
    // A built-in template of an unknown layout reads any file that is no other template's.
    EXPECT_EQ(
        TemplateHeader::Refusal(BuiltinTemplate(kOldFamilyFinder),
                                QString(kFamilyFinderHeader).replace("Shared DNA", "Shared cM")),
        "");
}

// A template of a known file reads only a header of one of the file's forms
// (later columns of the file's own aside), and names the first column that
// differs from the form the header follows longest, read or not.
TEST(TemplateHeaderTest, AKnownFileTemplateNamesTheFirstColumnThatDiffers) {
    // List positions count from 0 and the messages from 1, so positions 4 and 5 are columns 5 and
    // 6. Both are changed, but the message is expected to name column 5 alone.
    QStringList renamed = kMatchList.split('~');
    renamed[4] = "Contact";
    renamed[5] = "Managed by";
    QStringList newerWithoutNotes = kNewerMatchList.split('~');
    // Position 24 is Notes, column 25 of the newer form. With it gone, the theory column moves up
    // into its place. This header agrees with the newer form for 24 columns and with the older one
    // for 22, so the message has to speak of the newer form.
    newerWithoutNotes.removeAt(24);
    // The last case keeps 23 columns, which covers the highest mapped column, 22. It is still
    // refused, because a known form must be present to its end and the theory column is missing.
    const struct {
        QString header;
        const char* why;  // empty: read
    } cases[] = {
        {kMatchList, ""},
        {kNewerMatchList.toUpper(), ""},
        {kMatchList + "~A later column", ""},
        {renamed.join('~'),
         "column 5 should be \"Contact DNA Match\", and the file has \"Contact\" there."},
        {newerWithoutNotes.join('~'),
         "column 25 should be \"Notes\", and the file has \"Has Theory of Family "
         "Relativity\u2122\" there."},
        {kMatchList.section('~', 0, 22),
         "column 24 should be \"Has Theory of Family Relativity\u2122\", and the file ends "
         "before it."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header.toStdString());
        const QString refusal = TemplateHeader::Refusal(BuiltinTemplate(kMyHeritageList), c.header);
        // A zero first character means an empty string, the mark for a header that must be
        // accepted.
        if (*c.why == 0) {
            EXPECT_EQ(refusal, "");
            continue;
        }
        // The spoiled headers fit no known layout, so no other template is named and the message
        // ends with general advice.
        EXPECT_EQ(refusal, "The template \"" + kMyHeritageList +
                               "\" cannot read this file: " + QString::fromUtf8(c.why) +
                               " Choose the template for this file, or edit the column map of "
                               "this template.");
    }
}

}  // namespace

namespace {

// Today's 23andMe and MyHeritage files are read by their own rows alone:
// every other built-in file row refuses each of them, naming the one that reads it.
TEST(TemplateHeaderTest, TodaysTwentyThreeAndMeAndMyHeritageFilesFitOnlyTheirOwnRows) {
    // The older segments file has these 9 columns, and the current one puts "DNA Match ID" in
    // front, which moves each of them by one. Reading one file with the other's map would take
    // every value from a neighbouring column.
    const QString segments =
        "Name~Match name~Chromosome~Start Location~End Location~Start RSID~End RSID~"
        "Centimorgans~SNPs";
    const struct {
        QString header;
        QString reader;
    } files[] = {
        {"Display Name~Surname~Chromosome Number~Chromosome Start Point~Chromosome End Point~"
         "Genetic Distance~# SNPs~Full IBD~Link to Profile Page~Sex~Birth Year~Set "
         "Relationship~Predicted Relationship~Relative Range~Percent DNA Shared~# Segments "
         "Shared~Maternal Side~Paternal Side~Maternal Haplogroup~Paternal Haplogroup~Family "
         "Surnames~Family Locations~Maternal Grandmother Birth Country~Maternal Grandfather "
         "Birth Country~Paternal Grandmother Birth Country~Paternal Grandfather Birth "
         "Country~Notes~Sharing Status~Showing Ancestry Results~Family Tree URL",
         "Aggregate Download"},
        {kMatchList, kMyHeritageList},
        {kNewerMatchList, kMyHeritageList},
        {"DNA Match ID~" + segments, "2. MyHeritage DNA Segments"},
        {segments, "3. MyHeritage DNA Segments, Older File"},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.header.toStdString());
        EXPECT_EQ(TemplateHeader::Refusal(BuiltinTemplate(file.reader), file.header), "");
        for (const QString& row : BuiltinTemplates::Rows()) {
            // A row that does not parse makes value() throw, which fails the test instead of
            // passing over the row.
            const DataTemplate other = TemplateRows::Parse(row).value();
            // The reader itself was checked above. Telling rows apart by description relies on no
            // two built-in rows sharing one.
            if (other.Description == file.reader || !other.HasHeaderRow) continue;
            SCOPED_TRACE(other.Description.toStdString());
            const QString refusal = TemplateHeader::Refusal(other, file.header);
            EXPECT_TRUE(refusal.startsWith("The template \"" + other.Description +
                                           "\" cannot read this file: "))
                << refusal.toStdString();
            // The text stops after "of", so the provider's name is left open here.
            EXPECT_TRUE(refusal.contains("read by the template \"" + file.reader + "\" of "))
                << refusal.toStdString();
        }
    }
}

}  // namespace

namespace {

// Every known layout of a company's file, as the file's header line, with the
// row that reads it; then the same header followed by the empty column of a
// trailing comma and by a column of the file's own.
TEST(TemplateHeaderTest, EveryKnownLayoutIsReadByItsOwnRowAloneExtraColumnsOrNot) {
    struct Layout {
        QString reader;
        QString header;
    };
    QVector<Layout> layouts;
    const QStringList& rows = BuiltinTemplates::Rows();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString reader = TemplateRows::Parse(rows.at(i)).value().Description;
        // Headers takes the same index as Rows, so the two lists must stay in step. A row may have
        // several header forms, and one with none adds nothing here.
        for (const QStringList& header : BuiltinTemplates::Headers(i)) {
            const QString line = header.join('~');
            layouts.append({reader, line});
            // A separator at the end makes one more, empty cell: "A~B~" has three.
            layouts.append({reader, line + '~'});
            layouts.append({reader, line + "~Added Later"});
        }
    }
    // At least ten headers, three lines for each. Without this check an empty list of layouts
    // would let the loops below pass without testing anything.
    ASSERT_GE(layouts.size(), 3 * 10);
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.header.toStdString());
        for (const QString& row : rows) {
            const DataTemplate builtin = TemplateRows::Parse(row).value();
            if (!builtin.HasHeaderRow) continue;  // a pasted page has no header row
            SCOPED_TRACE(builtin.Description.toStdString());
            const QString refusal = TemplateHeader::Refusal(builtin, layout.header);
            if (builtin.Description == layout.reader) {
                // Extra columns at the end must not cost a file its own template.
                EXPECT_EQ(refusal, "");
                continue;
            }
            EXPECT_TRUE(refusal.startsWith("The template \"" + builtin.Description +
                                           "\" cannot read this file: "))
                << refusal.toStdString();
            EXPECT_TRUE(refusal.contains("read by the template \"" + layout.reader + "\" of "))
                << refusal.toStdString();
        }
    }
}

}  // namespace
