// Measures a relatives import as the import thread runs it: generated lines in
// the FTDNA Family Finder layout go through the relative loop (parse, key
// lookups, relative writer, profile link) in batched transactions on an
// encrypted database: once into an empty database, once more over the
// relatives that the first run stored. In the same run the plain import does
// the same work by plain prepared statements in one transaction: each line's
// fields split and cleaned as the import cleans them (runs of spaces, the
// surname list by the program's own rule), the key looked up, then a new
// relative's relative, key and profile rows inserted, or a stored relative's
// row and profile row read and those of the three rows that differ updated. Both must leave
// the three tables identical, column by column; each runs at three sizes.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <algorithm>
#include <chrono>

#include "BarePrepared.h"
#include "BenchDatabase.h"
#include "BenchGrowth.h"
#include "BenchSizes.h"
#include "BenchTiming.h"
#include "app/App.h"
#include "common/Relationships.h"
#include "common/TextHelpers.h"
#include "import/ImportWorker.h"
#include "import/RelativeImport.h"
#include "records/Profile.h"
#include "records/Relative.h"

namespace {

using namespace std::chrono_literals;

QStringList Lines(qint64 count) {
    QStringList lines;
    for (qint64 i = 0; i < count; ++i) {
        lines.append(QString("Kit %1 Person~~~~2024-01-02~2nd-4th~3rd~%2~20~~kit%1@example.org~"
                             "Smith/Jones~R1b~H1~note %1")
                         .arg(i)
                         .arg(7 + i % 70));
    }
    return lines;
}

void Run(const QStringList& lines) {
    auto profile = std::make_shared<Profile>();
    profile->Id = 1;
    RelativeImport::Settings settings;
    settings.InputColumns = "26:1;27:1;31:11;37:14;40:13;38:15;42:12;48:8";
    settings.MatchSource = "FTDNA";
    settings.UseCurrentProfile = true;
    settings.MinimumColumnCount = 15;
    settings.CurrentProfile = profile;
    settings.Options = App::Options;
    ImportSnapshot snapshot;
    snapshot.ImportType = Globals::eImportType::Relatives;
    snapshot.Lines = lines;
    snapshot.ProfileId = 1;
    snapshot.Options = App::Options;
    App::ImportState = App::ImportThreadState::Running;
    ImportWorker worker(std::move(snapshot),
                        std::make_unique<RelativeImport::RelativeImportLoop>(settings), 1min);
    worker.Run();
    App::ImportState = App::ImportThreadState::NotRunning;
    App::ErrorMessages.clear();
}

BareNewRelative Parse(const QString& line) {
    QStringList fields = line.split('~');
    for (QString& field : fields) field = Globals::RemoveDoubleSpaces(field);
    const double cM = fields.at(7).toDouble();
    return {.name = fields.at(0).toUtf8(),
            .maternal = fields.at(13).toUtf8(),
            .paternal = fields.at(12).toUtf8(),
            .surnames = Relative::FormatSurnameList(fields.at(11)).toUtf8(),
            .email = fields.at(10).toUtf8(),
            .note = fields.at(14).toUtf8(),
            .relationship = Globals::CalcRelationship(cM).toUtf8(),
            .cM = cM};
}

// Whether the column of the row holds the text (a null holds the empty text).
bool Holds(sqlite3_stmt* row, int column, const QByteArray& utf8) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return QByteArrayView(text, sqlite3_column_bytes(row, column)) == QByteArrayView(utf8);
}

// Steps the bound read once and resets it: whether it found a row that holds
// the values.
template <typename Check>
bool FoundHolding(Prepared& read, const Check& holds) {
    sqlite3_stmt* row = read.Handle();
    const bool same = sqlite3_step(row) == SQLITE_ROW && holds(row);
    sqlite3_reset(row);
    return same;
}

void BareImport(const QStringList& lines) {
    InBareTransaction([&lines] {
        Prepared findKey(
            "SELECT RelativeId, Id, MatchName FROM MatchKeys WHERE MatchKey = ? AND MatchSource "
            "= 2 ORDER BY Id LIMIT 1");
        BareRelativeInserts newRelatives;
        Prepared readRelative(
            "SELECT Data_Source, Relative_Name, Contact_Name, Sex, Maternal_Haplogroup, "
            "Paternal_Haplogroup, Ethnicity, Surname_List, Family_Locations, Contact_Email, "
            "Contact_Phone, Short_Note, UserDefined, Status, hasAncestryHint FROM Relatives WHERE "
            "Id = ?");
        Prepared updateRelative(
            "UPDATE Relatives SET Data_Source = 2, Relative_Name = ?, Contact_Name = '', Sex = '', "
            "Maternal_Haplogroup = ?, Paternal_Haplogroup = ?, Ethnicity = '', Surname_List = ?, "
            "Family_Locations = '', Contact_Email = ?, Contact_Phone = '', Short_Note = ?, "
            "UserDefined = '', Status = 0, hasAncestryHint = 0 WHERE Id = ?");
        Prepared readLink(
            "SELECT Id, Segments, DNA_Shared, Relationship, Side FROM RelativeToProfile WHERE "
            "ProfileId = 1 AND RelativeId = ? ORDER BY Id LIMIT 1");
        Prepared updateLink(
            "UPDATE RelativeToProfile SET Segments = 0, DNA_Shared = ?, Relationship = ?, Side = "
            "'' WHERE Id = ?");
        Prepared updateKey("UPDATE MatchKeys SET MatchName = ? WHERE Id = ?");
        const QByteArray none;
        for (const QString& line : lines) {
            const BareNewRelative relative = Parse(line);
            sqlite3_stmt* key = findKey.Text(1, relative.name).Handle();
            if (sqlite3_step(key) != SQLITE_ROW) {
                sqlite3_reset(key);
                newRelatives.Insert(relative);
                continue;
            }
            const qint64 id = sqlite3_column_int64(key, 0);
            const qint64 keyId = sqlite3_column_int64(key, 1);
            const bool keyHolds = Holds(key, 2, relative.name);
            sqlite3_reset(key);
            // Only what differs is written.
            const bool relativeHolds = FoundHolding(readRelative.Integer(1, id), [&](auto* row) {
                return sqlite3_column_int64(row, 0) == 2 && Holds(row, 1, relative.name) &&
                       Holds(row, 2, none) && Holds(row, 3, none) &&
                       Holds(row, 4, relative.maternal) && Holds(row, 5, relative.paternal) &&
                       Holds(row, 6, none) && Holds(row, 7, relative.surnames) &&
                       Holds(row, 8, none) && Holds(row, 9, relative.email) &&
                       Holds(row, 10, none) && Holds(row, 11, relative.note) &&
                       Holds(row, 12, none) && sqlite3_column_int64(row, 13) == 0 &&
                       sqlite3_column_int64(row, 14) == 0;
            });
            if (!relativeHolds)
                updateRelative.Text(1, relative.name)
                    .Text(2, relative.maternal)
                    .Text(3, relative.paternal)
                    .Text(4, relative.surnames)
                    .Text(5, relative.email)
                    .Text(6, relative.note)
                    .Integer(7, id)
                    .Run();
            qint64 link = -1;
            const bool linkHolds = FoundHolding(readLink.Integer(1, id), [&](auto* row) {
                link = sqlite3_column_int64(row, 0);
                return sqlite3_column_int64(row, 1) == 0 &&
                       sqlite3_column_double(row, 2) == relative.cM &&
                       Holds(row, 3, relative.relationship) && Holds(row, 4, none);
            });
            if (!linkHolds)
                updateLink.Real(1, relative.cM).Text(2, relative.relationship).Integer(3, link).Run();
            if (!keyHolds) updateKey.Text(1, relative.name).Integer(2, keyId).Run();
        }
    });
}

// Every column of every row of the three tables the import writes, in the
// order of their Ids, each value with its stored type.
QStringList StoredRows() {
    QStringList rows;
    std::lock_guard lock(App::db->Mutex());
    for (const char* sql :
         {"SELECT * FROM Relatives ORDER BY Id", "SELECT * FROM RelativeToProfile ORDER BY Id",
          "SELECT * FROM MatchKeys ORDER BY Id"}) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(App::db->Handle(), sql, -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QString row;
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                const char* text =
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
                row += QString("%1:%2|")
                           .arg(sqlite3_column_type(statement, column))
                           .arg(QString::fromUtf8(text ? text : ""));
            }
            rows.append(row);
        }
        sqlite3_finalize(statement);
    }
    return rows;
}

// The thread's processor time of the work on a new database, after the lines
// were imported once when overStored; the rows of the tables it left.
std::pair<double, QStringList> OnNewDatabase(const QStringList& lines, bool overStored,
                                             const std::function<void()>& work) {
    QTemporaryDir folder;
    OpenBenchDatabase(folder);
    if (overStored) Run(lines);
    const double start = ThreadSeconds();
    work();
    const double seconds = ThreadSeconds() - start;
    QStringList rows = StoredRows();
    App::db.reset();
    return {seconds, rows};
}

constexpr int kRounds = 5;

void Import(benchmark::State& state, bool overStored) {
    App::InitializeStaticArrays();
    const QStringList lines = Lines(state.range(0));
    for (auto _ : state) {
        QVector<double> ratios;
        double fastest = 1e9, fastestBare = 1e9;
        for (int round = 0; round < kRounds; ++round) {
            const auto [bare, bareRows] =
                OnNewDatabase(lines, overStored, [&lines] { BareImport(lines); });
            const auto [seconds, rows] = OnNewDatabase(lines, overStored, [&lines] { Run(lines); });
            if (rows != bareRows) state.SkipWithError("the plain import left other rows");
            fastest = std::min(fastest, seconds);
            fastestBare = std::min(fastestBare, bare);
            ratios.append(seconds / bare);
        }
        state.SetIterationTime(fastest);
        state.counters["import ms"] = fastest * 1000;
        state.counters["bare ms"] = fastestBare * 1000;
        state.counters["import/bare"] = Median(ratios);
        state.counters["ratio lo"] = *std::min_element(ratios.begin(), ratios.end());
        state.counters["ratio hi"] = *std::max_element(ratios.begin(), ratios.end());
        const std::string work = overStored ? "stored" : "new";
        state.counters["x smallest"] = TimesSmallest(work, state.range(0), fastest);
        state.counters["bare x smallest"] =
            TimesSmallest(work + " bare", state.range(0), fastestBare);
    }
    state.SetItemsProcessed(state.iterations() * lines.size());
}

void BM_NewRelatives(benchmark::State& state) { Import(state, false); }
void BM_StoredRelatives(benchmark::State& state) { Import(state, true); }

BENCHMARK(BM_NewRelatives)->Apply(OnceAtThreeSizes<10000>);
BENCHMARK(BM_StoredRelatives)->Apply(OnceAtThreeSizes<10000>);

}  // namespace

BENCHMARK_MAIN();
