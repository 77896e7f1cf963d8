#pragma once

#include <QString>
#include <QVariant>

namespace Globals {
// True exactly when the text equals "TRUE" without regard to case; no trimming.
bool StringToBoolean(const QString& text);
// "True" or "False", the form in which flags are written into texts.
QString BooleanToString(bool value);
// Reads a stored flag: 1/0, "True"/"False" in any case, or NULL (False).
bool FlagValue(const QVariant& value);
// The number at the start of a text, cut toward zero to its whole part
// ("12.7" gives 12, "-3x" gives -3, "x" gives 0).
qint64 LeadingInteger(QStringView text);
// The decimal number at the start of a text, fraction kept ("12.5 cM" gives
// 12.5, "1,234" gives 1, "x" gives 0). No exponent, no infinity.
double LeadingNumber(QStringView text);
// True when the trimmed text begins as a number does (a digit, or a point or
// sign before one); LeadingNumber of any other text is 0 by default.
bool BeginsWithNumber(QStringView text);
// A value that a single-precision float holds exactly, as the shortest
// decimal that reads back as that float: 284.25982666015625 gives 284.25983.
// Any other value is returned as it is.
double WithoutFloatNoise(double value);
// A position or centimorgans with one decimal, as every list shows them: the
// nearest tenth, a half away from zero (50.25 gives 50.3, -0.25 gives -0.3),
// at least one digit before the point, no group separators.
QString OneDecimalText(double value);
// The same characters written into a buffer of at least kOneDecimalSize;
// gives the end of what was written.
inline constexpr int kOneDecimalSize = 352;
char* OneDecimalDigits(double value, char* buffer);
// A chromosome as the user names it: "X" for 23, its number for any other.
QString ChromosomeName(qint64 chr);
// The number with which a text begins, without its fraction; 0 when none.
inline qint64 toInt(const QString& text) { return LeadingInteger(text); }
}  // namespace Globals
