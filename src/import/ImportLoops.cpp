/*
 * Picks the reader of an import in two steps: a data type's name gives an import type, and that
 * type gives a new loop owned by the caller. TypeOf never gives RelativeTriangulations, so a
 * caller has to name that type itself; its loop alone uses openRelativeId.
 */
#include "import/ImportLoops.h"

#include "import/AhnentafelImport.h"
#include "import/RelativeImport.h"
#include "import/RelativeTriangulationImportLoop.h"
#include "import/SegmentImport.h"
#include "import/TriangulationImportLoop.h"

namespace ImportLoops {

using Globals::eImportType;

eImportType TypeOf(const QString& databaseTable) {
    const auto is = [&](const char* name) {
        return databaseTable.compare(name, Qt::CaseInsensitive) == 0;
    };
    if (is("DNA Segments") || is("DNA Matches")) return eImportType::Segments;
    if (is("Relatives")) return eImportType::Relatives;
    if (is("Triangulations")) return eImportType::Triangulations;
    if (is("ICWs")) return eImportType::ICWs;
    // Unlike the other names, this one lacks the plural s: "Ahnentafels" would give None.
    if (is("Ahnentafel")) return eImportType::Ahnentafels;
    return eImportType::None;
}

std::unique_ptr<ImportLoop> Make(eImportType type, const ImportFields::Settings& settings,
                                 qint64 openRelativeId) {
    switch (type) {
        case eImportType::Segments:
            return std::make_unique<SegmentImport::SegmentImportLoop>(settings);
        case eImportType::Relatives:
            return std::make_unique<RelativeImport::RelativeImportLoop>(settings);
        case eImportType::Ahnentafels:
            return std::make_unique<AhnentafelImport::AhnentafelImportLoop>(settings);
        // Both types share one loop class, and the type itself is not passed to it here.
        case eImportType::Triangulations:
        case eImportType::ICWs:
            return std::make_unique<TriangulationImportLoop>(settings);
        case eImportType::RelativeTriangulations:
            return std::make_unique<RelativeTriangulationImportLoop>(settings, openRelativeId);
        // ImportWorker::Run accepts the null loop and finishes without reading a line.
        default:
            return nullptr;
    }
}

}  // namespace ImportLoops
