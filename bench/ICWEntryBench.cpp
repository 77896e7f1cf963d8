// Measures the ICW entry window's two heavy steps on generated data: reading a
// shared-matches page of 1,000 matches (a few MB of markup) against one pass
// over the text that cuts it at its quotes by views and copies the pieces that
// are read, and saving 1,000 ICWs of which half are new relatives on an
// encrypted database against plain inserts of the same rows.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>

#include "BenchDatabase.h"
#include "common/Dates.h"
#include "common/Relationships.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "relatives/RelativeICWSave.h"
#include "relatives/SharedMatchesPage.h"
#include "support/ScriptedPlatform.h"

namespace {

using namespace Qt::Literals::StringLiterals;

constexpr qint64 kSource = 2;
constexpr int kRounds = 5;
// A save ends in a commit that waits for the disk: more rounds steady its median.
constexpr int kSaveRounds = 9;
const QString kDomain = "https://www.example-dna.com";

QString Key(qint64 i) { return QString("KEY-%1").arg(i, 6, 10, QChar('0')); }

double Median(QVector<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// The plainest walk that finds what the page's read finds: views between
// quotes, each one's first letter after its '>' looked at, the few that may be
// read compared with the texts that are read, and those that are copied (a
// name is the piece in front of its relationship column).
qsizetype ScanPieces(const QString& html, const QString& link) {
    static const QLatin1StringView kRead[] = {
        "relationshipCol"_L1, "userCardSubTitle managedText"_L1, "Shared DNA:"_L1,
        "Search for"_L1, "additionalInfoCol"_L1};
    QStringList copied;
    QStringView previous;
    for (qsizetype start = 0;;) {
        const qsizetype end = html.indexOf(u'"', start);
        QStringView piece = QStringView(html).mid(start, (end < 0 ? html.size() : end) - start);
        while (piece.startsWith(u'>')) piece = piece.sliced(1);
        // ASCII letters lower-cased: the texts read begin with them.
        const char16_t first = piece.isEmpty() ? 0 : piece.front().unicode() | 0x20;
        if (first == u'h' && piece.startsWith(link, Qt::CaseInsensitive)) {
            copied.append(piece.toString());
        } else if (first == u'r' || first == u'u' || first == u's' || first == u'a') {
            for (const QLatin1StringView text : kRead) {
                if (!piece.startsWith(text, Qt::CaseInsensitive)) continue;
                copied.append((text == kRead[0] ? previous : piece).toString());
                break;
            }
        }
        if (end < 0) return copied.size();
        previous = piece;
        start = end + 1;
    }
}

// A page as the browser copies it: each match card carries a few kB of styling
// markup around its link, name, shared DNA and common-ancestor column.
QString GeneratedPage(qint64 matches) {
    const QString filler =
        QString("<div class=\"card-style padding-small color-neutral\" data-x=\"1\"></div>")
            .repeated(40);
    QString html =
        "Version:0.9\r\nSourceURL:" + kDomain + "/discoveryui-matches/list/OWNER/\r\n<html>";
    html += "<input placeholder=\"Search for Page Owner in shared matches\">";
    for (qint64 i = 0; i < matches; ++i) {
        const QString link =
            "<a href=\"" + kDomain + "/discoveryui-matches/compare/o/with/" + Key(i) + "\">";
        html += filler + link + link + "Match " + QString::number(i) +
                "</a><div class=\"relationshipCol\">4th cousin</div>" + filler +
                "<div class=\"s\">Shared DNA: " + QString::number(20 + i % 300) + " cM across " +
                QString::number(1 + i % 9) + " segments</div>" +
                "<div class=\"additionalInfoCol\"></div>";
        if (i % 7 == 0)
            html += "<span class=\"c\">Common ancestor</span><div class=\"additionalInfoCol\">";
    }
    return html + "</html>";
}

void BM_ReadSharedMatchesPage(benchmark::State& state) {
    const QString html = GeneratedPage(state.range(0));
    const QString link = kDomain + "/discoveryui-matches";
    for (auto _ : state) {
        QVector<double> reads, bares;
        qsizetype rows = 0;
        for (int round = 0; round < kRounds; ++round) {
            QElapsedTimer clock;
            clock.start();
            const std::optional<SharedMatchesPage> page = ReadSharedMatchesPage(html, kDomain);
            reads.append(clock.nsecsElapsed() / 1e9);
            rows = page ? page->matches.size() : 0;
            clock.restart();
            benchmark::DoNotOptimize(ScanPieces(html, link));
            bares.append(clock.nsecsElapsed() / 1e9);
        }
        const double read = Median(reads);
        state.SetIterationTime(read);
        state.counters["read ms"] = read * 1000;
        state.counters["bare scan ms"] = Median(bares) * 1000;
        state.counters["read/bare"] = read / Median(bares);
        state.counters["rows"] = double(rows);
        state.counters["MB"] = html.size() * 2 / 1e6;
    }
}

// The form's relative 1 with its key and link; relatives 2 to known + 1 known
// at the source by their keys.
void Seed(qint64 known) {
    App::db->Execute(kNumberSeries.arg(known + 1) +
                     "INSERT INTO Relatives (Id, Relative_Name) SELECT i, 'Known ' || i FROM n");
    App::db->Execute(kNumberSeries.arg(known + 1) +
                         "INSERT INTO MatchKeys (MatchSource, MatchKey, RelativeId) "
                         "SELECT ?, 'KEY-' || substr('000000' || (i - 1), -6), i FROM n",
                     {kSource});
    App::db->Execute(
        "INSERT INTO RelativeToProfile (ProfileId, RelativeId, DNA_Shared) VALUES (1, 1, 50)");
}

ICWForm Form(qint64 icws) {
    ICWForm form;
    form.relativeId = 1;
    form.source = kSource;
    form.name = "Form Relative";
    form.key = Key(0);
    form.cMs = 120;
    for (qint64 i = 1; i <= icws; ++i)
        form.icws.append({"ICW " + QString::number(i), Key(i), "45", "3", i % 7 ? "No" : "Yes"});
    return form;
}

// The rows the save writes (relative, key, profile link, DNA-profile link, pair)
// with the columns and values it writes, inserted plainly with prepared
// statements in one transaction, after the one read that each row needs:
// whether its key is known. A row that shows a common ancestor tags its new
// relative or sets the hint of its known one; the form's own key and link
// take its name and total.
void BareInserts(qint64 known, qint64 added) {
    Transaction work(*App::db);
    Statement relative(*App::db,
                       "INSERT INTO Relatives (Relative_Name, Contact_Name, Sex, "
                       "Maternal_Haplogroup, Paternal_Haplogroup, Ethnicity, Surname_List, "
                       "Ancestor_List, Family_Locations, Contact_Email, Contact_Phone, "
                       "Data_Source, Short_Note, Research_Notes, Status, Status_Date, Side, "
                       "Ahnentafel_is_Locked, ConvertedLinks, hasAncestryHint, UserDefined) "
                       "VALUES (?, '', '', '', '', '', '', '', '', '', '', ?, '', '', ?, ?, '', "
                       "0, 1, ?, '')");
    Statement key(*App::db,
                  "INSERT INTO MatchKeys (MatchSource, MatchKey, RelativeId, IsNew, "
                  "isPrimaryKey, MatchName) VALUES (?, ?, ?, 1, 1, ?)");
    Statement link(*App::db,
                   "INSERT INTO RelativeToProfile (ProfileId, RelativeId, Segments, DNA_Shared, "
                   "Shared_23andMe_Status, Side, Relationship) VALUES (1, ?, 3, 45, 0, '', ?)");
    Statement profileLink(*App::db,
                          "INSERT INTO RelativeLinks (ProfileId, RelativeId, Data_Source, "
                          "The_URL, Type_URL) VALUES (1, ?, ?, ?, 'Profile')");
    Statement pair(*App::db,
                   "INSERT INTO Triangulations (RelativeId1, RelativeId2, MatchSource, Chr, "
                   "Start_Point, End_Point, cMs) VALUES (1, ?, ?, 0, 0, 0, 0)");
    Statement hint(*App::db,
                   "UPDATE Relatives SET hasAncestryHint = 1, FamilyGroup = CASE WHEN "
                   "ifnull(FamilyGroup, '') = '' THEN 'Hint' ELSE FamilyGroup END WHERE Id = ?");
    Statement lookup(*App::db,
                     "SELECT RelativeId FROM MatchKeys WHERE MatchKey = ? AND MatchSource = ? "
                     "ORDER BY Id LIMIT 1");
    Statement(*App::db, "UPDATE MatchKeys SET MatchName = ? WHERE RelativeId = 1")
        .Run(u"Form Relative"_s);
    Statement(*App::db, "UPDATE RelativeToProfile SET DNA_Shared = 120 WHERE RelativeId = 1").Run();
    const QString relationship = Globals::CalcRelationship(45);
    const QString today = Globals::toMMDDYYYY();
    const auto isHint = [](qint64 row) { return row % 7 == 0; };
    for (qint64 i = 1; i <= known; ++i) {
        const std::optional<qint64> id = lookup.FirstInteger(Key(i), kSource);
        if (isHint(i)) hint.Run(id.value_or(-1));
        pair.Run(id.value_or(-1), kSource);
    }
    for (qint64 i = known + 1; i <= known + added; ++i) {
        if (lookup.FirstInteger(Key(i), kSource)) std::abort();
        const QString name = "ICW " + QString::number(i);
        relative.Run(name, kSource, isHint(i) ? 9 : 0, today, isHint(i));
        const qint64 id = sqlite3_last_insert_rowid(App::db->Handle());
        key.Run(kSource, Key(i), id, name);
        link.Run(id, relationship);
        profileLink.Run(id, kSource, Key(i));
        pair.Run(id, kSource);
    }
    work.Commit();
}

template <typename Work>
double SecondsOnNewDatabase(qint64 known, const Work& work) {
    QTemporaryDir folder;
    OpenBenchDatabase(folder);
    Seed(known);
    QElapsedTimer clock;
    clock.start();
    work();
    const double seconds = clock.nsecsElapsed() / 1e9;
    App::db.reset();
    return seconds;
}

void BM_SaveICWs(benchmark::State& state) {
    ScriptedPlatform platform;
    BenchMain main;
    MainLink::Install(&main);
    const qint64 icws = state.range(0);
    const qint64 known = icws / 2;
    const ICWForm form = Form(icws);
    for (auto _ : state) {
        QVector<double> saves, bares;
        int added = 0;
        for (int round = 0; round < kSaveRounds; ++round) {
            saves.append(SecondsOnNewDatabase(known, [&] {
                RelativeICWSave save(form);
                save.Save();
                added = save.Added;
            }));
            bares.append(SecondsOnNewDatabase(known, [&] { BareInserts(known, icws - known); }));
        }
        const double took = Median(saves);
        state.SetIterationTime(took);
        state.counters["save ms"] = took * 1000;
        state.counters["bare ms"] = Median(bares) * 1000;
        state.counters["save/bare"] = took / Median(bares);
        state.counters["pairs"] = added;
    }
    CloseBenchDatabase();
}

BENCHMARK(BM_ReadSharedMatchesPage)
    ->Arg(1000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveICWs)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
