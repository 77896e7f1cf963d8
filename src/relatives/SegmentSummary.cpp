/*
 * Lays out a relative's segments as lines of padded columns, so that they align in a fixed-width
 * font. FormatMatchString reads the rows, has SegmentLine format each, then sorts the finished
 * lines.
 */
#include "relatives/SegmentSummary.h"

#include <QStringList>
#include <algorithm>

#include "app/App.h"
#include "common/TextHelpers.h"
#include "db/Statement.h"
#include "import/CsvExport.h"

namespace {

constexpr qsizetype kLineLength = 360;

// A value to the nearest whole number, as "##0" writes it.
QString Whole(double value) { return QString::number(qRound64(value)); }

}  // namespace

namespace SegmentSummary {

QString SegmentLine(const QString& initials, qint64 chr, double start, double end, double cMs,
                    const QString& side, const QString& group) {
    using Globals::PadLeft;
    // 5.4 and 12.6 round to 5 and 13; with the start padded to three the range has six characters,
    // and the outer padding makes it seven.
    const QString segment = PadLeft(PadLeft(Whole(start), 3) + "-" + Whole(end), 7);
    const QString line = Globals::PadRight(initials, 8) + PadLeft(QString::number(chr), 2) + " " +
                         segment + " " + PadLeft(Whole(cMs), 3) + " " + side + " " + group;
    return line.left(kLineLength);
}

QString FormatMatchString(qint64 relativeId) {
    QStringList lines;
    App::EachRow(
        "SELECT ifnull(p.Profile_Initials, ''), m.Chr, m.Start_Point, m.End_Point, m.cMs, "
        "m.Side, m.Grp FROM Matches m LEFT JOIN Profiles p ON p.Id = m.ProfileId "
        "WHERE m.RelativeId = ? ORDER BY m.Chr, m.Start_Point, m.End_Point",
        {relativeId}, [&lines](const Statement& row) {
            lines.append(SegmentLine(row.Text(0), row.Integer(1), row.Double(2), row.Double(3),
                                     row.Double(4), row.Text(5), row.Text(6)));
        });
    if (lines.isEmpty()) return {};
    // Initials lead the text and so group the lines; the padded chromosome puts 2 before 10. Lines
    // equal but for case keep the query's order.
    std::stable_sort(lines.begin(), lines.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    // Added after the sort so that the header stays on top.
    lines.prepend("Profile  -Segment- cMs * Group");
    return lines.join(Globals::EndOfLine());
}

}  // namespace SegmentSummary
