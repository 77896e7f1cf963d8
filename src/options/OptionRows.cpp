/*
 * Drives the options list from one table, in which an entry joins a row's id, label and kind to a
 * pointer to the UserOptions member that holds its value. The functions look the entry up by id
 * and read or write App::Options through that pointer, so a plain number or switch needs one table
 * line and no further code. Window resizing, the archived domain and the signature line have no
 * such pointer, and ValueText answers them by id before the look-up. The setters assign the member
 * in memory and do nothing else.
 */
#include "options/OptionRows.h"

#include <variant>
#include <vector>

#include "app/App.h"
#include "common/Conversions.h"

namespace OptionRows {

namespace {

using Field = std::variant<std::monostate, qint64 UserOptions::*, bool UserOptions::*>;

// One line of the table; a field left as {} is the variant's first alternative, monostate, and
// means that no member belongs to the row.
struct Entry {
    Row row;
    Field field;
};

// All headings share the id -1, so an id names an option but never a particular heading.
constexpr Row Heading(const char* title) { return {kHeadingId, title, Kind::Heading}; }

// The array's order is the order on screen, while the ids are fixed names and follow no order: 24
// stands between 4 and 5. An id must stay unique, since Find stops at the first match, and the
// literal 3 here has to agree with kMinimumTotalCMS.
const Entry kEntries[] = {
    {Heading("Display Settings"), {}},
    {{1, "Hide minimum cMs in Chromosome Browser", Kind::Number}, &UserOptions::HideCMS},
    {{2, "Hide maximum cMs in Chromosome Browser", Kind::Number}, &UserOptions::HideMaxCMS},
    {{3, "Minimum total cMs to display in Relative's List", Kind::Number},
     &UserOptions::MinimumTotalCMS},
    {{4, "Minimum segment cMs to display in DNA comparison", Kind::Number},
     &UserOptions::MinimumComparisonCms},
    {{24, "Minimum segment overlap to be considered ICW", Kind::Number},
     &UserOptions::OverlappingLength},
    {{5, "Days to Highlight New Matches", Kind::Number}, &UserOptions::ShowNewDays},
    {{25, "Use Longest Segment in Relative List?", Kind::Toggle},
     &UserOptions::DisplayLongestSegment},
    {{26, "Search functions return profile specific results?", Kind::Toggle},
     &UserOptions::ProfileSpecificSearchResults},
    {Heading("Import Criteria"), {}},
    {{6, "Skip cMs under", Kind::Number}, &UserOptions::ImportCMS},
    {{7, "Skip SNPs under", Kind::Number}, &UserOptions::ImportSNPs},
    {{8, "Skip X chromosome cMs under", Kind::Number}, &UserOptions::ImportXCMS},
    {{kPrimaryKeys, "Load Data for Primary Keys Only", Kind::Toggle}, &UserOptions::UsePrimaryKey},
    {{9, "Minutes between Import Pauses (0 for No Pause)", Kind::Number},
     &UserOptions::PauseImport},
    {Heading("Data Load Options"), {}},
    {{10, "Add new relatives?", Kind::Toggle}, &UserOptions::ImportAddRelatives},
    {{11, "Add possible false positives?", Kind::Toggle}, &UserOptions::ImportFalsePositives},
    {{12, "Show help before each import?", Kind::Toggle}, &UserOptions::ShowImportHelp},
    {{13, "Replace existing values with import values?", Kind::Toggle}, &UserOptions::ReplaceData},
    {{14, "Only process new relatives?", Kind::Toggle}, &UserOptions::SkipRelatives},
    {{15, "Add GedMatch kit to the Relative name?", Kind::Toggle}, &UserOptions::AddGedMatchKits},
    {{29, "Assume single Ahnentafel name is Surname?", Kind::Toggle},
     &UserOptions::AssumeSingleNameIsSurname},
    {Heading(" Log File Options"), {}},
    {{16, "Add duplicates found to log file?", Kind::Toggle}, &UserOptions::LogDuplicates},
    {{23, "Add merges to log file?", Kind::Toggle}, &UserOptions::LogMerges},
    {{17, "Add successful updates to log file?", Kind::Toggle}, &UserOptions::LogSuccesses},
    {Heading("App Settings"), {}},
    {{30, "Hide Main Window when showing messages?", Kind::Toggle}, &UserOptions::HideWindow},
    {{27, "Display message when Relative data has changed?", Kind::Toggle},
     &UserOptions::ShowRelativeSaveMsg},
    {{18, "Use in-memory journaling to improve performance?", Kind::Toggle},
     &UserOptions::UseMemoryJournal},
    {{kPrivatize, "Privatize name for sharing examples?", Kind::Toggle}, &UserOptions::Privatize},
    {{kWindowResizing, "Enable window resizing?", Kind::Resizing}, {}},
    {{kArchivedDomain, "Archived domain to use for linking?", Kind::Text}, {}},
    {{kAutomaticBackup, "Enable automatic backup?", Kind::Backup},
     &UserOptions::EnableAutomaticBackup},
    {{kSignatureText, "Signature line of documents", Kind::Signature}, {}},
};

const Entry* Find(qint64 id) {
    // Without this test the first heading would be found for -1 and pass for an option.
    if (id == kHeadingId) return nullptr;
    for (const Entry& entry : kEntries)
        if (entry.row.id == id) return &entry;
    return nullptr;
}

}  // namespace

std::span<const Row> Rows() {
    // Built at the first call and kept until the program ends, so the returned span stays valid.
    // The rows are copied out because a span needs them side by side, without the fields between
    // them.
    static const std::vector<Row> rows = [] {
        std::vector<Row> all;
        for (const Entry& entry : kEntries) all.push_back(entry.row);
        return all;
    }();
    return rows;
}

Kind KindOf(qint64 id) {
    const Entry* entry = Find(id);
    return entry ? entry->row.kind : Kind::Heading;
}

QString ValueText(qint64 id) {
    // These three have an empty field in the table and would otherwise come out as empty text
    // below.
    if (id == kWindowResizing) return Globals::BooleanToString(App::UseResizeMyControls);
    if (id == kArchivedDomain) return App::Options.ArchivedDomain;
    if (id == kSignatureText) return App::Options.SignatureText;
    const Entry* entry = Find(id);
    if (!entry) return {};
    // get_if gives a pointer to the member pointer, hence the two stars: one reaches the member
    // pointer, the other applies it to App::Options. Id 6 thus reads ImportCMS, and a value of 7
    // becomes "7".
    if (auto number = std::get_if<qint64 UserOptions::*>(&entry->field))
        return QString::number(App::Options.**number);
    if (auto flag = std::get_if<bool UserOptions::*>(&entry->field))
        return Globals::BooleanToString(App::Options.**flag);
    return {};
}

bool Flag(qint64 id) {
    const Entry* entry = Find(id);
    if (!entry) return false;
    const auto flag = std::get_if<bool UserOptions::*>(&entry->field);
    // get_if is null for a row of another type, so a number's id gives false whatever the number
    // is.
    return flag && App::Options.**flag;
}

void SetFlag(qint64 id, bool on) {
    const Entry* entry = Find(id);
    if (!entry) return;
    // An id whose member is no bool is passed over: SetFlag(6, true) leaves ImportCMS as it was.
    if (const auto flag = std::get_if<bool UserOptions::*>(&entry->field)) App::Options.**flag = on;
}

void SetNumber(qint64 id, const QString& typed) {
    const Entry* entry = Find(id);
    if (!entry) return;
    // Only qint64 members are written, so the id of a switch changes nothing here; no range is
    // checked.
    if (const auto number = std::get_if<qint64 UserOptions::*>(&entry->field))
        App::Options.**number = Globals::LeadingInteger(typed);
}

}  // namespace OptionRows
