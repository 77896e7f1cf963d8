// Times filling the relative page's own list from 100,000 relatives of the
// current profile: "Show All Relatives", "Relatives with Identical Names" and
// a name search, each on the relative page (rows built through the list box's
// model, sorted once) and redirected to the relative list page while another
// page is shown. In the same run the fill's own query is stepped bare, reading
// the same columns, and for a redirected fill also the list page's read of the
// found relatives: the floor each fill is measured against, in rounds that
// alternate the two. The statements of one fill are counted too.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <string>

#include "BenchDatabase.h"
#include "BenchTiming.h"
#include "RelativeListBare.h"
#include "StatementRecorder.h"
#include "app/App.h"
#include "db/ListedIds.h"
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

// A redirected fill reads the found relatives again as the list page lists
// them: the Ids into the temporary Id table, then that page's maps and list
// query over them in plain statements.
// With neighboursOnly only the relatives whose name equals the one before or
// after are listed, as under the "Identical" criteria.
void StepBareRedirected(const QString& sql, const QVariantList& values, bool neighboursOnly) {
    QVector<qint64> ids;
    {
        QVector<std::pair<qint64, QString>> found;
        Statement rows(*App::db, sql);
        rows.Bind(values);
        while (rows.Step()) found.append({rows.Integer(0), rows.Text(1)});
        for (qsizetype i = 0; i < found.size(); ++i) {
            const bool listed =
                !neighboursOnly || (i > 0 && found[i - 1].second == found[i].second) ||
                (i + 1 < found.size() && found[i + 1].second == found[i].second);
            if (listed) ids.append(found[i].first);
        }
    }
    const ListedIds listed(*App::db, ids);
    const QString among = " IN (SELECT Id FROM temp.ListedIds)";
    qint64 cells = 0;
    Statement profiles(*App::db, "SELECT Id, Profile_Initials FROM Profiles");
    while (profiles.Step()) cells += profiles.Integer(0) + profiles.Text(1).size();
    Statement links(*App::db, "SELECT RelativeId, ProfileId FROM RelativeToProfile WHERE "
                              "ProfileId <> ? AND RelativeId" + among);
    links.Bind({1});
    while (links.Step()) cells += links.Integer(0) + links.Integer(1);
    Statement trees(*App::db,
                    "SELECT RelativeId FROM Ahnentafel WHERE Sequence = 1 AND RelativeId" + among);
    while (trees.Step()) cells += trees.Integer(0);
    Statement rows(*App::db, kListBareColumns + "1" + kListBareRecount +
                                 " FROM temp.ListedIds l CROSS JOIN Relatives r ON r.Id = l.Id "
                                 "LEFT JOIN RelativeToProfile p ON p.RelativeId = r.Id AND "
                                 "p.ProfileId = ? ORDER BY l.Id");
    rows.Bind({1});
    cells += StepListRows(rows);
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
    QString sql;
    QVariantList values;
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
        {"show all", kAll, {1}, [&] { choose("Show All Relatives"); }},
        {"identical names", kIdentical, {}, [&] { choose("Relatives with Identical Names"); }},
        {"name search", kByName, {"relative 9%"}, search},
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
                auto bare = [&] {
                    if (redirected)
                        StepBareRedirected(fill.sql, fill.values, fill.name == "identical names");
                    else
                        StepBare(fill.sql, fill.values);
                };
                const Timing timing = Measure(bare, run, kRounds);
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
