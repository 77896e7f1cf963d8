#pragma once

#include <QString>
#include <QVector>

// A relative found by the key under which a source knows it. Keys compare as
// the database compares text: exactly, letter case and blanks included.
namespace Globals {

// The relative of the first key row with that key at the source, or at any
// source for the code -1; -1 when there is none.
qint64 ToRelativeId(const QString& matchKey, qint64 sourceCode);
// The isNew flag of the key row at that source; true when there is none.
bool isRelativeNew(const QString& matchKey, qint64 sourceCode);
// True while the option UsePrimaryKey is off; otherwise the key row's
// isPrimaryKey flag, and true when there is no row.
bool isPrimaryKey(const QString& matchKey, qint64 sourceCode);
// The relative of every key row holding the key at any source, repeats kept;
// empty for an empty key.
QVector<qint64> GetSearchKeys(const QString& matchKey);
// True when the two e-mail lists (entries joined with ";", blanks kept) share
// an entry, letter case ignored. Blank entries match nothing.
bool ContainsCommonEmail(const QString& first, const QString& second);

}  // namespace Globals
