#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include "import/Utf8Lines.h"

// Turns comma-separated text with double-quote quoting into import lines:
// one text per record, its fields joined with "~".
namespace CsvReader {

// Files up to this size are read whole; larger ones line by line.
constexpr qint64 kWholeTextLimit = 5000000;

// NotText: the file is neither UTF-8 nor UTF-16 with its byte-order mark.
enum class Failure { None, Access, Memory, NotText, Other };

struct Result {
    Utf8Lines lines;
    Failure failure = Failure::None;
};

// Reads a file into import lines: UTF-16 (little or big endian) when it
// starts with that byte-order mark, otherwise UTF-8. A byte-order mark is
// dropped only at the very start of the file. Files up to wholeTextLimit
// bytes are scanned whole (a line break inside quotes stays in its field,
// empty lines give no entry), larger ones line by line.
Result ReadFile(const QString& path, qint64 wholeTextLimit = kWholeTextLimit);

// The first line that the scanner completes at a line end, or else what
// stands at the end of the text. A line break inside quotes stays as it
// stands, CR LF included.
QString ConvertLine(QStringView text);

}  // namespace CsvReader
