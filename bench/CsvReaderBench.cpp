// Measures the CSV reader on a generated FTDNA-style segment file of one
// million lines (read line by line) and on a file at the whole-text limit. In
// the same run a plain reader does the same work: the file read in blocks of
// 1 MiB and decoded from UTF-8, each line's fields joined with "~" (quotes
// taken off, a doubled quote inside quotes kept as one) and kept as UTF-8 in
// one buffer with each line's end.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <vector>

#include "BenchTiming.h"
#include "SegmentFileGenerator.h"
#include "import/CsvReader.h"

namespace {

// Writes a generated segment file to a temporary folder, then reads it in alternating rounds with
// CsvReader and with a plain reader. The plain side decodes block by block and feeds PlainReader,
// which carries the unfinished line and its quote state from one Scan to the next, until Lines
// closes the last line. Both sides must report the same number of lines, or the benchmark is
// marked as failed.
constexpr int kRounds = 5;

// Without maxBytes all the lines are written. With it, the text stops at the last whole line that
// fits and is padded with "x" to exactly that size: at a limit of 100, with 90 bytes used and a
// next line of 15, ten "x" follow as a last line without an end.
QByteArray SegmentFile(qint64 lines, qint64 maxBytes = -1) {
    SegmentFileGenerator generator(lines, 20000);
    QByteArray text = SegmentFileGenerator::Header();
    for (QByteArray line = generator.NextLine(); !line.isEmpty(); line = generator.NextLine()) {
        if (maxBytes >= 0 && text.size() + line.size() > maxBytes) break;
        text += line;
    }
    if (maxBytes >= 0) text += QByteArray(maxBytes - text.size(), 'x');
    return text;
}

QString WriteFile(const QTemporaryDir& folder, const QString& name, const QByteArray& text) {
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) std::abort();
    return path;
}

// Line i runs from the end of the one before, or 0, to ends[i]: "ab" and "c" are kept as "abc"
// with ends 2 and 3.
struct PlainLines {
    QByteArray text;
    std::vector<qsizetype> ends;
};

class PlainReader {
  public:
    explicit PlainReader(qint64 bytes) { m_lines.text.reserve(bytes + bytes / 4); }

    // Copies the stretches between quotes, separators and line ends.
    void Scan(QStringView text) {
        qsizetype plain = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            // For "a""b" the second quote closes the stretch, the third finds m_quoteClosed set
            // and adds one quote while opening it again, which gives a"b. m_quoteClosed must take
            // the old m_quoted before that is flipped.
            if (c == '"') {
                m_line += text.sliced(plain, i - plain);
                plain = i + 1;
                if (m_quoteClosed) m_line += c;
                m_quoteClosed = m_quoted;
                m_quoted = !m_quoted;
                continue;
            }
            m_quoteClosed = false;
            if (m_quoted || (c != ',' && c != '\r' && c != '\n')) continue;
            m_line += text.sliced(plain, i - plain);
            plain = i + 1;
            if (c == ',')
                m_line += QChar('~');
            else
                EndLine();
        }
        // The rest goes into m_line, as the text belongs to the caller's block and is gone at the
        // next call.
        m_line += text.sliced(plain);
    }

    PlainLines Lines() {
        EndLine();
        return std::move(m_lines);
    }

  private:
    void EndLine() {
        // Skips blank lines and the second half of "\r\n", whose "\r" has already ended the line.
        if (m_line.isEmpty()) return;
        const qsizetype start = m_lines.text.size();
        // A UTF-16 unit takes at most three bytes in UTF-8, so the space suffices for every line;
        // it is cut back to the bytes written.
        m_lines.text.resize(start + 3 * m_line.size());
        char* end = m_encoder.appendToBuffer(m_lines.text.data() + start, m_line);
        m_lines.text.resize(end - m_lines.text.constData());
        m_lines.ends.push_back(m_lines.text.size());
        m_line.resize(0);  // keeps the buffer
    }

    PlainLines m_lines;
    QString m_line;
    bool m_quoted = false;
    bool m_quoteClosed = false;  // the last character closed a quoted stretch
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
};

PlainLines PlainRead(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) std::abort();
    // Keeps a character split between two blocks until the next block completes it.
    QStringDecoder decoder(QStringDecoder::Utf8);
    PlainReader reader(file.size());
    while (!file.atEnd()) {
        const QString block = decoder.decode(file.read(1 << 20));
        reader.Scan(block);
    }
    if (decoder.hasError()) std::abort();
    return reader.Lines();
}

void Read(benchmark::State& state, const QString& path, qint64 bytes) {
    qint64 lines = 0;
    qint64 plainLines = 0;
    for (auto _ : state) {
        const auto read = [&] {
            const CsvReader::Result result = CsvReader::ReadFile(path);
            if (result.failure != CsvReader::Failure::None) state.SkipWithError("read failed");
            lines = result.lines.size();
        };
        // Each side also frees its lines within the timed work.
        const Timing timing =
            Measure([&] { plainLines = qint64(PlainRead(path).ends.size()); }, read, kRounds);
        if (lines != plainLines) state.SkipWithError("the plain reader found other lines");
        state.SetIterationTime(timing.seconds);
        state.counters["read ms"] = timing.seconds * 1000;
        state.counters["bare ms"] = timing.bare * 1000;
        state.counters["read/bare"] = timing.ratio;
        state.counters["lines/s"] = double(lines) / timing.seconds;
        state.counters["MB/s"] = double(bytes) / timing.seconds / 1e6;
    }
    state.counters["lines"] = double(lines);
}

void BM_ReadSegmentFileByLine(benchmark::State& state) {
    static QTemporaryDir folder;
    static const QByteArray text = SegmentFile(1000000);
    static const QString path = WriteFile(folder, "segments.csv", text);
    Read(state, path, text.size());
}

void BM_ReadSegmentFileWhole(benchmark::State& state) {
    static QTemporaryDir folder;
    static const QByteArray text = SegmentFile(1000000, CsvReader::kWholeTextLimit);
    static const QString path = WriteFile(folder, "segments.csv", text);
    Read(state, path, text.size());
}

}  // namespace

BENCHMARK(BM_ReadSegmentFileByLine)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSegmentFileWhole)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
