// Times the six CSV exports of whole tables in encrypted databases of 10,000,
// 30,000 and 100,000 relatives, each with ten DNA segments and ten
// triangulations, two keys, five ancestors and one map segment a relative.
// Every export runs at the smallest database first, then at the next: "x
// smallest" gives each export's time over its time at 10,000 relatives. Each export is one
// joined query streamed to a file; it is measured against the same query
// stepped with every column read (texts as strings, numbers as numbers), and
// against BareSeconds (stepped, no column read), in the same rounds. The peak resident memory while
// an export runs is printed too: it must not grow with the rows.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "BenchDatabase.h"
#include "BenchGrowth.h"
#include "BenchTiming.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "options/TableExport.h"

namespace {

constexpr int kRounds = 3;

void Seed(qint64 rows, const QString& insert) {
    App::db->Execute(kNumberSeries.arg(rows) + insert);
}

void SeedTables(qint64 relativeCount) {
    Transaction work(*App::db);
    const qint64 segments = 10 * relativeCount;
    const QString relatives = QString::number(relativeCount);
    Seed(relativeCount,
         "INSERT INTO Relatives (Id, Relative_Name, Sex, Contact_Email, Status, Surname_List, "
         "Short_Note, Research_Notes) SELECT i, 'Relative ' || i, 'F', 'r' || i || '@x.org', "
         "i % 16, 'Smith;Lee', 'note', 'line one' || char(10) || 'line \"two\"' FROM n");
    Seed(segments,
         "INSERT INTO Matches (ProfileId, RelativeId, Profile_Name, Relative_Name, Match_Source, "
         "Side, Grp, Chr, Start_Point, End_Point, cMs, SNPs, Notes) SELECT 1, 1 + i % " +
             relatives + ", 'Profile Person', 'Relative ' || (1 + i % " + relatives +
             "), 1 + i % 3, 'M', 'Group ' || i % 50, 1 + i % 23, (i % 2400) / 10.0, "
             "(i % 2400) / 10.0 + 2.5, 7 + i % 60, 500 + i % 3000, "
             "CASE WHEN i % 5 = 0 THEN '=note, ' || i END FROM n");
    Seed(relativeCount,
         "INSERT INTO Segments (ProfileId, SegmentName, Generation, Layer, Chr, Start_Point, "
         "End_Point, Side, Description) SELECT 1 + i % 2, 'Group ' || i % 50, 4, 1, 1 + i % 23, "
         "i % 200, i % 200 + 5.5, 'P', 'from ' || i FROM n");
    Seed(segments,
         "INSERT INTO Triangulations (RelativeId1, RelativeId2, MatchSource, Chr, Start_Point, "
         "End_Point) SELECT 1 + i % " +
             relatives + ", 1 + (i * 7) % " + relatives +
             ", 1 + i % 3, i % 24, (i % 2400) / 10.0, (i % 2400) / 10.0 + 3 FROM n");
    Seed(2 * relativeCount,
         "INSERT INTO MatchKeys (MatchSource, MatchKey, RelativeId) SELECT 1 + i % 3, 'kit' || i, "
         "1 + i % " +
             relatives + " FROM n");
    Seed(5 * relativeCount,
         "INSERT INTO Ahnentafel (RelativeId, Sequence, Name, Surname, BirthYear, BirthPlace, "
         "DeathYear, GrpName, StdSurname) SELECT 1 + i % " +
             relatives +
             ", i % 64, 'Ancestor ' || i, 'Smith', 1800 + i % 100, 'York, England', 1880, "
             "CASE WHEN i % 3 = 0 THEN 'Smiths' END, 'SMITH' FROM n");
    work.Commit();
}

// The export's query stepped with every column read as the program reads
// values: texts as strings, integers and reals as numbers.
void ReadEveryColumn(const TableExport& exporter) {
    Statement statement(*App::db, exporter.query);
    qint64 sum = 0;
    while (statement.Step()) {
        for (int column = 0; column < statement.ColumnCount(); ++column) {
            const bool isText = column >= exporter.fields.size() ||
                                exporter.fields.at(column) == TableExport::Field::Text;
            if (isText)
                sum += statement.Text(column).size();
            else
                sum += statement.Integer(column) + qint64(statement.Double(column));
        }
    }
    benchmark::DoNotOptimize(sum);
}

// A memory figure of the process in kB ("VmRSS:" resident now, "VmHWM:" the
// peak since the last reset); Linux's.
qint64 StatusKilobytes(const QByteArray& field) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').at(0).toLongLong();
    return -1;
}

void ResetPeak() {
    QFile clear("/proc/self/clear_refs");
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

class ExportFixture {
  public:
    explicit ExportFixture(qint64 relatives) : relatives(relatives) {
        OpenBenchDatabase(folder);
        SeedTables(relatives);
        App::SourceList = {Sources(1, "23andMe", "23", Qt::black, "", "", "", false, true, false),
                           Sources(2, "FTDNA", "FT", Qt::black, "", "", "", false, true, false),
                           Sources(3, "GedMatch", "GM", Qt::black, "", "", "", false, true, false)};
    }
    ~ExportFixture() { CloseBenchDatabase(); }
    const qint64 relatives;
    QTemporaryDir folder;
};

// The database of that many relatives; seeded anew when the size changes.
ExportFixture& Fixture(qint64 relatives) {
    static std::unique_ptr<ExportFixture> fixture;
    if (!fixture || fixture->relatives != relatives) {
        fixture.reset();
        fixture = std::make_unique<ExportFixture>(relatives);
    }
    return *fixture;
}

void BM_Export(benchmark::State& state, TableExport (*describe)()) {
    const TableExport exporter = describe();
    const qint64 relatives = state.range(0);
    const QString path = Fixture(relatives).folder.filePath(exporter.fileName);
    for (auto _ : state) {
        const Timing read =
            Measure([&] { ReadEveryColumn(exporter); }, [&] { exporter.WriteTo(path); }, kRounds);
        const Timing bare = Measure([&] { BareSeconds({exporter.query}); },
                                    [&] { exporter.WriteTo(path); }, kRounds);
        const qint64 before = StatusKilobytes("VmRSS:");
        ResetPeak();
        const bool written = exporter.WriteTo(path) == TableExport::Outcome::Written;
        state.SetIterationTime(read.seconds);
        state.counters["export ms"] = read.seconds * 1000;
        state.counters["read all ms"] = read.bare * 1000;
        state.counters["export/read all"] = read.ratio;
        state.counters["x smallest"] =
            TimesSmallest(exporter.fileName.toStdString(), relatives, read.seconds);
        state.counters["step only ms"] = bare.bare * 1000;
        state.counters["export/step only"] = bare.ratio;
        state.counters["peak growth MB"] = (StatusKilobytes("VmHWM:") - before) / 1024.0;
        state.counters["file MB"] = QFile(path).size() / 1e6;
        state.counters["written"] = written;
    }
}

TableExport Ahnentafels() { return TableExport::Ahnentafels(false); }

}  // namespace

// Every export at one size before any at the next, so each database is
// seeded once.
const bool registered = [] {
    const std::pair<const char*, TableExport (*)()> exports[] = {
        {"ChromosomeBrowser", TableExport::ChromosomeBrowser},
        {"Relatives", TableExport::Relatives},
        {"MapSegments", TableExport::MapSegments},
        {"Triangulations", TableExport::Triangulations},
        {"RelativeKeys", TableExport::RelativeKeys},
        {"Ahnentafels", Ahnentafels}};
    for (const qint64 relatives : {10000, 30000, 100000}) {
        for (const auto& [name, describe] : exports) {
            benchmark::RegisterBenchmark((std::string("BM_Export/") + name).c_str(), BM_Export,
                                         describe)
                ->Arg(relatives)
                ->UseManualTime()
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

BENCHMARK_MAIN();
