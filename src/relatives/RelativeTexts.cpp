/*
 * Turns stored column values into the wording shown on a page, by plain string work without shared
 * state.
 */
#include "relatives/RelativeTexts.h"

#include <QStringList>

#include "app/App.h"
#include "common/Lists.h"

namespace RelativeTexts {

QString FamilyLocations(const QString& stored) {
    QStringList lines;
    // Only the first separator found in this order splits the text, so "a:b;c" gives the pieces
    // "a" and "b;c".
    if (stored.contains(':'))
        lines = Globals::ToUniqueSortedList(stored, ":");
    else if (stored.contains(';'))
        lines = Globals::ToUniqueSortedList(stored, ";");
    else if (stored.contains(App::CR()))
        lines = Globals::ToUniqueSortedList(stored, App::CR());
    else
        lines = {stored};
    return lines.join('\n').remove("&AMP", Qt::CaseInsensitive);
}

QString SurnameList(const QString& stored) {
    // Works on a copy because replace changes its string in place; "A | B;C" ends as "A, B, C".
    QStringList entries = QString(stored).replace('|', ';').split(';');
    for (QString& entry : entries) entry = entry.trimmed();
    return entries.join(", ");
}

MRCANote SplitMRCANote(const QString& note) {
    if (!note.startsWith('~')) return {note, false};
    return {note.mid(1), true};
}

QString OneDecimal(double value) {
    QString text = QString::number(value, 'f', 1);
    // The test runs on the rounded text, so 0.96 has already become "1.0" and keeps its digit,
    // while 0.5 becomes ".5" and -0.5 becomes "-.5".
    if (text.startsWith("0."))
        text.remove(0, 1);
    else if (text.startsWith("-0."))
        text.remove(1, 1);
    return text;
}

QString DNASummary(const QString& relationship, qint64 segments, double sharedCM,
                   double largestCM) {
    return relationship + '\n' + QString::number(segments) + " Segments for " +
           OneDecimal(sharedCM) + " cMs\nLargest Segment " + OneDecimal(largestCM) + " cMs";
}

QString DNASegmentsTitle(const QString& name) { return "DNA Segments for " + name.left(28); }

}  // namespace RelativeTexts
