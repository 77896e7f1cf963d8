#pragma once

#include <QtGlobal>

namespace Globals {

// What a segment list shows. The chromosome browser uses the values below; the
// MRCA tab has values of its own (8, 9 and 11), which the browser shows as an
// empty list.
namespace eSelectBy {
enum : qint64 {
    ProfileChromosome = 0,
    Overlapping = 1,
    Triangulations = 2,
    ICWOnSegment = 3,
    NotICW = 4,
    NameSearch = 5,
    SurnameSearch = 6,
    UniqueToProfile = 10,
};
}  // namespace eSelectBy

}  // namespace Globals
