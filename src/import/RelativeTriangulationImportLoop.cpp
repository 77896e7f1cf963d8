/*
 * Adapts the general triangulation import to a page that leaves out its first relative. The
 * template built here supplies the column map and the settings, and the overrides fill in the open
 * relative and limit which keys of the map count.
 */
#include "import/RelativeTriangulationImportLoop.h"

#include "records/Triangulation.h"

namespace {

// More than the highest column that the map reads, which is 6, so a shorter line is refused even
// if those columns are there.
constexpr qint64 kSegmentSearchColumns = 10;

}  // namespace

DataTemplate RelativeTriangulationImportLoop::Template() {
    DataTemplate segmentSearch;
    segmentSearch.DatabaseTable = "Triangulations";
    segmentSearch.DataSource = "GedMatch";
    segmentSearch.Description = "Relative's Tier 1 Segment Search";
    segmentSearch.HasHeaderRow = false;
    // Each pair is a key and its 1-based column: key 22 is read from column 3, and column 2 is
    // passed over.
    segmentSearch.InputColumns = "21:1;22:3;23:4;24:5;25:6";
    segmentSearch.InputType = "Paste";
    segmentSearch.Provider = "GedMatch";
    segmentSearch.ProfileLocation = "Not Applicable";
    segmentSearch.Instructions = "Paste Relative's Tier 1 Segment Search results in box";
    return segmentSearch;
}

ImportFields::Settings RelativeTriangulationImportLoop::TemplateSettings(
    const UserOptions& options) {
    ImportFields::Settings settings = ImportFields::FromTemplate(Template(), nullptr, options);
    settings.MinimumColumnCount = kSegmentSearchColumns;
    return settings;
}

void RelativeTriangulationImportLoop::StartRecord(Triangulation& pair) const {
    pair.r1 = m_relativeId;
}

// Covers the keys of the map in Template; a key added there has to be let through here too.
bool RelativeTriangulationImportLoop::Honours(qint64 key) const { return key >= 21 && key <= 25; }

QString RelativeTriangulationImportLoop::UpdateType() const { return "Triangulations"; }
