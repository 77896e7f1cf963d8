#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

// Turns comma-separated text with double-quote quoting into import lines:
// one text per record, its fields joined with "~".
namespace CsvReader {

// Files up to this size are read whole; larger ones line by line.
constexpr qint64 kWholeTextLimit = 5000000;

enum class Failure { None, Access, Memory, Other };

struct Result {
    QStringList lines;
    Failure failure = Failure::None;
};

// Reads a UTF-8 file into import lines. A byte-order mark is dropped only at
// the very start of the file.
Result ReadFile(const QString& path, qint64 wholeTextLimit = kWholeTextLimit);

// The whole-text path over UTF-8 bytes: every line that ends at a line end
// outside quotes (double quotes removed, empty lines left out), then the rest.
QStringList ScanText(QByteArrayView text);

// The line path: one line of a file, without its line end.
QString ScanLine(QByteArrayView line);

// The first line that the scanner completes at a line end, or else what
// stands at the end of the text. A line break inside quotes stays as it
// stands, CR LF included.
QString ConvertLine(QStringView text);

}  // namespace CsvReader
