#include "import/PastePreprocessing.h"

#include <optional>

#include "app/App.h"
#include "common/Conversions.h"
#include "common/TextHelpers.h"

namespace PastePreprocessing {

namespace {

const QString kHeadingMarker = "Matching segments on Chromosome";

// The triangulation page's marker wins when a text holds both.
bool IsSegmentMatchingPage(const QString& text) {
    return !Globals::Contains(text, "GEDmatch Segment Triangulation") &&
           Globals::Contains(text, "Chromosome Segment Matching");
}

// Commas out, a "~" of the page made a blank, " / " and tabs made "~", a line that begins with "(" joined to
// the line before it; every line end becomes a line feed first.
QString CleanUp(const QString& text) {
    QString cleaned = text;
    cleaned.replace(App::CRLF(), App::LF()).replace(App::CR(), App::LF());
    cleaned.remove(',');
    // A "~" of the page would be read as one more field and shift the columns.
    cleaned.replace('~', ' ');
    cleaned.replace(" / ", App::Tab());
    cleaned.replace(App::Tab(), "~");
    cleaned.replace(App::LF() + "(", " (");
    return cleaned;
}

// "Cousin (B) Two (K200)": the name before the last "(" and the kit inside it.
struct MatchCell {
    QString name;
    QString kit;
};

std::optional<MatchCell> ReadMatchCell(QString cell) {
    cell.replace('(', App::Tab()).remove(')');
    QStringList parts = cell.split(App::Tab());
    if (parts.size() < 2) return std::nullopt;
    const QString kit = parts.takeLast().trimmed();
    return MatchCell{parts.join(QString()).trimmed(), kit};
}

// The segments of a match's row: "start-end (12.3 cM)" groups, each closed by ")".
QStringList SegmentLines(const MatchCell& match, qint64 chromosome, const QString& segments) {
    QStringList lines;
    for (const QString& group : segments.split(')')) {
        const QString segment = Globals::ReplaceFirst(Globals::RemoveFirst(group, " cM"), "(", "-");
        const QStringList parts = segment.split('-');
        if (parts.size() < 3) continue;
        lines.append(QStringList{match.name, match.kit, QString::number(chromosome),
                                 parts[0].trimmed(), parts[1].trimmed(), parts[2].trimmed()}
                         .join('~'));
    }
    return lines;
}

// One line per shared segment; headings set the chromosome of the lines after them.
QStringList RebuildSegmentMatchingPage(const QStringList& lines) {
    QStringList rebuilt;
    qint64 chromosome = 0;
    for (const QString& line : lines) {
        const QStringList fields = line.split('~');
        if (fields.size() < 4) continue;
        if (Globals::Contains(fields[3], kHeadingMarker)) {
            const qint64 number =
                Globals::LeadingInteger(Globals::RemoveFirst(fields[3], kHeadingMarker).trimmed());
            if (number > 0) chromosome = number;
            continue;
        }
        if (chromosome == 0) continue;
        const std::optional<MatchCell> match = ReadMatchCell(fields[2]);
        if (match) rebuilt.append(SegmentLines(*match, chromosome, fields[3]));
    }
    return rebuilt;
}

}  // namespace

QStringList GedMatchPreProcessing(const QString& text, const QString& matchSource) {
    const QString cleaned = CleanUp(text);
    if (cleaned.isEmpty()) return {};
    const QStringList lines = cleaned.split(App::LF());
    if (matchSource.compare("GedMatch", Qt::CaseInsensitive) != 0) return lines;
    if (!IsSegmentMatchingPage(cleaned)) return lines;
    return RebuildSegmentMatchingPage(lines);
}

}  // namespace PastePreprocessing
