#pragma once

#include <QIODevice>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

// The lines of a GEDCOM file, decoded in the file's own character set as they
// are read, without holding the file.
namespace GedcomFile {

using TakeLine = std::function<void(QStringView line)>;

struct Reading {
    // The header named a set that is not read here and the file holds more
    // than ASCII, or a UTF-8 file held lines that were not UTF-8: letters may
    // be shown wrongly.
    bool isDecodedByGuess = false;
};

// Calls take with every non-empty line of the device, in order, without its
// line end (LF, CRLF and CR alone all end a line) and without NUL characters.
// Nothing when the device cannot be read to its end.
std::optional<Reading> ReadLines(QIODevice& device, const TakeLine& take);
// The same for a file; nothing when it cannot be opened or read.
std::optional<Reading> ReadLines(const QString& path, const TakeLine& take);

}  // namespace GedcomFile
