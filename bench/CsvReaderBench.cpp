// Measures the CSV reader on a generated FTDNA-style segment file of one
// million lines (read line by line) and on a file at the whole-text limit.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <random>

#include "import/CsvReader.h"

namespace {

// Quoted match names, some holding a comma, a doubled quote or UTF-8 text.
QByteArray MatchName(int index) {
    switch (index % 4) {
        case 0:
            return "\"Smith, Ann " + QByteArray::number(index) + "\"";
        case 1:
            return "\"Bo \"\"Red\"\" Lee " + QByteArray::number(index) + "\"";
        case 2:
            return "\"Zo\xC3\xAB \xC3\x98rsted " + QByteArray::number(index) + "\"";
        default:
            return "\"Carl Jones " + QByteArray::number(index) + "\"";
    }
}

QByteArray SegmentFile(qint64 lines, qint64 maxBytes = -1) {
    std::mt19937 random(42);
    std::uniform_int_distribution<int> chromosome(1, 23), start(1, 200000000), length(1, 30000000),
        snps(500, 9000), name(0, 19999);
    std::uniform_real_distribution<double> cms(7.0, 80.0);
    QByteArray text =
        "Name,Match Name,Chromosome,Start Location,End Location,Centimorgans,"
        "Matching SNPs\r\n";
    for (qint64 i = 0; i < lines; ++i) {
        const int from = start(random);
        QByteArray line = "\"Profile Person\"," + MatchName(name(random)) + "," +
                          QByteArray::number(chromosome(random)) + "," + QByteArray::number(from) +
                          "," + QByteArray::number(from + length(random)) + "," +
                          QByteArray::number(cms(random), 'f', 2) + "," +
                          QByteArray::number(snps(random)) + "\r\n";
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
        benchmark::DoNotOptimize(result.lines.constData());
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
