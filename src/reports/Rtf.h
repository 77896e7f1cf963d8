#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// Styled text as RTF, which Qt does not read or write: paragraphs aligned
// left, centre or right, with runs of font, size, colour, bold, italic and
// underline.
namespace Rtf {

// True when the text begins with "{\rtf".
bool IsRtf(QStringView text);
// Replaces the document by the RTF's text and formats. Text that is not RTF
// leaves the document empty and gives false. Damaged RTF is read up to the
// damage; unknown control words and destinations are passed over.
bool Read(QStringView rtf, QTextDocument& document);
// The whole document as RTF in ASCII: font and colour tables, one paragraph
// per block, one group per run of equal formats.
QByteArray Write(const QTextDocument& document);

}  // namespace Rtf
