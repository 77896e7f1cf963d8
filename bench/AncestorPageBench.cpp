// Times the reload of the Ancestors page's list over a 65,535-row tree with
// side and X-path flags, group names, 6,554 narratives and 9,363 working
// documents, under each of the four filters: the tree read, the two marker
// reads, the filter, the list's rows, the sort by number and the scroll. In the same
// run the bare reads of the listed columns of the rows shown and of the two
// markers, every column into its typed value: the floor each reload is
// measured against.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchDatabase.h"
#include "BenchTiming.h"
#include "ProfileTreeSeed.h"
#include "ancestors/ui/AncestorContainer.h"
#include "support/ScriptedPlatform.h"
#include "ui/CustomRadioButton.h"
#include "ui/ListBox.h"

namespace {

constexpr int kRounds = 5;

// Sides and X flags in changing mixes, a group name per couple, a narrative
// for every tenth group and a working document for every seventh number.
void SeedMarkers() {
    Transaction work(*App::db);
    App::db->Execute(
        "UPDATE ProfileAhnentafel SET isPaternal = Seq % 3 <> 0, isMaternal = Seq % 3 <> 1, "
        "isXM = Seq % 5 = 0, isXP = Seq % 7 = 0, GrpName = 'Surname' || (Seq * 2) || "
        "'-Surname' || (Seq * 2 + 1), StandardSurname = Surname");
    App::db->Execute(
        "INSERT INTO Narratives (GrpName) SELECT upper(GrpName) FROM ProfileAhnentafel WHERE "
        "Seq % 10 = 0");
    App::db->Execute(
        "INSERT INTO WorkingDocuments (ProfileId, Seq) SELECT 1, Seq FROM ProfileAhnentafel "
        "WHERE Seq % 7 = 0");
    work.Commit();
}

struct View {
    const char* name;
    CustomRadioButton* filter;
    // The rows the filter shows, as a condition of the bare query.
    const char* shown;
};

// The listed columns of the rows the view shows and the two marker reads,
// every column into its typed value.
void ReadBareColumns(const View& view) {
    ReadEveryColumn({QString("SELECT Id, Seq, Generation, Surname, Name, Birth_Date, "
                             "Birth_Location, Death_Date, Death_Location, isMaternal, isPaternal, "
                             "isXM, isXP, StandardSurname, GrpName FROM ProfileAhnentafel WHERE "
                             "ProfileId = 1 AND (%1) ORDER BY Id")
                         .arg(view.shown),
                     "SELECT GrpName FROM Narratives WHERE GrpName IS NOT NULL",
                     "SELECT Seq FROM WorkingDocuments WHERE ProfileId = 1"});
}

void BM_LoadAncestors(benchmark::State& state) {
    ScriptedPlatform platform;
    BenchMain main;
    MainLink::Install(&main);
    QTemporaryDir folder;
    OpenBenchDatabase(folder);
    SeedTree();
    SeedMarkers();
    AncestorContainer page;
    page.resize(1240, 570);
    page.show();
    ListBox& list = *page.AncestorList;
    const View views[] = {{"both", page.btnBoth, "1"},
                          {"paternal", page.btnPaternal, "isPaternal"},
                          {"maternal", page.btnMaternal, "isMaternal"},
                          {"x list", page.btnXList, "isXM OR isXP"}};
    for (auto _ : state) {
        double slowest = 0;
        for (const View& view : views) {
            view.filter->setChecked(true);
            list.SetListIndex(-1);
            const std::string name = view.name;
            const Timing load = Measure([&] { ReadBareColumns(view); },
                                        [&] {
                                            page.LoadAncestors();
                                            list.Model().Publish();
                                        },
                                        kRounds);
            slowest = std::max(slowest, load.seconds);
            state.counters[name + " ms"] = 1000 * load.seconds;
            state.counters[name + "/bare"] = load.ratio;
            state.counters[name + " rows"] = double(list.RowCount());
            state.counters[name + " bare ms"] = 1000 * load.bare;
        }
        state.SetIterationTime(slowest);
    }
    CloseBenchDatabase();
}

}  // namespace

BENCHMARK(BM_LoadAncestors)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
