// Times the research-notes panel over a relative with 1,000 pages of about
// 600 characters: loading the newest page, then "<" through every page back
// to the newest. In the same run the pages' query is stepped bare, every
// column read, and each page's text is put into a plain text area: the floor
// the panel is measured against, in rounds that alternate the two.

#include <benchmark/benchmark.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include "BenchDatabase.h"
#include "BenchTiming.h"
#include "StatementRecorder.h"
#include "app/App.h"
#include "db/Statement.h"
#include "relatives/ui/NotesContainer.h"
#include "relatives/ui/RelativeContainer.h"
#include "support/ScriptedPlatform.h"

namespace {

constexpr qint64 kPages = 1000;
constexpr qint64 kShown = 7;
constexpr int kRounds = 5;

void Seed() {
    App::db->Execute(kNumberSeries.arg(10) +
                     "INSERT INTO Relatives (Id, Relative_Name) SELECT i, 'Relative ' || i FROM n");
    App::db->Execute(kNumberSeries.arg(kPages) +
                         "INSERT INTO RelativeNotes (RelativeId, DateCreated, DateUpdated, "
                         "Research_Notes) SELECT ?, '2020-01-01 10:00:' || printf('%02d', i % 60), "
                         "'2021-01-01 10:00:00', 'page ' || i || ' ' || "
                         "replace(printf('%.600c', 'x'), 'x', 'note text ') FROM n",
                     {kShown});
}

// The pages read by one plain prepared statement, each shown as the panel
// shows it: its text in a text area, its two dates in labels.
void StepBare(QPlainTextEdit& plain, QLabel& title, QLabel& updated) {
    Statement pages(*App::db,
                    "SELECT Id, DateCreated, DateUpdated, Research_Notes FROM RelativeNotes "
                    "WHERE RelativeId = ? ORDER BY DateCreated DESC, DateUpdated DESC, Id DESC");
    pages.Bind({kShown});
    qint64 ids = 0;
    while (pages.Step()) {
        const Statement& row = pages;
        ids += row.Integer(0);
        title.setText(row.Text(1));
        updated.setText(row.Text(2));
        plain.setPlainText(row.Text(3));
    }
    benchmark::DoNotOptimize(ids);
}

void BM_NotesNavigation(benchmark::State& state) {
    ScriptedPlatform platform;
    BenchMain main;
    MainLink::Install(&main);
    QTemporaryDir folder;
    OpenBenchDatabase(folder);
    Seed();
    RelativeContainer page;
    page.RelativeId = kShown;
    NotesContainer& notes = *page.RelativeResearch;
    auto browse = [&notes] {
        notes.LoadNotes(-1);
        for (qint64 step = 0; step < kPages; ++step) notes.btnGoBack_MouseUp(0, 0);
    };
    QStringList statements;
    {
        StatementRecorder recorder;
        browse();
        statements = recorder.statements;
    }
    QPlainTextEdit plain;
    QLabel title, updated;
    auto bare = [&] { StepBare(plain, title, updated); };
    for (auto _ : state) {
        const Timing timing = Measure(bare, browse, kRounds);
        state.SetIterationTime(timing.seconds);
        state.counters["browse ms"] = timing.seconds * 1000;
        state.counters["browse/bare"] = timing.ratio;
        state.counters["bare ms"] = timing.bare * 1000;
        state.counters["statements"] = statements.size();
        state.counters["pages"] = kPages;
    }
    CloseBenchDatabase();
}

}  // namespace

BENCHMARK(BM_NotesNavigation)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
