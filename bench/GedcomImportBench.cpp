// Measures a GEDCOM load (reading, classifying and staging the people and
// families of a generated file) against the honest limit of the same file:
// reading its text and splitting it into lines alone.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "GedcomFileGenerator.h"
#include "import/gedcom/GedcomFile.h"
#include "import/gedcom/GedcomLoad.h"

namespace {

// The peak resident size since the last reset (Linux: VmHWM, reset through clear_refs).
double PeakMegabytes() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

void ResetPeakMemory() {
    QFile clearRefs("/proc/self/clear_refs");
    if (clearRefs.open(QIODevice::WriteOnly)) clearRefs.write("5");
}

// Reading and splitting alone: the lines of the file, counted.
qint64 SplitLines(const QString& path) {
    const std::optional<GedcomFile::Text> file = GedcomFile::Read(path);
    qint64 lines = 0;
    if (file) GedcomFile::ForEachLine(file->text, [&](QStringView) { ++lines; });
    return lines;
}

void BM_GedcomLoad(benchmark::State& state) {
    const int people = int(state.range(0));
    QTemporaryDir folder;
    const QString path = folder.filePath("tree.ged");
    const QByteArray text = GedcomFileGenerator::Text(people);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) std::abort();
    }
    for (auto _ : state) {
        ResetPeakMemory();
        const double before = PeakMegabytes();
        QElapsedTimer clock;
        clock.start();
        const GedcomLoad::Result load = GedcomLoad::StageFile(path, {});
        const double loadSeconds = clock.nsecsElapsed() / 1e9;
        const double peak = PeakMegabytes();
        state.SetIterationTime(loadSeconds);
        if (load.outcome != GedcomLoad::Outcome::Staged) state.SkipWithError("not staged");
        const qint64 staged =
            load.staging->GetData("SELECT count(*) FROM Ancestors")->Value(0).toLongLong();

        clock.restart();
        const qint64 lines = SplitLines(path);
        const double splitSeconds = clock.nsecsElapsed() / 1e9;

        state.counters["people"] = double(staged);
        state.counters["lines"] = double(lines);
        state.counters["file MB"] = text.size() / 1024.0 / 1024.0;
        state.counters["lines/s"] = lines / loadSeconds;
        state.counters["split lines/s"] = lines / splitSeconds;
        state.counters["load/split"] = loadSeconds / splitSeconds;
        state.counters["peak MB"] = peak;
        state.counters["MB before"] = before;
        state.counters["peak/file"] = peak * 1024 * 1024 / text.size();
    }
}

}  // namespace

// Args: people. 3,000 is the size of a typical published royal tree; the
// targets are under 0.5 s for it and within 5 s for 100,000.
BENCHMARK(BM_GedcomLoad)
    ->Arg(3000)
    ->Arg(100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
