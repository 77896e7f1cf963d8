// Measures a GEDCOM load (reading, classifying and staging the people and
// families of a generated file) against the honest limit of the same file:
// reading its text and splitting it into lines alone. And one save of person
// 1's ancestors (marking to conversion into the tree) against plain inserts
// of the rows it writes, with the same schema.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "BenchDatabase.h"
#include "GedcomFileGenerator.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "import/gedcom/GedcomLoad.h"
#include "import/gedcom/GedcomSave.h"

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

// The plainest reading of the same file: its bytes read whole, decoded as
// UTF-8, cut into lines, and each line into its level, tag and value. Gives
// the number of lines.
qint64 SplitLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QString text = QString::fromUtf8(file.readAll());
    qint64 lines = 0;
    qsizetype fieldCharacters = 0;
    for (const QStringView line : QStringView(text).split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype levelEnd = line.indexOf(u' ');
        const qsizetype tagEnd = line.indexOf(u' ', levelEnd + 1);
        const QStringView level = line.first(std::max<qsizetype>(levelEnd, 0));
        const QStringView tag =
            line.sliced(levelEnd + 1, (tagEnd < 0 ? line.size() : tagEnd) - levelEnd - 1);
        const QStringView value = tagEnd < 0 ? QStringView() : line.sliced(tagEnd + 1);
        fieldCharacters += level.size() + tag.size() + value.size();
        ++lines;
    }
    benchmark::DoNotOptimize(fieldCharacters);
    return lines;
}

void BM_GedcomLoad(benchmark::State& state) {
    const int people = int(state.range(0));
    QTemporaryDir folder;
    const QString path = folder.filePath("tree.ged");
    qint64 fileBytes = 0;
    {
        const QByteArray text = GedcomFileGenerator::Text(people);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) std::abort();
        fileBytes = text.size();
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
        state.counters["file MB"] = fileBytes / 1024.0 / 1024.0;
        state.counters["lines/s"] = lines / loadSeconds;
        state.counters["split lines/s"] = lines / splitSeconds;
        state.counters["load/split"] = loadSeconds / splitSeconds;
        state.counters["peak MB"] = peak;
        state.counters["MB before"] = before;
        // What the load itself took at its peak, against the file's size.
        state.counters["load peak/file"] = (peak - before) * 1024 * 1024 / fileBytes;
    }
}

std::unique_ptr<GedcomStaging> StagedFile(const QByteArray& text, const QTemporaryDir& folder) {
    const QString path = folder.filePath("tree.ged");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) std::abort();
    file.close();
    GedcomLoad::Result load = GedcomLoad::StageFile(path, {});
    if (load.outcome != GedcomLoad::Outcome::Staged) std::abort();
    return std::move(load.staging);
}

// Every row of the table, all columns but Id.
QVector<QVariantList> Rows(const QString& table, QStringList& columns) {
    columns = App::db->ColumnNames(table);
    columns.removeOne("Id");
    Statement read(*App::db, "SELECT " + columns.join(", ") + " FROM " + table);
    QVector<QVariantList> rows;
    while (read.Step()) {
        QVariantList row;
        for (int column = 0; column < columns.size(); ++column) row.append(read.Value(column));
        rows.append(row);
    }
    return rows;
}

// The honest limit: the rows the save wrote, inserted again through one
// prepared statement per table in one transaction, committed as the save is.
double PlainInsertSeconds() {
    QStringList ancestorColumns, treeColumns;
    const QVector<QVariantList> ancestors = Rows("Ancestors", ancestorColumns);
    const QVector<QVariantList> tree = Rows("ProfileAhnentafel", treeColumns);
    QElapsedTimer clock;
    clock.start();
    {
        Transaction transaction(*App::db);
        for (const auto& [table, columns, rows] :
             {std::tuple{"Ancestors", ancestorColumns, &ancestors},
              std::tuple{"ProfileAhnentafel", treeColumns, &tree}}) {
            Statement insert(*App::db, QString("INSERT INTO %1 (%2) VALUES (?%3)")
                                           .arg(table, columns.join(", "),
                                                QString(", ?").repeated(columns.size() - 1)));
            for (const QVariantList& row : *rows) {
                insert.Bind(row);
                insert.Step();
                insert.Reset();
            }
        }
        transaction.Commit();
    }
    return clock.nsecsElapsed() / 1e9;
}

void BM_GedcomSave(benchmark::State& state) {
    const int people = int(state.range(0));
    const bool collapsed = state.range(1) != 0;
    QTemporaryDir folder;
    const std::unique_ptr<GedcomStaging> staging =
        StagedFile(collapsed ? GedcomFileGenerator::CollapsedTree(people, 16)
                             : GedcomFileGenerator::FullTree(people),
                   folder);
    const qint64 root =
        staging->GetData("SELECT Id FROM Ancestors WHERE GedcomId = 1")->Integer("Id");
    for (auto _ : state) {
        OpenBenchDatabase(folder);
        BenchMain main;
        MainLink::Install(&main);
        QElapsedTimer clock;
        clock.start();
        if (!GedcomSave::Save(*staging, 1, root, {})) state.SkipWithError("not saved");
        const double saveSeconds = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(saveSeconds);
        state.counters["people"] = people;
        state.counters["copied"] =
            double(App::db->Query("SELECT count(*) FROM Ancestors").Value(0).toLongLong());
        state.counters["tree rows"] =
            double(App::db->Query("SELECT count(*) FROM ProfileAhnentafel").Value(0).toLongLong());
        const double limitSeconds = PlainInsertSeconds();
        state.counters["inserts s"] = limitSeconds;
        state.counters["save/inserts"] = saveSeconds / limitSeconds;
        CloseBenchDatabase();
        QFile::remove(folder.filePath("bench.sqlite"));
    }
}

}  // namespace

// Args: people, collapsed. 3,000 people whose cousins marry over 16
// generations give a tree of 65,535 numbers; 100,000 in one full tree give
// 65,535 copied people. The targets: under 1 s and within 10 s.
BENCHMARK(BM_GedcomSave)
    ->Args({3000, 1})
    ->Args({100000, 0})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Args: people. 3,000 is the size of a typical published royal tree; the
// targets are under 0.5 s for it and within 5 s for 100,000.
BENCHMARK(BM_GedcomLoad)
    ->Arg(3000)
    ->Arg(100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
