#pragma once

#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

// The text of a GEDCOM file and its lines.
namespace GedcomFile {

struct Text {
    QString text;
    // The bytes were not UTF-8 (ANSEL or Latin-1) and were read as Latin-1.
    bool readAsLatin1 = false;
};

// The file's text: UTF-8 (a byte-order mark dropped), UTF-16 with a
// byte-order mark, anything else as Latin-1 so that no byte is lost. Nothing
// when the file cannot be read.
std::optional<Text> Read(const QString& path);
// Calls take with every non-empty line of the text, in order, without its
// line end; LF, CRLF and CR alone all end a line.
void ForEachLine(QStringView text, const std::function<void(QStringView line)>& take);

}  // namespace GedcomFile
