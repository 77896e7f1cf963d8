/*
 * Keeps the fixed table of merge fields and answers by name which of them exist, combine or hold
 * names.
 */
#include "relatives/MergeFields.h"

#include "common/TextHelpers.h"

namespace MergeFields {

const QVector<FieldData>& Fields() {
    static const QVector<FieldData> fields = {
        {"Relative_Name", "Relative Name"},
        {"Contact_Name", "Contact Name"},
        {"Contact_Phone", "Contact Phone"},
        {"Contact_Email", "Contact Email (merge)"},
        {"Sex", "Gender"},
        {"Maternal_Haplogroup", "Maternal Haplogroup"},
        {"Paternal_Haplogroup", "Paternal Haplogroup"},
        {"Ethnicity", "Ethnicity"},
        {"FamilyGroup", "Family Group"},
        {"UserDefined", "Other"},
        {"Surname_List", "Surname List (merge)"},
        {"Ancestor_List", "Ancestor List (merge)"},
        {"Family_Locations", "Family Locations (merge)"},
        {"Short_Note", "MRCA Note"},
        {"Research_Notes", "Research Notes (merge)"},
    };
    return fields;
}

// The label alone decides: "Contact Email (merge)" combines and "Contact Name" does not, so
// rewording a label in Fields() can change what a merge does.
bool IsCombined(const QString& displayName) { return Globals::Contains(displayName, "merge"); }

bool IsMergeField(const QString& fieldName) {
    for (const FieldData& field : Fields())
        if (field.FieldName.compare(fieldName, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// This list stands apart from Fields(), so a new field with personal names has to be entered in
// both.
bool HoldsNames(const QString& fieldName) {
    for (const char* field : {"Relative_Name", "Contact_Name", "Contact_Email", "Ancestor_List"})
        if (fieldName.compare(QLatin1String(field), Qt::CaseInsensitive) == 0) return true;
    return false;
}

}  // namespace MergeFields
