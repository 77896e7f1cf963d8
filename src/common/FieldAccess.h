#pragma once

#include <QByteArrayView>
#include <QString>

// One column of one row, read or written by the column's name. A name must be
// a column of the table's vocabulary (letter case ignored); any other name is
// refused and reported, and the result is the empty text. Setters write
// nothing for a negative Id or a missing row and then give back the value;
// after a database error (reported) they give the empty text.
namespace Globals {

// A Relatives column as text; "Ahnentafel_is_Locked" as "True" or "False".
QString ToRelativeField(qint64 relativeId, const QString& column);
// A Matches column as text.
QString ToMatchField(qint64 segmentId, const QString& column);
// "True" or "False" (any case) goes into a flag column as a flag; any other
// value as text, replaced by the integer when that is 0 or more.
QString SetRelativeField(qint64 relativeId, const QString& column, const QString& value,
                         qint64 integerValue = -1);
// A column of the relative's first row with the current profile. "Specific_Note"
// is a flag (true only for "True"); writing "MRCA_Note" also sets Specific_Note.
QString SetRTPField(qint64 relativeId, const QString& column, const QString& value);
// A column of a relative's tree row: a name holding "Seq" or "Year" takes the
// number the value begins with (0 for none, fraction dropped); a flag column
// takes "True"/"False" as a flag; any other column the text.
QString SetAhnentafelField(qint64 rowId, const QString& column, const QString& value);
// The same for a row of a profile's tree, where only "Seq" holds a number.
QString SetProfileAhnentafelField(qint64 rowId, const QString& column, const QString& value);
// The value to keep when an imported value meets a stored one. Double quotes
// are removed from both first; an incoming value that is then empty never
// replaces the stored one. With the option ReplaceData on and replacing
// allowed, the incoming value wins; otherwise the stored one unless it is empty.
QString UpdateValueIfEmpty(const QString& stored, const QString& incoming, bool replaceAllowed);
// Whether UpdateValueIfEmpty gives back the stored text as it is, the stored
// text given as its UTF-8 bytes, which are read without making a string.
bool UpdateKeepsStored(QByteArrayView stored, const QString& incoming, bool replaceAllowed);
// Whether the UTF-8 bytes are the text.
bool SameText(QByteArrayView utf8, const QString& text);

}  // namespace Globals
