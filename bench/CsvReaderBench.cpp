// Measures the CSV reader on a generated FTDNA-style segment file of one
// million lines (read line by line) and on a file at the whole-text limit.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "SegmentFileGenerator.h"
#include "import/CsvReader.h"

namespace {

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

void Read(benchmark::State& state, const QString& path, qint64 bytes) {
    qint64 lines = 0;
    for (auto _ : state) {
        const CsvReader::Result result = CsvReader::ReadFile(path);
        if (result.failure != CsvReader::Failure::None) state.SkipWithError("read failed");
        lines = result.lines.size();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = double(lines);
    state.counters["lines/s"] =
        benchmark::Counter(double(lines), benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(state.iterations() * bytes);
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

BENCHMARK(BM_ReadSegmentFileByLine)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_ReadSegmentFileWhole)->Unit(benchmark::kMillisecond)->MinTime(2);

BENCHMARK_MAIN();
