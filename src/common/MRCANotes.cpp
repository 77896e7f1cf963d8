/*
 * Writes the couple lines of a note and, for display, finds them again by pattern and rebuilds
 * them with disguised names. Shown sends the names back through CoupleLine, so the marks written
 * there and the pattern that reads them must change together.
 */
#include "common/MRCANotes.h"

#include <QRegularExpression>

#include "app/App.h"
#include "common/ShownNames.h"

namespace MRCANotes {

namespace {
const QString kMarried = " m. ";
const QString kThru = " thru ";
}  // namespace

QString CoupleLine(const QString& father, const QString& mother, const QString& thru) {
    QString line = father + kMarried + mother;
    if (!thru.isEmpty()) line += kThru + thru;
    return line;
}

QString Shown(const QString& note) {
    if (!App::Options.Privatize || !note.contains(kMarried)) return note;
    static const QRegularExpression lineEnd("\\r\\n|\\n|\\r");
    // The lazy groups stop at the first mark: "A m. B thru C" gives A, B and C. Without " thru "
    // the third capture is empty, and CoupleLine adds none.
    static const QRegularExpression couple("^(.*?) m\\. (.*?)(?: thru (.*))?$");
    ShownNames names;
    const auto shown = [&names](const QString& name) {
        return name.isEmpty() ? name : names.Of(name);
    };
    QString text;
    qsizetype from = 0;
    const auto addLine = [&](qsizetype to) {
        const QString line = note.mid(from, to - from);
        const QRegularExpressionMatch match = couple.match(line);
        text += match.hasMatch() ? CoupleLine(shown(match.captured(1)), shown(match.captured(2)),
                                              shown(match.captured(3)))
                                 : line;
    };
    for (const QRegularExpressionMatch& end : lineEnd.globalMatch(note)) {
        addLine(end.capturedStart());
        text += end.captured(0);
        from = end.capturedEnd();
    }
    // The loop adds only text that a line end follows; this adds the rest.
    addLine(note.size());
    return text;
}

}  // namespace MRCANotes
