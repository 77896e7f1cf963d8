#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>
#include <random>

// Writes FTDNA chromosome browser files: the profile's name, the match's name
// (quoted; some hold a comma, a doubled quote or UTF-8 text), chromosome,
// start and end in base pairs, centimorgans and SNPs. The lines of one match
// follow each other, and its segments never overlap on a chromosome, so
// every line is stored as a segment of its own.
class SegmentFileGenerator {
  public:
    SegmentFileGenerator(qint64 lines, qint64 matches);

    static QByteArray Header();
    // The next line with its line end; empty after the last one.
    QByteArray NextLine();
    // Writes the header and every line to a new file; gives its size in bytes.
    qint64 WriteFile(const QString& path);

  private:
    void StartMatch();

    std::mt19937 m_random{42};
    qint64 m_lines;
    qint64 m_matches;
    qint64 m_written = 0;
    qint64 m_match = -1;
    qint64 m_leftOfMatch = 0;
    QByteArray m_name;
    QVector<int> m_usedSlots;  // segments placed so far per chromosome
};
