/*
 * Maps the numeric keys of an import template to the fields of a Relative, for the segment and the
 * relative import alike. The text comes through a callback that runs inside the matching case, so
 * a column that cannot be read raises no error for a key that is not handled here.
 */
#include "import/RelativeFields.h"

#include "common/Conversions.h"
#include "records/Relative.h"

namespace RelativeFields {

bool SetCommonField(Relative& relative, qint64 key, const std::function<QString()>& field) {
    switch (key) {
        case 31:
            relative.Email = field();
            break;
        case 33:
            relative.Locations = field();
            break;
        case 34:
            relative.Family_Tree = field();
            break;
        case 37:
            relative.Maternal_Halogroup = field();
            break;
        case 40:
            relative.Paternal_Halogroup = field();
            break;
        case 41:
            relative.Sex = field();
            break;
        case 42:
            relative.SetImportedSurnameList(field());
            break;
        case 48:
            relative.TotalCMS = Globals::LeadingNumber(field());
            break;
        case 49:
            relative.TotalSegments = Globals::LeadingInteger(field());
            break;
        default:
            // The segment import relies on this answer: it marks the relative's data as changed
            // only when a key was applied.
            return false;
    }
    return true;
}

}  // namespace RelativeFields
