// Times, on 100,000 relatives of which half still hold addresses in the old
// link columns, the move of those addresses into links when a database opens,
// and the links panel's address search on the relative page. In the same run
// the conversion is measured against plain statements that read and write the
// same rows and columns (an INSERT ... SELECT of the addresses, with the source
// their site names, into a scratch copy of the links table with the same index
// and key, and the same emptying of the old columns), and
// the search against its queries stepped bare, in rounds that alternate the two.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchDatabase.h"
#include "BenchTiming.h"
#include "StatementRecorder.h"
#include "app/App.h"
#include "common/Links.h"
#include "common/RelativeSearch.h"
#include "common/SourceLookups.h"
#include "db/Transaction.h"
#include "relatives/ui/LinkControl.h"
#include "relatives/ui/RelativeContainer.h"
#include "support/ScriptedPlatform.h"
#include "ui/CustomTextField.h"
#include "ui/ListBox.h"
#include "ui/Main.h"
#include "ui/PagePanel.h"

namespace {

constexpr qint64 kRelatives = 100000;
constexpr int kRounds = 5;

void Seed() {
    Transaction work(*App::db);
    App::db->Execute(kNumberSeries.arg(kRelatives) +
                     "INSERT INTO Relatives (Id, Relative_Name, Contact_Email, Data_Source, "
                     "ConvertedLinks) SELECT i, 'Relative ' || i, 'r' || (i % 5000) || "
                     "'@mail.example', 2, i % 2 FROM n");
    App::db->Execute(kNumberSeries.arg(kRelatives) +
                     "INSERT INTO RelativeToProfile (ProfileId, RelativeId, DNA_Shared) "
                     "SELECT 1, i, 30 FROM n");
    // The converted half has its tree links already.
    App::db->Execute(kNumberSeries.arg(kRelatives) +
                     "INSERT INTO RelativeLinks (ProfileId, RelativeId, Data_Source, The_URL, "
                     "Type_URL) SELECT -1, i, 2, 'https://www.familytreedna.com/t/' || i, 'Tree' "
                     "FROM n WHERE i % 2 = 1");
    App::db->Execute(
        "CREATE TABLE ScratchLinks (Id INTEGER PRIMARY KEY, ProfileId INTEGER, RelativeId "
        "INTEGER, Data_Source INTEGER, The_URL TEXT, Type_URL TEXT, FOREIGN KEY(RelativeId) "
        "REFERENCES Relatives(Id))");
    App::db->Execute("CREATE INDEX ScratchLinksKey ON ScratchLinks (RelativeId, ProfileId)");
    // The scratch table holds what the links held before, so that both take rows alike.
    App::db->Execute("INSERT INTO ScratchLinks SELECT * FROM RelativeLinks");
    work.Commit();
    App::db->Execute("ANALYZE");
}

// The unconverted half as an old database holds it.
void ResetOldColumns() {
    Transaction work(*App::db);
    App::db->Execute(
        "UPDATE Relatives SET ConvertedLinks = 0, Family_Tree_URL = CASE Id % 4 WHEN 0 THEN "
        "'https://www.ancestry.com/tree/' || Id ELSE 'https://www.myheritage.com/t/' || Id END, "
        "Other_Link_URL = CASE WHEN Id % 4 = 0 THEN 'https://example.org/o/' || Id ELSE '' END "
        "WHERE Id % 2 = 0");
    App::db->Execute(
        "UPDATE RelativeToProfile SET Compare_23andMe_URL = 'https://you.23andme.com/c/' || "
        "RelativeId, Compare_Ancestry_URL = CASE WHEN RelativeId % 3 = 0 THEN "
        "'https://www.ancestry.com/c/' || RelativeId ELSE '' END WHERE RelativeId % 2 = 0");
    App::db->Execute("DELETE FROM RelativeLinks WHERE RelativeId % 2 = 0");
    App::db->Execute("DELETE FROM ScratchLinks WHERE RelativeId % 2 = 0");
    work.Commit();
}

QString Code(const char* source) { return QString::number(Globals::ToMatchSourceCode(source)); }

// The addresses take the source their site names, as the program's links do,
// with the address folded once.
QStringList BareConversion() {
    return {
        "INSERT INTO ScratchLinks (ProfileId, RelativeId, Data_Source, The_URL, Type_URL) SELECT "
        "-1, Id, CASE WHEN instr(Folded, 'myheritage') THEN " +
            Code("MyHeritage") + " WHEN instr(Folded, 'ancestry') THEN " + Code("Archived") +
            " WHEN instr(Folded, 'familytreedna') THEN " + Code("FTDNA") + " ELSE " +
            Code("Combined") +
            " END, Family_Tree_URL, 'Tree' FROM (SELECT Id, Family_Tree_URL, "
            "CaseFold(Family_Tree_URL) AS Folded FROM Relatives WHERE ConvertedLinks = 0 AND "
            "Family_Tree_URL <> '' LIMIT -1)",
        "INSERT INTO ScratchLinks (ProfileId, RelativeId, Data_Source, The_URL, Type_URL) SELECT "
        "1, "
        "Id, CASE WHEN instr(CaseFold(Other_Link_URL), 'myheritage') THEN " +
            Code("MyHeritage") + " ELSE " + Code("Combined") +
            " END, Other_Link_URL, 'Profile' FROM Relatives WHERE ConvertedLinks = 0 AND "
            "Other_Link_URL <> ''",
        "INSERT INTO ScratchLinks (ProfileId, RelativeId, Data_Source, The_URL, Type_URL) SELECT "
        "ProfileId, RelativeId, " +
            Code("23andMe") +
            ", Compare_23andMe_URL, 'Profile' FROM RelativeToProfile WHERE Compare_23andMe_URL <> "
            "''",
        "INSERT INTO ScratchLinks (ProfileId, RelativeId, Data_Source, The_URL, Type_URL) SELECT "
        "ProfileId, RelativeId, " +
            Code("Archived") +
            ", Compare_Ancestry_URL, 'Profile' FROM RelativeToProfile WHERE Compare_Ancestry_URL "
            "<> ''",
        "UPDATE RelativeToProfile SET Compare_23andMe_URL = '', Compare_Ancestry_URL = '' WHERE "
        "RelativeId IN (SELECT Id FROM Relatives WHERE ConvertedLinks = 0)",
        "UPDATE Relatives SET Family_Tree_URL = '', Other_Link_URL = '', ConvertedLinks = 1 WHERE "
        "ConvertedLinks = 0"};
}

void ConvertBare() {
    Transaction work(*App::db);
    BareSeconds(BareConversion());
    work.Commit();
}

Timing MeasureConversion(qint64& links) {
    std::vector<double> ratios;
    Timing timing{std::numeric_limits<double>::max(), 0, std::numeric_limits<double>::max()};
    for (int round = 0; round < kRounds; ++round) {
        ResetOldColumns();
        double start = ThreadSeconds();
        ConvertBare();
        const double bare = ThreadSeconds() - start;
        ResetOldColumns();
        start = ThreadSeconds();
        Globals::ConvertAllURLs();
        const double run = ThreadSeconds() - start;
        timing.seconds = std::min(timing.seconds, run);
        timing.bare = std::min(timing.bare, bare);
        ratios.push_back(run / bare);
    }
    links = App::db->Query("SELECT count(*) AS Links FROM RelativeLinks").Integer("Links");
    timing.ratio = Median(QVector<double>(ratios.begin(), ratios.end()));
    return timing;
}

const QString kAddresses = "r12@mail.example; r345@mail.example";
// The search's queries: one per address, then the found relatives' rows.
QStringList BareSearch() {
    QStringList found;
    for (const qint64 id :
         Globals::SearchResults("Contact_Email", "r12@mail.example;r345@mail.example", false, {}))
        found.append(QString::number(id));
    return {
        "SELECT Id FROM Relatives WHERE CaseFold(Contact_Email) LIKE '%r12@mail.example%' "
        "ORDER BY Id",
        "SELECT Id FROM Relatives WHERE CaseFold(Contact_Email) LIKE '%r345@mail.example%' "
        "ORDER BY Id",
        "SELECT Id, Relative_Name, Contact_Email, Data_Source FROM Relatives WHERE Id IN (" +
            found.join(", ") + ") ORDER BY CaseFold(Relative_Name)"};
}

void Report(benchmark::State& state, const std::string& name, const Timing& timing) {
    state.counters[name + " ms"] = 1000 * timing.seconds;
    state.counters[name + " bare ms"] = 1000 * timing.bare;
    state.counters[name + "/bare"] = timing.ratio;
}

void BM_LinksPanel(benchmark::State& state) {
    ScriptedPlatform platform;
    QTemporaryDir folder;
    Main window;
    MainLink::Install(&window);
    OpenBenchDatabase(folder);
    Seed();
    App::AppLoaded = true;
    App::InitializeStaticArrays();
    App::SaveSources();
    window.SetCurrentProfile(1);
    window.myPagePanel()->SetSelectedPanelIndex(Main::kRelativeDetailPage);
    RelativeContainer* page = window.RelativePage();
    page->Links->Email->setText(kAddresses);
    for (auto _ : state) {
        qint64 links = 0;
        const Timing conversion = MeasureConversion(links);
        const QStringList bareSearch = BareSearch();
        const Timing search = Measure([&] { BareSeconds(bareSearch); },
                                      [page] { page->Links->btnSearch2_Action(); }, kRounds);
        StatementRecorder recorder;
        page->Links->btnSearch2_Action();
        state.SetIterationTime(conversion.seconds + search.seconds);
        Report(state, "conversion", conversion);
        Report(state, "search", search);
        state.counters["links"] = double(links);
        state.counters["found"] = page->RelativeList->RowCount();
        state.counters["search statements"] = recorder.statements.size();
    }
    CloseBenchDatabase();
}

}  // namespace

BENCHMARK(BM_LinksPanel)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
