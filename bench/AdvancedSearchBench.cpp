// Times the advanced search over 10,000, 30,000 and 100,000 relatives with
// every searched field
// filled (one key, segment, note page and tree person each): all fourteen
// fields hold one term that a tenth of the relatives match, in any mode and in
// all mode, the found rows read into the relative list page and sorted once.
// In the same run the very statements that one search ran, with their values,
// are stepped bare on the connection, every column read: the floor each search
// is measured against, in rounds that alternate the two. The statements of
// one search are counted too. "x smallest" gives each search's time over its
// time at 10,000 relatives.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <string>

#include "BenchDatabase.h"
#include "BenchGrowth.h"
#include "BenchTiming.h"
#include "StatementRecorder.h"
#include "app/App.h"
#include "db/Transaction.h"
#include "relatives/ui/AdvanceSearch.h"
#include "relatives/ui/RelativeListContainer.h"
#include "support/ScriptedPlatform.h"
#include "ui/CustomRadioButton.h"
#include "ui/CustomTextField.h"
#include "ui/ListBox.h"

namespace {

constexpr int kRounds = 5;

// Set-based seeding: every table filled by one statement over a number
// series. Each text holds "tag" and the relative's last digit.
void Seed(qint64 relatives) {
    const QString tag = "'tag' || (i % 10)";
    Transaction work(*App::db);
    App::db->Execute(kNumberSeries.arg(relatives) +
                     "INSERT INTO Relatives (Id, Relative_Name, Contact_Email, Surname_List, "
                     "Ancestor_List, Contact_Name, Short_Note, Research_Notes, Family_Locations, "
                     "Maternal_Haplogroup, Paternal_Haplogroup, Status, Status_Date, "
                     "Data_Source) SELECT i, 'Relative ' || i || ' ' || " +
                     tag + ", 'r' || i || '.' || " + tag + " || '@mail.example', 'Smith;' || " +
                     tag + " || ';Lee', 'Ancestor ' || " + tag + ", 'Contact ' || " + tag +
                     ", 'note ' || " + tag + ", 'old notes ' || " + tag + ", 'Dover:' || " + tag +
                     ", 'H1a ' || " + tag + ", 'R1b ' || " + tag +
                     ", i % 16, '2024-01-01', 2 FROM n");
    App::db->Execute(kNumberSeries.arg(relatives) +
                     "INSERT INTO RelativeToProfile (ProfileId, RelativeId, DNA_Shared, "
                     "Segments, Side) SELECT 1, i, 20 + i % 500, 1 + i % 12, 'P' FROM n");
    App::db->Execute(kNumberSeries.arg(relatives) +
                     "INSERT INTO MatchKeys (RelativeId, MatchSource, MatchKey) "
                     "SELECT i, 2, 'K' || i || " +
                     tag + " FROM n");
    App::db->Execute(kNumberSeries.arg(relatives) +
                     "INSERT INTO Matches (ProfileId, RelativeId, Chr, Start_Point, End_Point, "
                     "cMs, Grp) SELECT 1, i, 1 + i % 22, 10, 20, 9.5, " +
                     tag + " || '-Lee' FROM n");
    App::db->Execute(kNumberSeries.arg(relatives) +
                     "INSERT INTO RelativeNotes (RelativeId, DateCreated, DateUpdated, "
                     "Research_Notes) SELECT i, '2024-01-01 10:00:00', '2024-01-01 10:00:00', "
                     "'a page on ' || " +
                     tag + " FROM n");
    App::db->Execute(kNumberSeries.arg(relatives) +
                     "INSERT INTO Ahnentafel (RelativeId, Sequence, Name, BirthPlace, DeathPlace) "
                     "SELECT i, 2, 'Person ' || " +
                     tag + ", 'Born ' || " + tag + ", 'Died ' || " + tag + " FROM n");
    work.Commit();
    App::db->Execute("ANALYZE");
}

void FillEveryField(AdvanceSearch& search, bool all) {
    for (CustomTextField* field :
         {search.NameList, search.EmailList, search.SurnameList, search.AncestorList,
          search.MatchKeyList, search.ContactList, search.MRCANotesList, search.ResearchNotesList,
          search.FamilyLocationList, search.GroupNameList, search.MaternalHaploList,
          search.PaternalHaploList, search.AhnentafelName, search.AhnentafelLocation})
        field->setText("tag3");
    (all ? search.btnAll : search.btnAny)->setChecked(true);
}

void BM_AdvancedSearch(benchmark::State& state) {
    ScriptedPlatform platform;
    BenchMain main;
    MainLink::Install(&main);
    QTemporaryDir folder;
    OpenBenchDatabase(folder);
    Seed(state.range(0));
    App::AppLoaded = true;
    RelativeListContainer list;
    for (auto _ : state) {
        double total = 0;
        for (const bool all : {false, true}) {
            const std::string name = all ? "all mode" : "any mode";
            AdvanceSearch search(list, 1.0f);
            FillEveryField(search, all);
            QStringList statements;
            {
                StatementRecorder recorder;
                search.LoadSearchResults();
                statements = recorder.statements;
            }
            const Timing timing = Measure([&statements] { BareSeconds(statements); },
                                          [&search] { search.LoadSearchResults(); }, kRounds);
            total += timing.seconds;
            state.counters[name + " ms"] = timing.seconds * 1000;
            state.counters[name + "/bare"] = timing.ratio;
            state.counters[name + " bare ms"] = timing.bare * 1000;
            state.counters[name + " x smallest"] =
                TimesSmallest(name, state.range(0), timing.seconds);
            state.counters[name + " statements"] = statements.size();
            state.counters[name + " rows"] = list.RelativeListBox->RowCount();
        }
        state.SetIterationTime(total);
    }
    CloseBenchDatabase();
}

}  // namespace

BENCHMARK(BM_AdvancedSearch)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
