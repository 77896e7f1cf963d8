#pragma once

#include <QColor>
#include <QString>

class QFont;
class QTextCharFormat;

// The character formats that the RTF codec carries: font, size in half
// points, colour (invalid for the automatic one), bold, italic, underline.
struct RtfRunStyle {
    QString family;
    int halfPoints = 24;
    QColor color;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    // What a run of the format shows: the unset font and size are those of the
    // document's default font.
    static RtfRunStyle Of(const QTextCharFormat& format, const QFont& defaultFont);
    // A format that sets every one of these, and nothing else.
    QTextCharFormat Format() const;

    bool operator==(const RtfRunStyle& other) const = default;
};
