// Times the six CSV exports of whole tables in encrypted databases of 10,000,
// 30,000 and 100,000 relatives, each with ten DNA segments and ten
// triangulations, two keys, five ancestors, one map segment and, for half of
// them, two note pages. Every export runs at the smallest database first,
// then at the next: "x smallest" gives each export's time over its time at
// 10,000 relatives. Each export is one joined query streamed to a file; it is
// measured against a plain export (PlainExport) that steps the same query by
// plain prepared statements, builds the same cells (made spreadsheet-safe and
// quoted, numbers formatted) and writes the same bytes through the same
// atomic file, checked byte for byte before timing; and against the same
// query stepped with every column read but nothing written, in the same
// rounds. The peak resident memory while an export runs is printed too: it
// must not grow with the rows.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <charconv>
#include <memory>
#include <mutex>
#include <vector>

#include "BenchDatabase.h"
#include "BenchGrowth.h"
#include "BenchTiming.h"
#include "common/SourceLookups.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "import/CsvExport.h"
#include "options/TableExport.h"

namespace {

constexpr int kRounds = 5;

void Seed(qint64 rows, const QString& insert) {
    App::db->Execute(kNumberSeries.arg(rows) + insert);
}

void SeedTables(qint64 relativeCount) {
    Transaction work(*App::db);
    const qint64 segments = 10 * relativeCount;
    const QString relatives = QString::number(relativeCount);
    Seed(relativeCount,
         "INSERT INTO Relatives (Id, Relative_Name, Sex, Contact_Email, Status, Surname_List, "
         "Short_Note) SELECT i, 'Relative ' || i, 'F', 'r' || i || '@x.org', "
         "i % 16, 'Smith;Lee', 'note' FROM n");
    // The first half of the relatives have two pages each, the rest none.
    Seed(relativeCount,
         "INSERT INTO RelativeNotes (RelativeId, DateCreated, DateUpdated, Research_Notes) "
         "SELECT 1 + i % " +
             QString::number(relativeCount / 2) +
             ", '2024-01-' || (10 + i % 19) || ' 10:00:00', '2024-02-01 10:00:00', "
             "'Page ' || i || char(10) || 'It''s \"two\"' || char(13, 10) || '=formula' FROM n");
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

// The export written plainly, in UTF-8 straight from the engine's bytes.
class PlainExport {
  public:
    explicit PlainExport(const TableExport& exporter) : m_exporter(exporter) {
        for (const Sources& source : App::SourceList) {
            if (source.SourceCode >= qint64(m_sourceNames.size()))
                m_sourceNames.resize(source.SourceCode + 1);
            m_sourceNames[source.SourceCode] =
                Globals::ToMatchSource(source.SourceCode, false).toUtf8();
        }
    }

    void WriteTo(const QString& path) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("plain export: no file");
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        m_buffer = m_exporter.header.toUtf8() + m_endOfLine;
        std::lock_guard lock(App::db->Mutex());
        const QByteArray sql = m_exporter.query.toUtf8();
        sqlite3_stmt* row = nullptr;
        if (sqlite3_prepare_v2(App::db->Handle(), sql.constData(), int(sql.size()), &row,
                               nullptr) != SQLITE_OK)
            throw std::runtime_error("plain export: no query");
        const int last = int(m_exporter.fields.size()) - 1;
        while (sqlite3_step(row) == SQLITE_ROW) {
            if (m_exporter.requiredColumn >= 0 && IsBlank(row, m_exporter.requiredColumn)) continue;
            for (int column = 0; column <= last; ++column) {
                AppendField(row, column);
                m_buffer += column == last ? m_endOfLine : QByteArrayView(",");
            }
            if (m_buffer.size() >= 64 * 1024) {
                file.write(m_buffer);
                m_buffer.resize(0);
            }
        }
        sqlite3_finalize(row);
        file.write(m_buffer);
        if (!file.commit()) throw std::runtime_error("plain export: not written");
    }

  private:
    static QByteArrayView Bytes(sqlite3_stmt* row, int column) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
        return {text, text ? sqlite3_column_bytes(row, column) : 0};
    }

    static bool IsBlank(sqlite3_stmt* row, int column) {
        const QByteArrayView text = Bytes(row, column);
        for (const char c : text) {
            if (uchar(c) >= 0x80) return QString::fromUtf8(text).trimmed().isEmpty();
            if (c != ' ' && (c < '\t' || c > '\r')) return false;
        }
        return true;
    }

    void AppendField(sqlite3_stmt* row, int column) {
        switch (m_exporter.fields.at(column)) {
            case TableExport::Field::Text:
                return AppendText(Bytes(row, column));
            case TableExport::Field::Integer:
                return AppendDigits(sqlite3_column_int64(row, column));
            case TableExport::Field::Real:
                return AppendDigits(sqlite3_column_double(row, column), std::chars_format::fixed,
                                    1);
            case TableExport::Field::SourceName: {
                const qint64 code = sqlite3_column_int64(row, column);
                return AppendText(code >= 0 && code < qint64(m_sourceNames.size())
                                      ? QByteArrayView(m_sourceNames[code])
                                      : QByteArrayView());
            }
        }
    }

    template <typename Number, typename... Format>
    void AppendDigits(Number value, Format... format) {
        char digits[40];
        const auto end = std::to_chars(digits, digits + sizeof digits, value, format...).ptr;
        m_buffer += '"';
        m_buffer.append(digits, end - digits);
        m_buffer += '"';
    }

    // Quoted, each line that a spreadsheet would run as a formula given a
    // leading "'", quotes doubled and line breaks made ";".
    void AppendText(QByteArrayView text) {
        QByteArray decoded;
        if (!std::all_of(text.begin(), text.end(), [](char c) { return uchar(c) < 0x80; }) &&
            (!text.isValidUtf8() || text.startsWith("\xef\xbb\xbf"))) {
            decoded = QString::fromUtf8(text).toUtf8();
            text = decoded;
        }
        m_buffer += '"';
        const char* const begin = text.data();
        const char* const end = begin + text.size();
        const char* plain = begin;  // the first byte not yet appended
        bool lineStart = true;
        for (const char* at = begin; at != end;) {
            if (lineStart && StartsFormula(at, end, at == begin)) m_buffer += '\'';
            lineStart = false;
            const char c = *at++;
            if (c != '"' && c != '\n' && c != '\r') continue;
            m_buffer.append(plain, at - 1 - plain);
            if (c == '"') {
                m_buffer += "\"\"";
            } else {
                m_buffer += ';';
                // A carriage return that opens the text belongs to its first line.
                lineStart = !(c == '\r' && at - 1 == begin);
                if (c == '\r' && at != end && *at == '\n') {
                    if (!m_crLfIsOneBreak) m_buffer += ';';
                    ++at;
                    lineStart = true;
                }
            }
            plain = at;
        }
        m_buffer.append(plain, end - plain);
        m_buffer += '"';
    }

    // The line at "at" opens with a formula sign and is no negative number;
    // a carriage return opening the text belongs to its first line.
    static bool StartsFormula(const char* at, const char* end, bool isFirst) {
        const char c = *at;
        if (c == '\r') return isFirst;
        if (c != '=' && c != '+' && c != '-' && c != '@' && c != '\t') return false;
        if (c != '-') return true;
        const char* p = at + 1;
        if (p != end && *p == '.') ++p;
        if (p == end || *p < '0' || *p > '9') return true;
        for (; p != end && *p != '\n' && *p != '\r'; ++p)
            if ((*p < '0' || *p > '9') && *p != '.' && *p != ',') return true;
        return false;
    }

    const TableExport& m_exporter;
    std::vector<QByteArray> m_sourceNames;
    const QByteArray m_endOfLine = Globals::EndOfLine().toUtf8();
    const bool m_crLfIsOneBreak = Globals::EndOfLine().size() == 2;
    QByteArray m_buffer;
};

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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
    const QString plainPath = path + ".plain";
    PlainExport plain(exporter);
    for (auto _ : state) {
        plain.WriteTo(plainPath);
        if (exporter.WriteTo(path) != TableExport::Outcome::Written ||
            Contents(path) != Contents(plainPath)) {
            state.SkipWithError("the plain export wrote other bytes");
            return;
        }
        const Timing timing =
            Measure([&] { plain.WriteTo(plainPath); }, [&] { exporter.WriteTo(path); }, kRounds);
        const Timing read =
            Measure([&] { ReadEveryColumn(exporter); }, [&] { exporter.WriteTo(path); }, kRounds);
        const qint64 before = StatusKilobytes("VmRSS:");
        ResetPeak();
        const bool written = exporter.WriteTo(path) == TableExport::Outcome::Written;
        state.SetIterationTime(timing.seconds);
        state.counters["export ms"] = timing.seconds * 1000;
        state.counters["plain ms"] = timing.bare * 1000;
        state.counters["export/plain"] = timing.ratio;
        state.counters["x smallest"] =
            TimesSmallest(exporter.fileName.toStdString(), relatives, timing.seconds);
        state.counters["plain x smallest"] =
            TimesSmallest("plain " + exporter.fileName.toStdString(), relatives, timing.bare);
        state.counters["read all ms"] = read.bare * 1000;
        state.counters["export/read all"] = read.ratio;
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
