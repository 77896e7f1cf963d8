#pragma once

namespace Globals {
// Which import loop a run uses.
enum class eImportType {
    None = 0,
    Relatives = 7,
    Segments = 8,
    Triangulations = 9,
    ICWs = 10,
    RelativeTriangulations = 12,
    Ahnentafels = 15,
};
}  // namespace Globals
