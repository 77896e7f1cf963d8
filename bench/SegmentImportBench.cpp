// Imports a generated FTDNA chromosome browser file of one million lines
// (20,000 matches) the way the program does: the built-in template read from
// its row, the file read by the CSV reader, the segment loop run by the
// import thread's body on an encrypted database. In the same run the same
// segment rows, with the rows of the relatives that the import made for them
// (the relative, its key and its profile link, each before the relative's
// first segment, as the import writes them), go into a second encrypted
// database by plain prepared inserts in one transaction (same schema, indexes
// and page cache), the floor that the import is measured against, bound by
// the engine's own typed calls as a C program binds them. Each runs on a new file of 4 KiB cipher pages,
// as the program makes them, and on one of 1 KiB pages, as earlier versions
// made them. On a shared machine the speed drifts between
// the two: run with --benchmark_repetitions=5 and read the medians. The peak
// memory holds for the first repetition only, as the allocator keeps what the
// rows read back for the plain insert took.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "BenchGrowth.h"
#include "SegmentFileGenerator.h"
#include "app/App.h"
#include "db/CipherPages.h"
#include "db/Database.h"
#include "db/DatabaseKey.h"
#include "db/RowSet.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "import/BuiltinTemplates.h"
#include "import/ImportLoops.h"
#include "import/ImportWorker.h"
#include "import/SegmentImport.h"
#include "import/TemplateRows.h"
#include "records/DataTemplate.h"
#include "support/OldPageFiles.h"
#include "support/ScriptedPlatform.h"

namespace {

using namespace std::chrono_literals;

const QString kChromosomeBrowser =
    "2: Import Chromosome Browser data via the Chromosome Browser File";
constexpr qint64 kSegmentsPerMatch = 50;

const QStringList kSegmentColumns = {
    "ProfileId", "Profile_Name",  "RelativeId",    "Relative_Name", "Match_Source", "Side",
    "Grp",       "Chr",           "Start_Point",   "End_Point",     "cMs",          "SNPs",
    "Notes",     "Maternal_MRCA", "Paternal_MRCA", "isHidden",      "Date_Added"};

// This thread's processor time in seconds: steadier than the wall clock on a
// shared machine, as it leaves out the time that other work takes the processor.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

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

// A new encrypted database through the program's own open path, in the
// temporary home's data folder, made first as the program makes it, or one
// of the old page size as earlier versions made it.
void OpenNewDatabase(const QString& name, int pageSize) {
    App::db.reset();
    App::isConnected = false;
    App::Options.CurrentDatabase = name;
    App::Options.dbFolder = QDir(App::DataFolderPath()).filePath(name);
    // A remembered database opens only when its file is there.
    if (pageSize == CipherPages::kOldFiles)
        OldPageFiles::Make(App::Options.dbFolder, Globals::DatabaseKey());
    else
        App::CreateTSKDatabase(App::Options.dbFolder);
    App::isConnected = App::OpenDatabase();
    if (!App::isConnected || App::db->CipherPageSize() != pageSize)
        throw std::runtime_error("the database did not open with its page size");
}

std::shared_ptr<Profile> AddProfile(bool withKey) {
    auto profile = std::make_shared<Profile>();
    profile->ProfileName = "Profile Person";
    profile->Id = App::db->InsertRow("Profiles", {"Name"}, {profile->ProfileName});
    if (withKey) {
        const qint64 keyId =
            App::db->InsertRow("ProfileKeys", {"ProfileId", "ProfileKey", "SourceName"},
                               {profile->Id, "B12345", "FTDNA"});
        profile->ProfileKeys = {{keyId, profile->Id, "B12345", "FTDNA"}};
    }
    return profile;
}

DataTemplate StoredTemplate() {
    for (const QString& row : BuiltinTemplates::Rows()) {
        const std::optional<DataTemplate> parsed = TemplateRows::Parse(row);
        if (parsed && parsed->Description == kChromosomeBrowser)
            Globals::AddTemplateToDatabase(row);
    }
    return DataTemplate(
        App::GetData("SELECT * FROM Templates WHERE Description = ?", {kChromosomeBrowser}));
}

// Reads the file as the import's file dialog does and runs the loop to its end
// on this thread through the import thread's body.
void Import(ScriptedPlatform& platform, const QString& path, std::shared_ptr<Profile> profile) {
    const DataTemplate chosen = StoredTemplate();
    platform.fileNames = {path};
    std::optional<Utf8Lines> lines = App::ReadCSVFile(chosen.Description);
    if (!lines) throw std::runtime_error("the file was not read");
    if (chosen.HasHeaderRow) lines->TakeFirst();
    App::AddToLog({}, "FTDNA: " + chosen.Description, App::eLogFile::StartLog);
    const Globals::eImportType type = ImportLoops::TypeOf(chosen.DatabaseTable);
    ImportSnapshot snapshot;
    snapshot.ImportType = type;
    snapshot.Lines = std::move(*lines);
    snapshot.ProfileId = profile->Id;
    snapshot.ProfileName = profile->ProfileName;
    snapshot.Options = App::Options;
    App::ImportState = App::ImportThreadState::Running;
    ImportWorker worker(
        std::move(snapshot),
        ImportLoops::Make(type, ImportFields::FromTemplate(chosen, profile, App::Options)), 1min);
    worker.Run();
    App::ImportState = App::ImportThreadState::NotRunning;
}

struct Seconds {
    double wall = 0;
    double processor = 0;
};

// Every column of a table, in its order.
QStringList ColumnsOf(const QString& table) {
    QStringList columns;
    RowSet info = App::db->Query("PRAGMA table_info(" + table + ")");
    for (; !info.AfterLastRow(); info.MoveToNextRow()) columns.append(info.Text("name"));
    return columns;
}

// The rows that the import wrote, with every column: the profiles before it,
// then the relatives it made with their keys and profile links, and the
// segments.
struct StoredRows {
    std::vector<QVariantList> profiles;
    QStringList relativeColumns = ColumnsOf("Relatives");
    QStringList keyColumns = ColumnsOf("MatchKeys");
    QStringList linkColumns = ColumnsOf("RelativeToProfile");
    std::vector<QVariantList> relatives;
    std::vector<QVariantList> keys;
    std::vector<QVariantList> links;
    std::vector<QVariantList> segments;
};

std::vector<QVariantList> Read(const QString& table, const QStringList& columns) {
    std::vector<QVariantList> rows;
    RowSet stored =
        App::db->Query("SELECT " + columns.join(", ") + " FROM " + table + " ORDER BY Id");
    for (; !stored.AfterLastRow(); stored.MoveToNextRow()) {
        QVariantList values;
        for (const QString& column : columns) values.append(stored.Value(column));
        rows.push_back(std::move(values));
    }
    return rows;
}

void Insert(const QString& table, const QStringList& columns,
            const std::vector<QVariantList>& rows) {
    Statement insert(*App::db, "INSERT INTO " + table + " (" + columns.join(", ") + ") VALUES (" +
                                   QStringList(columns.size(), "?").join(", ") + ")");
    for (const QVariantList& values : rows) {
        insert.Execute(values);
        insert.Reset();
    }
}

// A stored value as a C program holds it: its storage class and its value,
// texts in UTF-8.
struct BareCell {
    int type = SQLITE_NULL;
    qint64 integer = 0;
    double real = 0;
    QByteArray text;
};

BareCell ToBareCell(const QVariant& value) {
    BareCell cell;
    if (value.isNull()) return cell;
    switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::LongLong:
            cell.type = SQLITE_INTEGER;
            cell.integer = value.toLongLong();
            break;
        case QMetaType::Double:
            cell.type = SQLITE_FLOAT;
            cell.real = value.toDouble();
            break;
        default:
            cell.type = SQLITE_TEXT;
            cell.text = value.toString().toUtf8();
    }
    return cell;
}

std::vector<std::vector<BareCell>> ToBareRows(const std::vector<QVariantList>& rows) {
    std::vector<std::vector<BareCell>> bare;
    bare.reserve(rows.size());
    for (const QVariantList& values : rows) {
        std::vector<BareCell> cells;
        for (const QVariant& value : values) cells.push_back(ToBareCell(value));
        bare.push_back(std::move(cells));
    }
    return bare;
}

// An insert by the engine's own calls: one prepared statement, typed binds.
class BareInsert {
  public:
    BareInsert(const QString& table, const QStringList& columns) {
        const QByteArray sql = ("INSERT INTO " + table + " (" + columns.join(", ") +
                                ") VALUES (" + QStringList(columns.size(), "?").join(", ") + ")")
                                   .toUtf8();
        if (sqlite3_prepare_v2(Handle(), sql.constData(), -1, &m_insert, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(Handle()));
    }
    ~BareInsert() { sqlite3_finalize(m_insert); }
    BareInsert(const BareInsert&) = delete;
    BareInsert& operator=(const BareInsert&) = delete;

    void Row(const std::vector<BareCell>& cells) {
        for (int i = 0; i < int(cells.size()); ++i) {
            const BareCell& cell = cells[size_t(i)];
            if (cell.type == SQLITE_INTEGER) sqlite3_bind_int64(m_insert, i + 1, cell.integer);
            else if (cell.type == SQLITE_FLOAT) sqlite3_bind_double(m_insert, i + 1, cell.real);
            else if (cell.type == SQLITE_TEXT)
                sqlite3_bind_text(m_insert, i + 1, cell.text.constData(), int(cell.text.size()),
                                  SQLITE_STATIC);
            else sqlite3_bind_null(m_insert, i + 1);
        }
        if (sqlite3_step(m_insert) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(Handle()));
        sqlite3_reset(m_insert);
    }

  private:
    static sqlite3* Handle() { return App::db->Handle(); }
    sqlite3_stmt* m_insert = nullptr;
};

// The rows of each relative, by its Id (the first column of Relatives, the
// second of MatchKeys and RelativeToProfile).
std::map<qint64, std::vector<std::vector<BareCell>>> ByRelative(
    const std::vector<QVariantList>& rows, int idColumn) {
    std::map<qint64, std::vector<std::vector<BareCell>>> byRelative;
    for (const QVariantList& values : rows) {
        std::vector<BareCell> cells;
        for (const QVariant& value : values) cells.push_back(ToBareCell(value));
        byRelative[values.at(idColumn).toLongLong()].push_back(std::move(cells));
    }
    return byRelative;
}

using ByRelativeRows = std::map<qint64, std::vector<std::vector<BareCell>>>;

// The rows in the import's order: each new relative's row, keys and links
// before its first segment. Not inlined, so that a profile shows it whole.
[[gnu::noinline]] void InsertInOrder(const StoredRows& rows,
                                     const std::vector<std::vector<BareCell>>& segments,
                                     ByRelativeRows relatives, ByRelativeRows keys,
                                     ByRelativeRows links) {
    const int relativeOfSegment = int(kSegmentColumns.indexOf("RelativeId"));
    BareInsert relativeInsert("Relatives", rows.relativeColumns);
    BareInsert keyInsert("MatchKeys", rows.keyColumns);
    BareInsert linkInsert("RelativeToProfile", rows.linkColumns);
    BareInsert segmentInsert("Matches", kSegmentColumns);
    const auto insertAll = [](BareInsert& insert, ByRelativeRows& byRelative, qint64 relative) {
        const auto found = byRelative.find(relative);
        if (found == byRelative.end()) return;
        for (const std::vector<BareCell>& cells : found->second) insert.Row(cells);
        byRelative.erase(found);
    };
    for (const std::vector<BareCell>& segment : segments) {
        const qint64 relative = segment[size_t(relativeOfSegment)].integer;
        insertAll(relativeInsert, relatives, relative);
        insertAll(keyInsert, keys, relative);
        insertAll(linkInsert, links, relative);
        segmentInsert.Row(segment);
    }
}

// The segments by prepared statements of typed binds in one transaction,
// after their profiles; each new relative's row, keys and profile links go
// in before its first segment, as the import writes them. Gives the seconds
// of the relatives and segments.
Seconds RawInsert(const StoredRows& rows, int pageSize) {
    const std::vector<std::vector<BareCell>> segments = ToBareRows(rows.segments);
    auto relatives = ByRelative(rows.relatives, int(rows.relativeColumns.indexOf("Id")));
    auto keys = ByRelative(rows.keys, int(rows.keyColumns.indexOf("RelativeId")));
    auto links = ByRelative(rows.links, int(rows.linkColumns.indexOf("RelativeId")));
    OpenNewDatabase("raw.sqlite", pageSize);
    // The page cache that the import stores its rows with.
    App::db->Execute("PRAGMA cache_size = " + QString::number(-SegmentImport::kStoreCacheKiB));
    Transaction work(*App::db);
    Insert("Profiles", {"Id", "Name"}, rows.profiles);
    QElapsedTimer clock;
    clock.start();
    const double processorStart = ThreadSeconds();
    InsertInOrder(rows, segments, std::move(relatives), std::move(keys), std::move(links));
    work.Commit();
    return {clock.nsecsElapsed() / 1e9, ThreadSeconds() - processorStart};
}

void BM_SegmentFileImport(benchmark::State& state) {
    const qint64 lines = state.range(0);
    const bool profileKey = state.range(1) != 0;
    const int pageSize = int(state.range(2));
    for (auto _ : state) {
        QTemporaryDir home;
        qputenv("HOME", home.path().toUtf8());
        QDir(home.path()).mkpath("Documents/Tesselkin");
        ScriptedPlatform platform;
        App::InitializeApp();
        const QString path = QDir(home.path()).filePath("ChromosomeBrowser.csv");
        const qint64 bytes = SegmentFileGenerator(lines, lines / kSegmentsPerMatch).WriteFile(path);
        OpenNewDatabase("import.sqlite", pageSize);
        const std::shared_ptr<Profile> profile = AddProfile(profileKey);
        ResetPeakMemory();
        const double before = PeakMegabytes();

        QElapsedTimer clock;
        clock.start();
        const double processorStart = ThreadSeconds();
        Import(platform, path, profile);
        const double importSeconds = clock.nsecsElapsed() / 1e9;
        const double importProcessor = ThreadSeconds() - processorStart;
        const double peak = PeakMegabytes();
        state.SetIterationTime(importSeconds);

        StoredRows rows;
        rows.profiles = Read("Profiles", {"Id", "Name"});
        rows.relatives = Read("Relatives", rows.relativeColumns);
        rows.keys = Read("MatchKeys", rows.keyColumns);
        rows.links = Read("RelativeToProfile", rows.linkColumns);
        rows.segments = Read("Matches", kSegmentColumns);
        const Seconds raw = RawInsert(rows, pageSize);
        App::db.reset();
        App::isConnected = false;

        state.counters["x smallest"] = TimesSmallest(
            "import " + std::to_string(profileKey) + " " + std::to_string(pageSize), lines,
            importSeconds);
        state.counters["page KiB"] = pageSize / 1024;
        state.counters["segments"] = double(rows.segments.size());
        state.counters["lines/s"] = lines / importSeconds;
        state.counters["raw rows/s"] = rows.segments.size() / raw.wall;
        state.counters["import/raw"] = importSeconds / raw.wall;
        state.counters["import/raw cpu"] = importProcessor / raw.processor;
        state.counters["peak MB"] = peak;
        state.counters["peak/file"] = peak * 1024 * 1024 / bytes;
        state.counters["MB before"] = before;
        state.counters["file MB"] = bytes / 1024.0 / 1024.0;
    }
}

}  // namespace

// Args: lines (50 per match), whether the profile has its FTDNA key (every
// line then also names a pair of the profile's key and the match), and the
// cipher page size. The first three grow the file tenfold; "x smallest" gives
// each run's time over the smallest file's of the same key and page size.
BENCHMARK(BM_SegmentFileImport)
    ->Args({100000, 0, CipherPages::kNewFiles})
    ->Args({300000, 0, CipherPages::kNewFiles})
    ->Args({1000000, 0, CipherPages::kNewFiles})
    ->Args({100000, 0, CipherPages::kOldFiles})
    ->Args({1000000, 0, CipherPages::kOldFiles})
    ->Args({1000000, 1, CipherPages::kNewFiles})
    ->Args({1000000, 1, CipherPages::kOldFiles})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

