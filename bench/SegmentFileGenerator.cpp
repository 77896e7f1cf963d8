/*
 * Builds a CSV of made-up matched segments, one line per call, from a random generator with a
 * fixed seed. The line counter, the current match and its used slots carry over between calls, so
 * lines come out in sequence and a generator serves for one pass. When a match has no lines left,
 * the next call starts another before drawing its values.
 */
#include "SegmentFileGenerator.h"

#include <QFile>
#include <algorithm>
#include <stdexcept>

namespace {

constexpr int kChromosomes = 23;
// Each segment takes a slot of its own on its chromosome.
constexpr int kSlotBasePairs = 8000000;

QByteArray MatchName(qint64 index) {
    const QByteArray number = QByteArray::number(index);
    switch (index % 4) {
        case 0:
            return "\"Smith, Ann " + number + "\"";
        case 1:
            return "\"Bo \"\"Red\"\" Lee " + number + "\"";
        case 2:
            return "\"Zo\xC3\xAB \xC3\x98rsted " + number + "\"";
        default:
            return "\"Carl Jones " + number + "\"";
    }
}

}  // namespace

// At least one match is kept, as StartMatch divides by the count.
SegmentFileGenerator::SegmentFileGenerator(qint64 lines, qint64 matches)
    : m_lines(lines), m_matches(std::max<qint64>(matches, 1)) {}

QByteArray SegmentFileGenerator::Header() {
    return "Name,Match Name,Chromosome,Start Location,End Location,Centimorgans,"
           "Matching SNPs\r\n";
}

void SegmentFileGenerator::StartMatch() {
    ++m_match;
    const qint64 perMatch = m_lines / m_matches;
    // The last match takes the remainder: 10 lines over 3 matches give 3, 3 and 4.
    m_leftOfMatch = m_match + 1 == m_matches ? m_lines - m_written : perMatch;
    m_name = MatchName(m_match);
    m_usedSlots = QVector<int>(kChromosomes, 0);
}

QByteArray SegmentFileGenerator::NextLine() {
    if (m_written >= m_lines) return {};
    if (m_leftOfMatch == 0) StartMatch();
    std::uniform_int_distribution<int> chromosome(1, kChromosomes), offset(100000, 3000000),
        length(1000000, 4900000), snps(500, 9000);
    // Most segments are small: centimorgans from 7 up, median near 11.
    std::exponential_distribution<double> extraCMs(1.0 / 5.8);
    const int chr = chromosome(m_random);
    // Offset and length add up to at most 7,900,000, below the slot size, so a segment ends before
    // the next slot begins. The cast keeps the product in 64 bits.
    const qint64 start = qint64(m_usedSlots[chr - 1]++) * kSlotBasePairs + offset(m_random);
    const qint64 end = start + length(m_random);
    const double minimum = chr == kChromosomes ? 10.0 : 7.0;
    const double cMs = std::min(minimum + extraCMs(m_random), 80.0);
    --m_leftOfMatch;
    ++m_written;
    return "\"Profile Person\"," + m_name + "," +
           (chr == kChromosomes ? QByteArray("X") : QByteArray::number(chr)) + "," +
           QByteArray::number(start) + "," + QByteArray::number(end) + "," +
           QByteArray::number(cMs, 'f', 2) + "," + QByteArray::number(snps(m_random)) + "\r\n";
}

qint64 SegmentFileGenerator::WriteFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the file");
    qint64 bytes = file.write(Header());
    // Every real line ends in CR LF, so an empty one can only mean the end.
    for (QByteArray line = NextLine(); !line.isEmpty(); line = NextLine())
        bytes += file.write(line);
    return bytes;
}
