/*
 * Reads a relative's merge fields as text, either all from a row already loaded or one by id.
 * Research notes branch off in both, as their text comes from RelativeNotes and not from the
 * relative's row.
 */
#include "relatives/MergeFieldValues.h"

#include "app/App.h"
#include "common/FieldAccess.h"
#include "common/NotePages.h"
#include "relatives/MergeFields.h"

namespace MergeFieldValues {

bool IsNotesField(const QString& fieldName) {
    return fieldName.compare(QStringLiteral("Research_Notes"), Qt::CaseInsensitive) == 0;
}

QStringList ValuesOf(const RowSet& relative) {
    QStringList values;
    // The row must carry Id beside the field columns; value n belongs to entry n of Fields().
    for (const FieldData& field : MergeFields::Fields())
        values.append(IsNotesField(field.FieldName) ? GetRelativeNote(relative.Integer("Id"))
                                                    : relative.Text(field.FieldName));
    return values;
}

QString GetRelativeValue(qint64 relativeId, const QString& fieldName) {
    if (!MergeFields::IsMergeField(fieldName)) return {};
    if (IsNotesField(fieldName)) return GetRelativeNote(relativeId);
    return Globals::ToRelativeField(relativeId, fieldName);
}

QString GetRelativeNote(qint64 relativeId) {
    const std::optional<RowSet> page =
        App::GetData("SELECT Research_Notes FROM RelativeNotes WHERE RelativeId = ? ORDER BY " +
                         Globals::kNotePageOrder + " LIMIT 1",
                     {relativeId});
    return page ? page->Text("Research_Notes") : QString();
}

bool HasNoteText(qint64 relativeId) {
    // NULL notes fail the comparison with '' as well, so such pages count as empty.
    return App::GetData(
               "SELECT Id FROM RelativeNotes WHERE RelativeId = ? AND Research_Notes <> '' LIMIT 1",
               {relativeId})
        .has_value();
}

}  // namespace MergeFieldValues
