/*
 * Keeps the database layout as constant data and derives SQL from it. The tables and the indexes
 * are two lists, each built at its first use and unchanged for the rest of the run, so pointers
 * and references into them stay good. A table names its indexes, and FindIndex gives the target of
 * each. CreateStatement turns a table's entry into SQL, WatchStatements writes the triggers, and
 * HasColumn lets a writer such as RowSet::SaveRow check a name before it goes into a statement.
 */
#include "db/Schema.h"

#include "db/Database.h"

namespace Schema {
namespace {

// These are built when the program starts, in no set order with the globals of other source files,
// so Tables must not be called while such a global is being built: the types could still be empty.
// SQLite reads a type's text without regard to case, so "Integer", "Text" and "Real" in the lists
// below act as these do.
const QString I = "INTEGER";
const QString T = "TEXT";
const QString R = "REAL";

QVector<Table> BuildTables() {
    // A table may refer to one that comes later, as Ahnentafel does to Relatives: SQLite looks for
    // the parent of a foreign key when rows are written, not when the table is created. The names
    // in an entry's last list must be spelled as in Indexes, case included, since FindIndex
    // compares them exactly.
    return {
        {"WorkingDocuments",
         {{"Id", I}, {"ProfileId", I}, {"Seq", I}, {"AncestorName", T}, {"WorkingDocument", T},
          {"ColumnAlignments", T}},
         {},
         {},
         {}},
        {"Narratives",
         {{"Id", I}, {"GrpName", T}, {"Narrative", T}, {"ColumnAlignments", T}},
         {},
         {{"ColumnAlignments", "TEXT"}},
         {}},
        {"Ahnentafel",
         {{"Id", I}, {"RelativeId", I}, {"Sequence", I}, {"Name", T}, {"Surname", T},
          {"BirthYear", I}, {"BirthPlace", T}, {"DeathYear", I}, {"DeathPlace", T},
          {"isBold", I}, {"GrpName", "Text"}, {"StdSurname", "Text"}},
         {"FOREIGN KEY(RelativeId) REFERENCES Relatives(Id)"},
         {{"isBold", "Integer"}, {"GrpName", "Text"}, {"StdSurname", "Text"}},
         {"AhnentafelRelative", "AhnentafelSequence", "AhnentafelGroup", "AhnentafelSurname"}},
        {"Ancestors",
         {{"Id", I}, {"ProfileId", I}, {"GedcomId", " INTEGER"}, {"FatherId", I},
          {"MotherId", I}, {"Generation", I}, {"Surname", T}, {"Given_Name", T}, {"Sex", T},
          {"Birth_Date", T}, {"Birth_Location", T}, {"SpouseId", I}, {"Marriage_Date", T},
          {"Marriage_Location", T}, {"Death_Date", T}, {"Death_Location", T},
          {"isMaternal", I}, {"isPaternal", I}, {"isXM", I}, {"isXP", I},
          {"Event_Summary", T}, {"Times_Marked", I}, {"SeqNum", I}},
         {},
         {{"SeqNum", "Integer"}},
         {"AncestorIndex"}},
        {"AncestrySegments",
         {{"Id", I}, {"ProfileId", I}, {"Grp", T}, {"Side", T}, {"Chr", I},
          {"Start_Point", R}, {"End_Point", R}},
         {"FOREIGN KEY(ProfileId) REFERENCES Profiles(Id)"},
         {},
         {}},
        {"FalsePositiveSegments",
         {{"Id", I}, {"ProfileId", I}, {"Chr", I}, {"Start_Point", R}, {"End_Point", R}},
         {},
         {{"ProfileId", "Integer"}},
         {}},
        {"GroupNames",
         {{"Id", I}, {"GroupName", T}, {"ColorMe", T}, {"SurnameList", T},
          {"Maternal_MRCA", T}, {"Paternal_MRCA", T}},
         {},
         {{"Maternal_MRCA", "TEXT"}, {"Paternal_MRCA", "TEXT"}},
         {"grpIndex"}},
        {"ImportList",
         {{"Id", I}, {"ProfileId", I}, {"TemplateName", T}, {"Generation", I},
          {"ImportDate", T}, {"Added", I}},
         {"FOREIGN KEY(ProfileId) REFERENCES Profiles(Id)"},
         {{"Added", "Integer"}},
         {}},
        {"MatchKeys",
         {{"Id", I}, {"MatchSource", I}, {"MatchKey", T}, {"RelativeId", I}, {"IsNew", I},
          {"isPrimaryKey", I}, {"MatchName", T}},
         {"FOREIGN KEY(RelativeId) REFERENCES Relatives(Id)"},
         {{"MatchName", "TEXT"}, {"isNew", "Integer"}, {"isPrimaryKey", "Integer"}},
         {"mkIndex", "relmkIndex", "relmsIndex"}},
        {"Matches",
         {{"Id", I}, {"ProfileId", I}, {"RelativeId", I}, {"Profile_Name", ""},
          {"Relative_Name", T}, {"Match_Source", I}, {"Side", T}, {"Grp", T}, {"Chr", I},
          {"Start_Point", R}, {"End_Point", R}, {"cMs", "Real"}, {"SNPs", I}, {"Notes", T},
          {"Maternal_MRCA", T}, {"Paternal_MRCA", T}, {"isHidden", I}, {"Date_Added", T}},
         {"FOREIGN KEY(RelativeId) REFERENCES Relatives(Id)",
          "FOREIGN KEY(ProfileId) REFERENCES Profiles(Id)"},
         {},
         {"pIndex", "rIndex", "overlapIndex", "relOverlapIndex", "assignedIndex",
          "matchGroupIndex"}},
        {"ProfileAhnentafel",
         {{"Id", I}, {"ProfileId", I}, {"Seq", " INTEGER"}, {"Generation", I}, {"Surname", T},
          {"Name", T}, {"Sex", T}, {"Birth_Date", T}, {"Birth_Location", T},
          {"Marriage_Date", T}, {"Marriage_Location", T}, {"Death_Date", T},
          {"Death_Location", T}, {"isMaternal", I}, {"isPaternal", I}, {"isXM", I},
          {"isXP", I}, {"Event_Summary", T}, {"StandardSurname", T}, {"GrpName", T}},
         {},
         {{"GrpName", "TEXT"}, {"StandardSurname", "TEXT"}},
         {"PAIndex", "PASeqIndex"}},
        {"ProfileKeys",
         {{"Id", I}, {"ProfileId", I}, {"ProfileKey", T}, {"SourceName", T}},
         {"FOREIGN KEY(ProfileId) REFERENCES Profiles(Id)"},
         {},
         {}},
        {"Profiles",
         {{"Id", I}, {"Name", T}, {"Profile_Initials", T}, {"MatchKey_23andMe", T},
          {"ProfileId_23andMe", T}, {"MatchKey_FTDNA", T}, {"Kit_FTDNA", T},
          {"MatchKeys_GedMatch", T}, {"GedcomId", I}, {"Comments", T}, {"Ancestry_TestId", T},
          {"Profile_Order", I}, {"RelativeId", I}},
         {},
         {{"RelativeId", "Integer NOT NULL Default -1"}, {"Profile_Order", "INTEGER"},
          {"Ancestry_TestId", "TEXT"}},
         {}},
        {"ProfileSurnames", {{"Id", I}, {"ProfileId", I}, {"Surname", T}}, {}, {}, {}},
        {"Providers", {{"Id", I}, {"ProviderName", T}, {"NoDelete", I}}, {}, {}, {}},
        {"RelativeNotes",
         {{"Id", I}, {"RelativeId", I}, {"DateCreated", T}, {"DateUpdated", T},
          {"Research_Notes", T}},
         {},
         {},
         {"NotesIndex"}},
        {"Relatives",
         {{"Id", I}, {"Relative_Name", T}, {"Sex", T}, {"Maternal_Haplogroup", T},
          {"Paternal_Haplogroup", T}, {"Ethnicity", T}, {"Surname_List", T},
          {"Ancestor_List", T}, {"Family_Locations", T}, {"Contact_Name", T},
          {"Contact_Email", T}, {"Contact_Phone", T}, {"Short_Note", T}, {"Research_Notes", T},
          {"Other_Link_URL", T}, {"Ancestry_URL", T}, {"Profile_23andMe_URL", T},
          {"Family_Tree_URL", T}, {"Status", I}, {"Status_Date", T}, {"Data_Source", I},
          {"Ancestry_Segments", I}, {"Ancestry_cMs", "Real"}, {"Ancestry_Admin", T},
          {"hasAncestryHint", I}, {"Side", T}, {"Ahnentafel_is_Locked", I},
          {"ConvertedLinks", I}, {"FamilyGroup", T}, {"UserDefined", T}},
         {},
         {{"FamilyGroup", "TEXT"}, {"UserDefined", "TEXT"},
          {"Ancestry_Segments", "Integer NOT NULL Default 0"}, {"Ahnentafel_is_Locked", "Integer"},
          {"ConvertedLinks", "Integer"}, {"Side", "TEXT"}, {"Ancestry_cMs", "Real"},
          {"Ancestry_Admin", "TEXT"}, {"hasAncestryHint", "Integer"}},
         {"emailIndex"}},
        {"RelativeLinks",
         {{"Id", I}, {"ProfileId", I}, {"RelativeId", I}, {"Data_Source", I}, {"The_URL", T},
          {"Type_URL", T}},
         {"FOREIGN KEY(RelativeId) REFERENCES Relatives(Id)"},
         {},
         {"LinkIndex"}},
        {"RelativeToProfile",
         {{"Id", I}, {"ProfileId", I}, {"RelativeId", I}, {"DNA_Shared", R}, {"Segments", I},
          {"Relationship", T}, {"Shared_23andMe_Status", I}, {"OpenShare_23andMe_Status", I},
          {"Compare_23andMe_URL", T}, {"Compare_Ancestry_URL", T}, {"Side", T},
          {"MRCA_Note", T}, {"Specific_Note", I}, {"Largest_Segment", R}},
         {"FOREIGN KEY(RelativeId) REFERENCES Relatives(Id)",
          "FOREIGN KEY(ProfileId) REFERENCES Profiles(Id)"},
         {{"Specific_Note", "Integer NOT NULL Default 0"}, {"Side", "TEXT"},
          {"MRCA_Note", "TEXT"}, {"Compare_Ancestry_URL", "TEXT"}, {"Largest_Segment", "REAL"}},
         {"PTR", "RTP"}},
        {"SegmentColors", {{"Id", I}, {"Grp", T}, {"ColorMe", T}}, {}, {}, {}},
        {"Segments",
         {{"Id", I}, {"ProfileId", I}, {"SegmentName", T}, {"Generation", I}, {"Layer", I},
          {"Chr", I}, {"Start_Point", R}, {"End_Point", R}, {"Side", T},
          {"Paternal_Ancestor", T}, {"Maternal_Ancestor", T}, {"isConfirmed", I},
          {"IsStatic", I}, {"IsFalsePositive", I}, {"CrossesCentrometre", I}, {"ColorMe", T},
          {"Description", T}},
         {},
         {},
         {"segGroupIndex"}},
        {"Settings",
         {{"Id", I}, {"AutoBackup", I}, {"BackupLocation", T}, {"DisplayOptions", T},
          {"FormLetter", T}, {"ImportOptions", T}, {"MatchPageOptions", T}, {"Privatize", I},
          {"RelativePageOptions", T}, {"Version", I}, {"Miscellaneous", T},
          {"ReplyLetter", T}, {"WarnInMemory", I}, {"SignatureText", T}},
         {},
         {{"WarnInMemory", "Integer"}, {"ReplyLetter", "TEXT"}, {"SignatureText", "TEXT"}},
         {}},
        {"Sources",
         {{"Id", I}, {"SourceCode", I}, {"SourceName", T}, {"ShortName", T}, {"ColorMe", T},
          {"InputType", T}, {"DataType", T}, {"ProfileLocation", T}, {"NoDelete", I},
          {"IncludeRelativeData", I}, {"DivideBasePairs", I}},
         {},
         {},
         {}},
        {"Surnames", {{"Id", I}, {"Surname", T}, {"Alternate_List", T}}, {}, {}, {}},
        {"Templates",
         {{"Id", I}, {"Provider", T}, {"DataSource", T}, {"Description", T},
          {"DatabaseTable", T}, {"InputColumns", T}, {"Instructions", T}, {"InputType", T},
          {"ProfileLocation", T}, {"HasHeaderRow", I}},
         {},
         {{"InputType", "TEXT"}, {"ProfileLocation", "TEXT"}, {"HasHeaderRow", "Integer"}},
         {}},
        {"Triangulations",
         {{"Id", I}, {"RelativeId1", I}, {"RelativeId2", I}, {"MatchSource", I}, {"Chr", I},
          {"Start_Point", R}, {"End_Point", R}, {"cMs", "Real"}},
         {},
         {{"cMs", "Real"}},
         {"r1Index", "r2Index", "pairIndex"}},
    };
}

}  // namespace

const QVector<Table>& Tables() {
    static const QVector<Table> tables = BuildTables();
    return tables;
}

// An index may stand on a column that an older file lacks, as AhnentafelGroup does on GrpName and
// AhnentafelSurname on StdSurname, so missing columns have to be added before the indexes are
// created.
const QVector<Index>& Indexes() {
    // The order of the columns decides which searches an index serves, as SQLite seeks on the
    // leading ones. mkIndex begins with MatchKey, so a search by MatchSource alone needs
    // relmsIndex; PTR and RTP hold the same two columns in both orders, so that a pair is found
    // from either side. In overlapIndex, ProfileId and Chr are matched exactly and Start_Point
    // bounds the range, while End_Point can be tested in the index without reading the row.
    static const QVector<Index> indexes = {
        {"AhnentafelRelative", "Ahnentafel (RelativeId)"},
        // A tree's person by number, for the writer and the removals by number ranges.
        {"AhnentafelSequence", "Ahnentafel (RelativeId, Sequence)"},
        {"AhnentafelGroup", "Ahnentafel (GrpName)"},
        {"AhnentafelSurname", "Ahnentafel (StdSurname)"},
        {"AncestorIndex", "Ancestors (ProfileId)"},
        {"grpIndex", "GroupNames (GroupName)"},
        {"mkIndex", "MatchKeys (MatchKey, MatchSource)"},
        {"relmkIndex", "MatchKeys (RelativeId, MatchSource)"},
        {"relmsIndex", "MatchKeys (MatchSource)"},
        {"pIndex", "Matches (ProfileId)"},
        {"rIndex", "Matches (RelativeId)"},
        {"overlapIndex", "Matches (ProfileId, Chr, Start_Point, End_Point)"},
        {"relOverlapIndex", "Matches (RelativeId, ProfileId, Chr, Start_Point, End_Point)"},
        // The segments with an MRCA name, which the segment map reads.
        {"assignedIndex",
         "Matches (ProfileId, Chr, Start_Point) WHERE (Maternal_MRCA > '' OR Paternal_MRCA > '')"},
        // The segments of a group, for the group choices of the lists; a query names the
        // index's condition (Grp > '') so that the engine may use it.
        {"matchGroupIndex", "Matches (Grp, ProfileId) WHERE Grp > ''"},
        {"PAIndex", "ProfileAhnentafel (ProfileId)"},
        // A profile's person by number, for the pedigree chart's rootings.
        {"PASeqIndex", "ProfileAhnentafel (ProfileId, Seq)"},
        {"NotesIndex", "RelativeNotes (RelativeId, DateCreated)"},
        {"emailIndex", "Relatives (Contact_Email)"},
        {"LinkIndex", "RelativeLinks (RelativeId, ProfileId)"},
        {"PTR", "RelativeToProfile (ProfileId, RelativeId)"},
        {"RTP", "RelativeToProfile (RelativeId, ProfileId)"},
        // A group's stored map segments that a new one overlaps, for the map segment store; by
        // end, so that segments stored in order of their start find no earlier one to step over.
        {"segGroupIndex", "Segments (SegmentName, ProfileId, Chr, End_Point, Start_Point)"},
        {"r1Index", "Triangulations (RelativeId1)"},
        {"r2Index", "Triangulations (RelativeId2)"},
        // The rows of one pair on one chromosome, in either order, for the writer.
        {"pairIndex", "Triangulations (RelativeId1, RelativeId2, Chr)"},
    };
    return indexes;
}

// Null for an unknown name, which the caller has to test. The compare ignores case, as SQLite does
// with names: "matches" finds the entry Matches.
const Table* FindTable(const QString& name) {
    for (const Table& table : Tables()) {
        if (table.name.compare(name, Qt::CaseInsensitive) == 0) return &table;
    }
    return nullptr;
}

const Index* FindIndex(const QString& name) {
    for (const Index& index : Indexes()) {
        if (index.name == name) return &index;
    }
    return nullptr;
}

// Answers from the lists above, not from the open file: a column that an older file still lacks
// counts as present. An unknown table gives false just as an unknown column does.
bool HasColumn(const QString& table, const QString& column) {
    const Table* found = FindTable(table);
    if (!found) return false;
    for (const Column& c : found->columns) {
        // The case of a name varies even within the lists: MatchKeys has IsNew among its columns
        // and isNew among the added ones, and either spelling is found here.
        if (c.name.compare(column, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

// The parts are joined from one list, so commas fall only between them. ProfileSurnames becomes
// "create table if not exists ProfileSurnames (Id INTEGER, ProfileId INTEGER, Surname TEXT,
// PRIMARY KEY (Id));".
QString CreateStatement(const Table& table) {
    QStringList parts;
    for (const Column& column : table.columns) {
        parts.append(column.type.isEmpty() ? column.name : column.name + ' ' + column.type);
    }
    parts += table.foreignKeys;
    // With the type INTEGER, spelled in full, this makes Id another name of the rowid: an insert
    // that leaves Id out is given one, and a lookup by Id needs no separate index. A type such as
    // INT would lose that.
    parts.append("PRIMARY KEY (Id)");
    // A table that exists under this name is left as it is, whatever columns it has, so running
    // the statement again does no harm but brings no new column to an older file.
    return "create table if not exists " + table.name + " (" + parts.join(", ") + ");";
}

const QStringList& WatchedTables() {
    static const QStringList tables{"ProfileAhnentafel"};
    return tables;
}

// A temporary trigger belongs to the connection and is not written to the file, so each new
// connection has to run these statements itself. The function they call must be registered on that
// connection before a write to a watched table is prepared, or the write fails. SQLite fires a
// trigger once for each row: an update of 50 rows calls the function 50 times.
QStringList WatchStatements() {
    QStringList statements;
    for (const QString& table : WatchedTables()) {
        // For INSERT the trigger is named WatchProfileAhnentafelINSERT and runs after an insert on
        // main.ProfileAhnentafel. The prefix main keeps it on the file's table even if a temporary
        // table has the same name, since SQLite looks among the temporary ones first.
        for (const char* write : {"INSERT", "UPDATE", "DELETE"})
            statements.append(QString("CREATE TEMP TRIGGER IF NOT EXISTS Watch%1%2 AFTER %2 ON "
                                      "main.%1 BEGIN SELECT %3(); END")
                                  .arg(table, write, Database::kWatchedWriteFunction));
    }
    return statements;
}

}  // namespace Schema
