/*
 * Holds the table of import templates that come with the program and the header rows of those
 * files whose layout is known. Rows gives each template as one line of text joined with bars, and
 * Headers gives the header forms that belong to one template. The two functions meet in the
 * position: index i of Headers means the row that Rows gives at i, since both count through the
 * same table. The header table is tied to the templates by the description text alone, so a
 * description changed in one table must be changed in the other.
 */
#include "import/BuiltinTemplates.h"

#include <iterator>

namespace {

// Provider, data source, description, input type, data type, instructions,
// profile location, column map, header-row flag.
const char* const kRows[][9] = {
    {"23andMe", "23andMe", "Aggregate Download", ".csv", "DNA Segments",
     "This template loads your relatives and their DNA segments from one file.~~At 23andMe choose "
     "Family & Friends, then DNA Relatives, and use \"Download Aggregate Data\" at the bottom of "
     "the page.~~When TSK asks for the import file, choose the file "
     "{name}_relatives_download.csv.  A match that shows no segment is kept as a relative "
     "without segments.",
     "Use Current Profile",
     "8:9;10:1;54:2;12:3;13:4;14:5;15:6;16:7;33:22;34:30;37:19;40:20;39:9;41:10;42:21;49:16",
     "True"},
    {"529andYou", "23andMe", "Load FIA Matches with Profile Id as Key", ".csv", "DNA Segments",
     "On the 529andYou tab choose ALL under the matches to show, then shift-click the CSV "
     "download.~~When TSK asks for the import file, choose 529andYou_{date}.csv.",
     "Find Profile in File", "8:8;9:9;10:1;11:2;12:3;13:4;14:5;15:6;16:7", "True"},
    {"DNAGedcom", "23andMe", "1: 23andMe: Load RF file", ".csv", "Relatives",
     "This template imports relative data such as surnames and locations.~~In the DNAGedcom client "
     "choose 23andMe, enter your 23andMe e-mail address and password, choose the profile and run "
     "Gather Matches.~~When TSK asks for the import file, choose {name}_23andMe_RF.csv.",
     "Use Current Profile", "26:28;27:1;32:13;33:15;34:28;39:27;41:2;42:14;49:8", "True"},
    {"DNAGedcom", "23andMe", "2: 23andMe: Load FIA file", ".csv", "DNA Segments",
     "This template imports DNA segment data.  Gather Matches must have been run in the DNAGedcom "
     "client before.~~In the client run Gather ICW Overlapped.~~When TSK asks for the import file, "
     "choose {name}_Overlap_23andMe_FIA.csv.",
     "Find Profile in File", "8:8;9:9;10:1;11:2;12:3;13:4;14:5;15:6;16:7", "True"},
    {"DNAGedcom", "FTDNA", "1: FTDNA Family Finder Matches File", ".csv", "Relatives",
     "The DNAGedcom client runs once for each kit.~~In the client choose FTDNA, enter the kit "
     "number and password, set the minimum cM and run Match/ICW.~~When TSK asks for the import "
     "file, choose {kit}_Family_Finder_Matches.csv in the DNAGedcom folder.",
     "Use Current Profile", "26:12;27:14;31:8;37:11;40:10;42:9", "True"},
    {"DNAGedcom", "FTDNA", "2: FTDNA Chromosome Browser File", ".csv", "DNA Segments",
     "This is one of the three files that the DNAGedcom client produces for a kit.~~When TSK asks "
     "for the import file, choose {kit}_ChromosomeBrowser.csv in the DNAGedcom folder.",
     "Use Current Profile", "8:8;10:2;12:3;13:4;14:5;15:6;16:7", "True"},
    {"DNAGedcom", "FTDNA", "3: FTDNA ICW File", ".csv", "ICWs",
     "This is one of the three files that the DNAGedcom client produces for a kit.  Load the "
     "Family Finder matches file first to avoid \"Relative Not Found\" errors.~~When TSK asks for "
     "the import file, choose {kit}_ICW.csv in the DNAGedcom folder.",
     "Not Applicable", "18:6;19:7", "True"},
    {"DNAGedcom", "FTDNA", "4. Family Finder Trees", ".csv", "Ahnentafel",
     "In the DNAGedcom client gather from FTDNA with Gather Trees ticked.~~When TSK asks for the "
     "import file, choose {kit}.Family_Finder_Trees.csv.~~The load may take a very long time; "
     "switching on the in-memory journaling option is suggested.",
     "Not Applicable", "1:2;2:11;51:6;52:5;4:7;6:9;5:8;7:10", "True"},
    {"DNAGedcom", "GedMatch", "1. GedMatch Matches (Relative Data)", ".csv", "Relatives",
     "In the DNAGedcom client log in, gather from GedMatch Genesis with your GedMatch login and "
     "kit number, and run Gather Matches/ICW.~~Then load {kit}_GEDmatch_Matches.csv.",
     "Use Current Profile", "26:12;27:14;31:8;37:11;40:10;38:13", "True"},
    {"DNAGedcom", "GedMatch", "2. GedMatch Chromosome Browser Data", ".csv", "DNA Segments",
     "In the DNAGedcom client log in, gather from GedMatch Genesis with your GedMatch login and "
     "kit number, and run Gather Matches/ICW.~~Then load {kit}_ChromosomeBrowser.csv.",
     "Use Current Profile", "8:8;10:2;12:3;13:4;14:5;15:6;16:7", "True"},
    {"FTDNA", "FTDNA", "1: Create Relative Records via the Family Finder Matches File", ".csv",
     "Relatives",
     "This template creates or updates relatives from the FTDNA Family Finder matches file.~~At "
     "FTDNA open Family Finder, then Matches, and use the CSV button at the bottom of the "
     "page.~~When TSK asks for the import file, choose {kit}_Family_Finder_Matches.csv.",
     "Use Current Profile", "26:1;27:1;31:11;37:14;40:13;38:15;42:12;48:8", "True"},
    {"FTDNA", "FTDNA", "2: Import Chromosome Browser data via the Chromosome Browser File", ".csv",
     "DNA Segments",
     "This template loads DNA segments from the FTDNA chromosome browser file.~~At FTDNA open "
     "Family Finder, then Chromosome Browser, and download all matches as CSV.~~When TSK asks for "
     "the import file, choose {kit}_ChromosomeBrowser.csv.",
     "Use Current Profile", "8:2;10:2;12:3;13:4;14:5;15:6;16:7", "True"},
    {"Zovararu Vevir", "MyHeritage", "MyHeritage ICWs", ".csv", "ICWs",
     "Load the MyHeritage files that you received by e-mail first.  MyHeritage must be switched on "
     "in the Zovararu Vevir options.~~On the MyHeritage match page click the Zovararu Vevir icon, "
     "wait for the download to finish and save the ICWs.",
     "Not Applicable", "18:1;19:3", "True"},
    {"Zovararu Vevir", "MyHeritage", "MyHeritage Triangulations", ".csv", "Triangulations",
     "Load the MyHeritage files that you received by e-mail first.  MyHeritage must be switched on "
     "in the Zovararu Vevir options.~~On a relative's match review page click the Zovararu Vevir "
     "icon and save the triangulations; the extension collects them page by page into your "
     "downloads folder.~~Import the file MyHeritage Triangulations between {profile} and "
     "{relative}.",
     "Find Profile in File", "20:1;21:2;22:3;23:10;24:11;25:6", "True"},
    {"GedMatch", "GedMatch", "1: One-To-Many DNA Comparison Results", "Paste", "Relatives",
     "This template creates or updates relatives from the kits on the GedMatch one-to-many "
     "comparison page.  TSK removes the commas from the pasted data.~~The kit numbers of the "
     "profile persons must be entered on the Profiles page.~~At GedMatch run the one-to-many "
     "comparison for a kit, select the whole page and copy it.",
     "Use Current Profile", "26:1;27:3;31:4;48:6", "False"},
    {"GedMatch", "GedMatch", "2: Autosomal 1-to-1 Comparison", "Paste", "DNA Segments",
     "TSK takes the kit numbers from the pasted page and removes the commas.  The kit numbers of "
     "the profile persons must be entered on the Profiles page.  Do not change this template.~~At "
     "GedMatch run the one-to-one autosomal (or X-DNA) comparison with the profile person's kit as "
     "kit 1 and the other kit as kit 2, position only, then select the whole page and copy it.",
     "Find Profile in File", "8:1;9:3;10:2;11:4;12:5;13:6;14:7;15:8;16:9", "False"},
    {"GedMatch", "GedMatch", "3: People Who Match Both Kits (ICW)", ".csv", "ICWs",
     "This template needs the Zovararu Vevir browser extension.  It adds ICWs between relatives "
     "that are already in the database and skips the relatives that are not found.~~At GedMatch "
     "run the comparison of the people who match both of two kits and save the ICWs.~~Import the "
     "file GedMatch ICW {name1} and {name2}.csv.",
     "Not Applicable", "18:2;19:3", "True"},
    {"GedMatch Tier 1", "GedMatch", "1: Segment Search (Tier 1)", "Paste", "DNA Segments",
     "This template creates or updates segment data from the GedMatch Tier 1 segment search.  TSK "
     "removes the commas, and the kit numbers of the profile persons must be entered on the "
     "Profiles page.~~Run the segment search for a kit without the graphic bar, then select the "
     "whole page and copy it.",
     "Use Current Profile", "8:1;10:8;12:3;13:4;14:5;15:6;16:7;31:10;41:9", "False"},
    {"GedMatch Tier 1", "GedMatch", "2: Triangulation (Tier 1)", "Paste", "Triangulations",
     "TSK removes the commas, and the kit numbers of the profile persons must be entered on the "
     "Profiles page.~~Run the Tier 1 triangulation for a kit, sorted by chromosome and segment "
     "start, then select the whole page and copy it.",
     "Not Applicable", "20:2;21:5;22:1;23:8;24:9;25:10", "False"},
    {"GedMatch Tier 1", "GedMatch", "3: Autosomal One-to-One Comparison (Optional)", "Paste",
     "DNA Segments",
     "TSK takes the kit numbers from the pasted page and removes the commas.  The kit numbers of "
     "the profile persons must be entered on the Profiles page.  Do not change this template.~~At "
     "GedMatch run the one-to-one autosomal (or X-DNA) comparison with the profile person's kit as "
     "kit 1 and the other kit as kit 2, position only, then select the whole page and copy it.",
     "Find Profile in File", "8:1;9:3;10:2;11:4;12:5;13:6;14:7;15:8;16:9", "False"},
    {"GedMatch Tier 1", "GedMatch", "4: One-To-Many DNA Comparison Result (Optional)", "Paste",
     "Relatives",
     "This template creates or updates relatives from the kits on the GedMatch one-to-many "
     "comparison page.  TSK removes the commas from the pasted data.~~The kit numbers of the "
     "profile persons must be entered on the Profiles page.~~At GedMatch run the one-to-many "
     "comparison for a kit, select the whole page and copy it.",
     "Use Current Profile", "26:1;27:4;31:5;48:7", "False"},
    {"DNAGedcom", "MyHeritage", "3. MyHeritage ICW Data", ".csv", "ICWs",
     "Run the DNAGedcom client on the MyHeritage exports that you received by e-mail, with Gather "
     "ICW and Gather Triangulation ticked, then run Gather Matches.~~Import the file {name}_ICW.",
     "Not Applicable", "18:6;19:7", "True"},
    {"DNAGedcom", "MyHeritage", "4. MyHeritage Triangulation Data", ".csv", "Triangulations",
     "Run the DNAGedcom client on the MyHeritage exports that you received by e-mail, with Gather "
     "ICW and Gather Triangulation ticked, then run Gather Matches.  One run serves both the ICWs "
     "and the triangulations.~~Import the file {name}_Triang.",
     "Not Applicable", "20:2;21:3;22:4;23:10;24:11;25:7", "True"},
    {"MyHeritage", "MyHeritage", "1. MyHeritage Relative List", ".csv", "Relatives",
     "At MyHeritage open DNA Matches for the profile person and export the entire DNA match "
     "list.~~The list arrives by e-mail.  Unzip it to a place that you will find again, then "
     "import it.",
     "Use Current Profile", "26:1;27:2;28:6;34:18;39:14;42:22;48:10;49:12", "True"},
    {"MyHeritage", "MyHeritage", "2. MyHeritage DNA Segments", ".csv", "DNA Segments",
     "At MyHeritage open DNA Matches for the profile person and export the shared DNA segment "
     "information for all DNA matches.~~The file arrives by e-mail.  Unzip it to a place that you "
     "will find again.~~Before the import enter the profile person's MyHeritage key on the "
     "Profiles page: the first 38 characters of a DNA Match ID in the first column of the file, "
     "\"D-\" and the tester's id up to the second \"-D-\".  A file that names no profile's key "
     "is refused.",
     "Find Profile in File", "8:1;9:1;10:2;11:3;12:4;13:5;14:6;15:9;16:10", "True"},
    {"FTDNA", "FTDNA", "3: Create Relative Records via the current Family Finder Matches File",
     ".csv", "Relatives",
     "This template creates or updates relatives from the FTDNA Family Finder matches file in its "
     "current layout, which has a Shared DNA column and no e-mail column.~~At FTDNA open Family "
     "Finder, then Matches, and download the match list as CSV.~~When TSK asks for the import "
     "file, choose the downloaded matches file.",
     "Use Current Profile", "26:1;27:1;37:12;40:11;38:13;42:10;48:7", "True"},
    {"FTDNA", "FTDNA", "4: Import Chromosome Browser data via the current Chromosome Browser File",
     ".csv", "DNA Segments",
     "This template loads DNA segments from the FTDNA chromosome browser file in its current "
     "layout, which names only the match: the segments are loaded into the current "
     "profile.~~At FTDNA open Family Finder, then Chromosome Browser, and download all matches as "
     "CSV.~~When TSK asks for the import file, choose the downloaded chromosome browser file.",
     "Use Current Profile", "8:1;10:1;12:2;13:3;14:4;15:5;16:6", "True"},
    {"GedMatch", "GedMatch", "4: One-To-Many Matches List Download", ".csv", "Relatives",
     "This template creates or updates relatives from the match list that the GedMatch "
     "one-to-many comparison downloads as a file.  The matched kit becomes the relative's "
     "key.~~At GedMatch run the one-to-many comparison for the profile person's kit and download "
     "the match list.~~When TSK asks for the import file, choose the downloaded list.",
     "Use Current Profile", "26:4;27:5;31:6;48:8", "True"},
    {"GedMatch", "GedMatch", "5: One-To-Many Segments List Download", ".csv", "DNA Segments",
     "This template loads DNA segments from the segments list that the GedMatch one-to-many "
     "comparison downloads as a file.  The matched kit becomes the relative's key.~~At GedMatch "
     "run the one-to-many comparison for the profile person's kit and download the segments "
     "list.~~When TSK asks for the import file, choose the downloaded segments list.",
     "Use Current Profile", "8:5;10:11;12:6;13:7;14:8;15:9;16:10;31:13;37:17;40:16;41:12", "True"},
    {"GedMatch Tier 1", "GedMatch", "5: Segment Search Download (Tier 1)", ".csv", "DNA Segments",
     "This template creates or updates segment data from the file that the GedMatch Tier 1 "
     "segment search downloads.  The matched kit becomes the relative's key.~~Run the segment "
     "search for the profile person's kit and download the result.~~When TSK asks for the "
     "import file, choose the downloaded file.",
     "Use Current Profile", "8:2;10:8;12:3;13:4;14:5;15:6;16:7;31:10;41:9", "True"},
    {"MyHeritage", "MyHeritage", "3. MyHeritage DNA Segments, Older File", ".csv", "DNA Segments",
     "This template loads the shared DNA segment file of MyHeritage in its older layout, which "
     "has no DNA Match ID column: TSK loads the segments into the current profile and knows each "
     "relative by the match's name.~~Unzip the file that MyHeritage sent by e-mail, then "
     "import it.",
     "Use Current Profile", "8:2;10:2;12:3;13:4;14:5;15:8;16:9", "True"},
};

// The header rows of the files whose layout is known, by the description of
// the built-in row that reads them, one entry per form of a file; cells are
// compared trimmed.
struct KnownHeader {
    // Must equal the third text of a row in kRows byte for byte, letter case and punctuation
    // included: "1. MyHeritage Relative List" with a colon for the dot would match nothing, and
    // that row would quietly have no known header. As the provider is not compared, a description
    // used here has to be unique among all rows, or the header would be given for each row that
    // bears it.
    const char* description;
    // The cells in the file's order, parted by commas, so no cell may hold a comma itself. The
    // column maps in kRows count these cells from 1: the map 26:4;27:5;31:6;48:8 of "4:
    // One-To-Many Matches List Download" points at MatchedKit, MatchedName, MatchedEmail and
    // TotalCM. A cell left out or added in the middle would therefore describe a file that the
    // row's map does not fit. Letter case is kept as written here, as in the capitals of
    // NAME,MATCHNAME.
    const char* cells;
};

// Two forms can share a description only while one column map fits both. The two MyHeritage
// relative lists do: the map's highest column is 22, and Labels and Marked as Favorite come in
// after it, which makes 26 cells of 24 and moves only Notes and the last column. Where columns in
// use move, the form needs a row of its own: the older segment file lacks DNA Match ID, so
// Chromosome is column 3 instead of 4 and SNPs 9 instead of 10, and its row has a map to suit.
const KnownHeader kHeaders[] = {
    {"Aggregate Download",
     "Display Name,Surname,Chromosome Number,Chromosome Start Point,Chromosome End Point,"
     "Genetic Distance,# SNPs,Full IBD,Link to Profile Page,Sex,Birth Year,Set Relationship,"
     "Predicted Relationship,Relative Range,Percent DNA Shared,# Segments Shared,Maternal Side,"
     "Paternal Side,Maternal Haplogroup,Paternal Haplogroup,Family Surnames,Family Locations,"
     "Maternal Grandmother Birth Country,Maternal Grandfather Birth Country,"
     "Paternal Grandmother Birth Country,Paternal Grandfather Birth Country,Notes,"
     "Sharing Status,Showing Ancestry Results,Family Tree URL"},
    {"1. MyHeritage Relative List",
     "DNA Match ID,Name,Age,Country,Contact DNA Match,DNA managed by,Contact DNA Manager,Status,"
     "Estimated relationship,Total cM shared,Percent DNA shared,Number of shared segments,"
     "Largest segment (cM),Review DNA Match page,Has family tree,Number of individuals in the "
     "tree,Tree managed by,View tree,Contact tree manager,Number of Smart Matches,Shared "
     "Ancestral Surnames,All ancestral surnames,Notes,Has Theory of Family Relativity\u2122"},
    // The newer form, with Labels and Marked as Favorite before Notes.
    {"1. MyHeritage Relative List",
     "DNA Match ID,Name,Age,Country,Contact DNA Match,DNA managed by,Contact DNA Manager,Status,"
     "Estimated relationship,Total cM shared,Percent DNA shared,Number of shared segments,"
     "Largest segment (cM),Review DNA Match page,Has family tree,Number of individuals in the "
     "tree,Tree managed by,View tree,Contact tree manager,Number of Smart Matches,Shared "
     "Ancestral Surnames,All ancestral surnames,Labels,Marked as Favorite,Notes,Has Theory of "
     "Family Relativity\u2122"},
    {"2. MyHeritage DNA Segments",
     "DNA Match ID,Name,Match name,Chromosome,Start Location,End Location,Start RSID,End RSID,"
     "Centimorgans,SNPs"},
    {"3. MyHeritage DNA Segments, Older File",
     "Name,Match name,Chromosome,Start Location,End Location,Start RSID,End RSID,Centimorgans,"
     "SNPs"},
    {"2: Import Chromosome Browser data via the Chromosome Browser File",
     "NAME,MATCHNAME,CHROMOSOME,START LOCATION,END LOCATION,CENTIMORGANS,MATCHING SNPS"},
    {"3: Create Relative Records via the current Family Finder Matches File",
     "Full Name,First Name,Middle Name,Last Name,Match Date,Relationship Range,Shared DNA,"
     "Longest Block,Linked Relationship,Ancestral Surnames,Y-DNA Haplogroup,mtDNA Haplogroup,"
     "Notes,Matching Bucket,X-Match"},
    {"4: Import Chromosome Browser data via the current Chromosome Browser File",
     "Match Name,Chromosome,Start Location,End Location,Centimorgans,Matching SNPs"},
    {"4: One-To-Many Matches List Download",
     "PrimaryKit, PrimaryName, PrimaryEmail, MatchedKit, MatchedName, MatchedEmail, LargestSeg, "
     "TotalCM, Gen, LargestXSeg, TotalXCM, Overlap, CreatedDate, TestCompany"},
    {"5: One-To-Many Segments List Download",
     "PrimaryKit, PrimaryName, Primary Sex, PrimaryEmail, MatchedKit, chr, B37Start, B37End, "
     "segment CM, SNPs, MatchedName, Matched Sex, MatchedEmail, createdDate, Total CM, "
     "Y-Haplogroup, MT-Haplogroup, Test Company"},
    {"5: Segment Search Download (Tier 1)",
     "PrimaryKit,MatchedKit,chr,Start,End,Segment cM,SNPs,MatchedName,Matched Sex,MatchedEmail"},
};

}  // namespace

namespace BuiltinTemplates {

// Gives the templates in table order, each as its nine fields joined with "|". The first one
// starts "23andMe|23andMe|Aggregate Download|.csv|DNA Segments|" and ends with its column map and
// "|True". A row's place in this list is the index that Headers expects, so a caller that sorts or
// filters the list has to keep the original position along with the row. Moving a row within kRows
// changes the index of the rows it passes.
const QStringList& Rows() {
    // Built on the first call and kept until the program ends, so later calls cost nothing and the
    // reference handed out stays valid. The language lets one thread run the initialization while
    // others that arrive meanwhile wait for it, so no lock is needed here. The list is const
    // because all callers share this one copy.
    static const QStringList rows = [] {
        QStringList joined;
        // The reference matters: each element is an array of nine pointers, and taken by value it
        // would decay to a plain pointer, which the inner loop could not walk.
        for (const auto& fields : kRows) {
            QStringList row;
            // The texts are read as UTF-8, so anything beyond ASCII that is put into kRows must be
            // stored in that encoding. A row written with fewer than nine texts still compiles,
            // its last pointers being null; fromUtf8 makes a null text of each, so the row keeps
            // nine fields, the last ones empty.
            for (const char* field : fields) row.append(QString::fromUtf8(field));
            // The bar is not escaped, so no field in kRows may contain one: a single bar inside
            // the instructions would make ten parts of nine and push the profile location, column
            // map and header-row flag one place along. Commas, semicolons, colons and "~" can
            // stand in a field, as the instructions and column maps show.
            joined.append(row.join('|'));
        }
        return joined;
    }();
    return rows;
}

// Gives the known header forms of the row at this index, each as a list of trimmed cells. Index 0
// gives one list of 30 cells, index 23 (the MyHeritage relative list) gives two, of 24 and 26
// cells, and index 1 gives none because no entry of kHeaders bears its description. An empty
// result therefore means that no layout is recorded for the row, not that the file has no header
// row; the row's own last field tells that. The lists are built anew on each call.
QVector<QStringList> Headers(qsizetype index) {
    QVector<QStringList> headers;
    // Must come before kRows is read below, since an index outside the array would read past its
    // ends. The count is cast to the signed type of the index, so that both sides compare as
    // signed numbers. With the 31 rows of the table, 0 to 30 pass, while -1 and 31 give the same
    // empty result as a row without a known header.
    if (index < 0 || index >= qsizetype(std::size(kRows))) return headers;
    const auto cellsOf = [](const char* text) {
        QStringList cells = QString::fromUtf8(text).split(',');
        // The GedMatch lists are written with a space after each comma, so the split leaves "
        // PrimaryName", which becomes "PrimaryName" here. Spaces within a cell stay, as in
        // "segment CM". The loop needs the non-const reference to change the cells in place.
        for (QString& cell : cells) cell = cell.trimmed();
        return cells;
    };
    // Goes through the whole table instead of stopping at the first match, as a description can
    // have several forms. They come out in table order, so the older MyHeritage relative list
    // stands before the newer one.
    for (const KnownHeader& known : kHeaders) {
        // The 2 is the description's place among the nine fields of a row and must follow if the
        // fields are ever reordered. The texts are compared with qstrcmp because == on two char
        // pointers would compare addresses, and equal literals in the two tables need not share
        // one.
        if (qstrcmp(known.description, kRows[index][2]) == 0) headers.append(cellsOf(known.cells));
    }
    return headers;
}

}  // namespace BuiltinTemplates
