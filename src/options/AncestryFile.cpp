#include "options/AncestryFile.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <limits>

#include "common/GroupNames.h"

namespace AncestryFile {

namespace {

// The leading number of a text; nothing when it starts with none. A number past
// the range of a double ("5e400") reads as infinite.
std::optional<double> LeadingNumber(const QString& text) {
    static const QRegularExpression number(R"(^\s*[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?)");
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch()) return std::nullopt;
    bool ok = false;
    const double value = match.captured().trimmed().toDouble(&ok);
    return ok ? value : std::numeric_limits<double>::infinity();
}

QString Side(QString copy) {
    const qsizetype one = copy.indexOf('1');
    if (one >= 0) copy.replace(one, 1, "M");
    const qsizetype two = copy.indexOf('2');
    if (two >= 0) copy.replace(two, 1, "P");
    return copy;
}

QString Chromosome(QString chr) {
    const qsizetype x = chr.indexOf("chrX", 0, Qt::CaseInsensitive);
    if (x >= 0) chr.replace(x, 4, "23");
    const qsizetype prefix = chr.indexOf("chr", 0, Qt::CaseInsensitive);
    if (prefix >= 0) chr.remove(prefix, 3);
    return chr;
}

}  // namespace

ParsedRecord ParseRecord(const QString& record) {
    const QStringList fields = record.split('~');
    if (fields.size() != 5 || fields.at(0).compare("Ancestry", Qt::CaseInsensitive) == 0) return {};
    const std::optional<double> start = LeadingNumber(fields.at(3));
    const std::optional<double> end = LeadingNumber(fields.at(4));
    if (!start || !end) return {};
    const QString chr = Chromosome(fields.at(2));
    const bool positions = std::isfinite(*start) && std::isfinite(*end) && *start <= *end;
    if (ChromosomeNumber(chr) == 0 || !positions) return {std::nullopt, true};
    AncestryRow row;
    // The population becomes a group, so it takes the one form of group names.
    row.Grp = Globals::CleanGroupName(fields.at(0));
    row.Side = Side(fields.at(1));
    row.Chr = chr;
    row.Start = Megabases(*start / 1000000.0);
    row.End = Megabases(*end / 1000000.0);
    return {row, false};
}

QString SkippedMessage(int refused) {
    const QString records = refused == 1 ? "1 record was" : QString("%1 records were").arg(refused);
    return records +
           " skipped: a chromosome other than 1 to 22 or X, a position that is no number, or a "
           "start after the end.";
}

QString Megabases(double megabases) {
    // Whole tenths, halves away from zero, so that the text reads back as shown.
    return QString::number(std::round(megabases * 10.0) / 10.0, 'f', 1);
}

qint64 ChromosomeNumber(const QString& chr) {
    bool ok = false;
    const double number = chr.trimmed().toDouble(&ok);
    // Compared as a double first: a huge number does not fit an integer.
    return ok && number >= 1.0 && number < 24.0 ? qint64(number) : 0;
}

double Position(const QString& text) {
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(number) ? number : 0.0;
}

}  // namespace AncestryFile
