/*
 * Moves sources between memory and the Sources table. Both constructors meet in the first one,
 * which splits the semicolon texts into lists; writing joins them again. AddToDatabase looks the
 * code up and hands the work to UpdateRow or InsertRow, whose database errors pass up to it to be
 * reported.
 */
#include "records/Sources.h"

#include "app/App.h"
#include "common/Colors.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"

namespace {

// Qt splits an empty text into one empty entry, so that case is caught first and gives an empty
// list. Other empty parts stay: "A;;B" gives three entries.
QStringList SplitAtSemicolons(const QString& text) {
    return text.isEmpty() ? QStringList() : text.split(';');
}

// The largest stored code plus one; a table without codes counts as 0.
qint64 NextSourceCode() {
    const RowSet rows = App::db->Query("SELECT MAX(SourceCode) AS Largest FROM Sources");
    return rows.Integer("Largest") + 1;
}

}  // namespace

Sources::Sources(qint64 sourceCode, const QString& name, const QString& shortName,
                 const QColor& colour, const QString& inputTypes, const QString& dataTypes,
                 const QString& profileLocations, bool includeRelativeData, bool noDelete,
                 bool divideBasePairs)
    : Name(name),
      ShortName(shortName),
      ColorMe(colour),
      InputType(SplitAtSemicolons(inputTypes)),
      DataType(SplitAtSemicolons(dataTypes)),
      ProfileLocation(SplitAtSemicolons(profileLocations)),
      SourceCode(sourceCode),
      IncludeRelativeData(includeRelativeData),
      NoDelete(noDelete),
      DivideBasePairs(divideBasePairs) {
}

Sources::Sources(const RowSet& row)
    : Sources(row.Integer("SourceCode"), row.Text("SourceName"), row.Text("ShortName"),
              Globals::TextToColor(row.Text("ColorMe")), row.Text("InputType"),
              row.Text("DataType"), row.Text("ProfileLocation"), row.Boolean("IncludeRelativeData"),
              row.Boolean("NoDelete"), row.Boolean("DivideBasePairs")) {
    // A constructor that delegates cannot also initialize members, so Id is set in the body.
    Id = row.Integer("Id");
}

bool Sources::AddToDatabase(bool updateColour, bool updateExisting) {
    // Without a connection, or while the application closes, nothing is written and the result is
    // still true; false is kept for database errors.
    if (!App::db || !App::isConnected || App::isClosing) return true;
    try {
        // A failed lookup is reported and ends the write: it must not lead to
        // a second row for the same source.
        RowSet rows =
            App::db->Query("SELECT * FROM Sources WHERE SourceCode = ? ORDER BY Id", {SourceCode});
        if (rows.AfterLastRow()) {
            InsertRow();
        } else if (updateExisting) {
            // The query sorts by Id, so with several rows of one code the one with the lowest Id
            // is rewritten.
            UpdateRow(rows, updateColour);
        }
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("Sources/AddToDatabase", error, false);
        return false;
    }
    return true;
}

// SourceCode is left out because it is the value the row was found by.
void Sources::UpdateRow(RowSet& row, bool updateColour) const {
    row.SetValue("SourceName", Name);
    row.SetValue("ShortName", ShortName);
    if (updateColour) row.SetValue("ColorMe", Globals::ColorToText(ColorMe));
    row.SetValue("InputType", InputType.join(';'));
    row.SetValue("DataType", DataType.join(';'));
    row.SetValue("ProfileLocation", ProfileLocation.join(';'));
    row.SetValue("NoDelete", NoDelete);
    row.SetValue("IncludeRelativeData", IncludeRelativeData);
    row.SetValue("DivideBasePairs", DivideBasePairs);
    row.SaveRow("Sources");
}

void Sources::InsertRow() {
    // The new code stays in the object, so once the row is stored a later AddToDatabase finds it.
    if (SourceCode == -1) SourceCode = NextSourceCode();
    App::db->InsertRow("Sources",
                       {"SourceCode", "SourceName", "ShortName", "ColorMe", "InputType", "DataType",
                        "ProfileLocation", "NoDelete", "IncludeRelativeData", "DivideBasePairs"},
                       {SourceCode, Name.trimmed(), ShortName, Globals::ColorToText(ColorMe),
                        InputType.join(';'), DataType.join(';'), ProfileLocation.join(';'),
                        NoDelete, IncludeRelativeData, DivideBasePairs});
}
