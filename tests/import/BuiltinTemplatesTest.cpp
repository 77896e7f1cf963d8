/*
 * Checks the table of built-in import templates: which rows stand at which index, what they parse
 * to and which header lines are known for them. Rows and Headers share one index, so a row that
 * moves without its headers breaks the tests. The first test pins the rows after index 24 by
 * position, the second holds each header against its row's column map and the other headers, and
 * the third finds rows by description and pins their header widths.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "db/RowSet.h"
#include "import/BuiltinTemplates.h"
#include "import/ImportFields.h"
#include "import/TemplateRows.h"
#include "records/DataTemplate.h"

namespace {

// The rows for the companies' files of today's layouts follow the 25 rows of
// the older files.
TEST(BuiltinTemplatesTest, TodaysLayoutsFollowTheOlderRows) {
    const struct {
        const char* provider;
        const char* source;
        const char* description;
        const char* table;
        const char* columnMap;
    } rows[] = {
        {"FTDNA", "FTDNA", "3: Create Relative Records via the current Family Finder Matches File",
         "Relatives", "26:1;27:1;37:12;40:11;38:13;42:10;48:7"},
        {"FTDNA", "FTDNA",
         "4: Import Chromosome Browser data via the current Chromosome Browser File",
         "DNA Segments", "8:1;10:1;12:2;13:3;14:4;15:5;16:6"},
        {"GedMatch", "GedMatch", "4: One-To-Many Matches List Download", "Relatives",
         "26:4;27:5;31:6;48:8"},
        {"GedMatch", "GedMatch", "5: One-To-Many Segments List Download", "DNA Segments",
         "8:5;10:11;12:6;13:7;14:8;15:9;16:10;31:13;37:17;40:16;41:12"},
        {"GedMatch Tier 1", "GedMatch", "5: Segment Search Download (Tier 1)", "DNA Segments",
         "8:2;10:8;12:3;13:4;14:5;15:6;16:7;31:10;41:9"},
        {"MyHeritage", "MyHeritage", "3. MyHeritage DNA Segments, Older File", "DNA Segments",
         "8:2;10:2;12:3;13:4;14:5;15:8;16:9"},
    };
    const QStringList& builtins = BuiltinTemplates::Rows();
    // Stops the test before any indexing: with the six rows above, the list must hold 31.
    ASSERT_EQ(builtins.size(), 25 + qsizetype(std::size(rows)));
    // Index 24 is the last of the older rows. The bars make the text match a whole field, not part
    // of a longer description.
    EXPECT_TRUE(builtins.at(24).contains("|2. MyHeritage DNA Segments|"));
    for (qsizetype i = 0; i < qsizetype(std::size(rows)); ++i) {
        // value() throws when the row does not parse, which ends the test at that row.
        const DataTemplate row = TemplateRows::Parse(builtins.at(25 + i)).value();
        SCOPED_TRACE(row.Description.toStdString());
        EXPECT_EQ(row.Provider, rows[i].provider);
        EXPECT_EQ(row.DataSource, rows[i].source);
        EXPECT_EQ(row.Description, rows[i].description);
        EXPECT_EQ(row.InputType, ".csv");
        EXPECT_EQ(row.DatabaseTable, rows[i].table);
        EXPECT_EQ(row.ProfileLocation, "Use Current Profile");
        EXPECT_EQ(row.InputColumns, rows[i].columnMap);
        EXPECT_TRUE(row.HasHeaderRow);
        EXPECT_TRUE(row.Instructions.contains("TSK"));
        EXPECT_FALSE(BuiltinTemplates::Headers(25 + i).isEmpty());
    }
}

// The header of each known layout gives every column its template's map reads,
// and no two templates claim the same file.
TEST(BuiltinTemplatesTest, KnownHeadersCoverTheirColumnMapsAndDiffer) {
    const QStringList& rows = BuiltinTemplates::Rows();
    QVector<QStringList> headers;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const DataTemplate builtin = TemplateRows::Parse(rows.at(i)).value();
        SCOPED_TRACE(builtin.Description.toStdString());
        for (const QStringList& header : BuiltinTemplates::Headers(i)) {
            EXPECT_TRUE(builtin.HasHeaderRow);
            // The map "8:2;10:2;12:3;13:4;14:5;15:8;16:9", for one, reads column 9, so its header
            // needs at least nine cells.
            EXPECT_GE(header.size(), ImportFields::MinimumColumnCount(builtin.InputColumns));
            // The list gathers headers across all rows, so a duplicate is caught between two
            // templates as well as within one.
            EXPECT_FALSE(headers.contains(header));
            headers.append(header);
        }
    }
    // Adding or dropping a known header means changing this total too.
    EXPECT_EQ(headers.size(), 11);
    // An index one past the last row gives an empty list instead of a failure.
    EXPECT_TRUE(BuiltinTemplates::Headers(rows.size()).isEmpty());
}

// Today's 23andMe and MyHeritage files, by the cells their headers have.
TEST(BuiltinTemplatesTest, TodaysTwentyThreeAndMeAndMyHeritageLayouts) {
    const struct {
        const char* description;
        // One width per known header, in the order Headers gives them.
        QVector<qsizetype> columns;
    } layouts[] = {
        {"Aggregate Download", {30}},
        {"1. MyHeritage Relative List", {24, 26}},
        {"2. MyHeritage DNA Segments", {10}},
        {"3. MyHeritage DNA Segments, Older File", {9}},
    };
    const QStringList& rows = BuiltinTemplates::Rows();
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.description);
        const auto at = std::find_if(rows.begin(), rows.end(), [&](const QString& row) {
            return row.contains(QString("|") + layout.description + '|');
        });
        ASSERT_NE(at, rows.end());
        QVector<qsizetype> columns;
        // The distance from the start is the row's index, which Headers takes; the assertion above
        // keeps the end iterator out of this.
        for (const QStringList& header : BuiltinTemplates::Headers(at - rows.begin()))
            columns.append(header.size());
        EXPECT_EQ(columns, layout.columns);
    }
}

}  // namespace
