#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <optional>

// The character set a GEDCOM file is written in, and the decoding of its lines.
namespace GedcomCharset {

enum class Charset { Utf8, Utf16LE, Utf16BE, Windows1252, Ibm437, Ansel };

struct Detected {
    Charset charset = Charset::Utf8;
    qsizetype bomSize = 0;
    // False when the header names a set that is not read here: the file is read as UTF-8.
    bool isKnown = true;
};

// By the byte-order mark, else by the header's CHAR line, else UTF-8;
// start is the beginning of the file.
Detected Detect(QByteArrayView start);

// The set a CHAR value names ("ANSEL", "UTF-8", "IBMPC" ...), or nothing.
std::optional<Charset> FromCharValue(QStringView value);

// ANSEL as GEDCOM uses it: the combining marks, which stand before their base
// letter, are put after it and composed ("E2 65" gives "é").
QString FromAnsel(QByteArrayView bytes);

// Decodes the lines of a file in a one-byte set or UTF-8 (UTF-16 is decoded
// before it is split into lines). A line that is not UTF-8 in a UTF-8 file is
// read as Windows-1252, and noted.
class LineDecoder {
  public:
    explicit LineDecoder(Charset charset);

    QString Decode(QByteArrayView line);
    bool hadInvalidUtf8() const { return m_hadInvalidUtf8; }
    // Whether any line held a byte beyond ASCII, which reads alike in every set.
    bool hadNonAscii() const { return m_hadNonAscii; }

  private:
    Charset m_charset;
    QStringDecoder m_utf8;
    QStringDecoder m_codePage;
    bool m_hadInvalidUtf8 = false;
    bool m_hadNonAscii = false;
};

}  // namespace GedcomCharset
