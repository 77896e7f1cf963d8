// Times filling the relative page's own list from 100,000 relatives of the
// current profile: "Show All Relatives", "Relatives with Identical Names" and
// a name search, each on the relative page (rows built through the list box's
// model, sorted once) and redirected to the relative list page while another
// page is shown. In the same run the fill's own query is stepped bare, reading
// the same columns: the floor each fill is measured against, in rounds that
// alternate the two. The statements of one fill are counted too.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <string>

#include "BenchDatabase.h"
#include "BenchTiming.h"
#include "StatementRecorder.h"
#include "app/App.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "relatives/ui/RelativeContainer.h"
#include "relatives/ui/RelativeListContainer.h"
#include "support/ScriptedPlatform.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomTextField.h"
#include "ui/ListBox.h"
#include "ui/Main.h"
#include "ui/PagePanel.h"

namespace {

constexpr qint64 kRelatives = 100000;
constexpr int kRounds = 5;

// Every tenth name is held twice; the name search finds about 11,000 relatives.
void Seed() {
    Transaction work(*App::db);
    App::db->Execute(kNumberSeries.arg(kRelatives) +
                     "INSERT INTO Relatives (Id, Relative_Name, Contact_Email, Status, "
                     "Status_Date, Data_Source) SELECT i, 'Relative ' || "
                     "CASE WHEN i % 10 = 1 THEN i - 1 ELSE i END, "
                     "'r' || i || '@mail.example', i % 16, '2024-01-01', 2 FROM n");
    App::db->Execute(kNumberSeries.arg(kRelatives) +
                     "INSERT INTO RelativeToProfile (ProfileId, RelativeId, DNA_Shared, "
                     "Segments) SELECT 1, i, 20 + i % 500, 1 + i % 12 FROM n");
    work.Commit();
    App::db->Execute("ANALYZE");
}

// The rows each fill reads, in one plain prepared statement: the criterion's
// query as the page runs it, and for the search the found relatives by name.
void StepBare(const QString& sql, const QVariantList& values) {
    qint64 cells = 0;
    Statement rows(*App::db, sql);
    rows.Bind(values);
    while (rows.Step())
        cells += rows.Integer(0) + rows.Text(1).size() + rows.Text(2).size() + rows.Integer(3);
    benchmark::DoNotOptimize(cells);
}

const QString kColumns =
    "SELECT Id, Relative_Name, Contact_Email, Data_Source, Status, Status_Date FROM Relatives ";
const QString kAll = kColumns +
                     "WHERE 1 AND Id IN (SELECT RelativeId FROM RelativeToProfile WHERE "
                     "ProfileId = ?) ORDER BY CaseFold(Relative_Name)";
const QString kIdentical =
    kColumns + "WHERE CaseFold(Relative_Name) NOT LIKE '%private%' ORDER BY Relative_Name";
const QString kByName =
    kColumns + "WHERE CaseFold(Relative_Name) LIKE ? ORDER BY CaseFold(Relative_Name)";

struct Fill {
    std::string name;
    std::function<void()> bare;
    std::function<void()> run;
};

void BM_RelativePageList(benchmark::State& state) {
    ScriptedPlatform platform;
    QTemporaryDir folder;
    Main window;
    MainLink::Install(&window);
    OpenBenchDatabase(folder);
    Seed();
    App::AppLoaded = true;
    window.SetCurrentProfile(1);
    RelativeContainer* page = window.RelativePage();
    page->LoadRelativeListOptions();
    auto choose = [page](const QString& criterion) {
        page->ChooseListCriterion(page->ShowRelativeList->findText(criterion));
    };
    auto search = [page] {
        page->Search->setText("relative 9%");
        page->SearchForIt();
    };
    const QVector<Fill> fills = {
        {"show all", [] { StepBare(kAll, {1}); }, [&] { choose("Show All Relatives"); }},
        {"identical names", [] { StepBare(kIdentical, {}); },
         [&] { choose("Relatives with Identical Names"); }},
        {"name search", [] { StepBare(kByName, {"relative 9%"}); }, search},
    };
    for (auto _ : state) {
        double total = 0;
        for (const bool redirected : {false, true}) {
            window.myPagePanel()->SetSelectedPanelIndex(redirected ? Main::kRelativeListPage
                                                                   : Main::kRelativeDetailPage);
            const ListBox* list =
                redirected ? window.DetailedList()->RelativeListBox : page->RelativeList;
            for (const Fill& fill : fills) {
                const std::string name = fill.name + (redirected ? " redirected" : "");
                auto run = [&] {
                    choose("Hide Relative List");
                    fill.run();
                };
                const Timing timing = Measure(fill.bare, run, kRounds);
                StatementRecorder recorder;
                run();
                total += timing.seconds;
                state.counters[name + " ms"] = timing.seconds * 1000;
                state.counters[name + "/bare"] = timing.ratio;
                state.counters[name + " bare ms"] = timing.bare * 1000;
                state.counters[name + " statements"] = recorder.statements.size();
                state.counters[name + " rows"] = list->RowCount();
            }
        }
        state.SetIterationTime(total);
    }
    CloseBenchDatabase();
}

}  // namespace

BENCHMARK(BM_RelativePageList)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
