// Times the confirmation report window in a database of 100,000 relatives and
// 1,000,000 segments with a profile tree of 1,000 ancestors whose numbers run
// far above the sixteenth generation: opening the report for a couple,
// selecting a relative in the DNA segment view and switching to the family
// group view. In the same run the same queries are stepped bare, the floor
// each is measured against, in rounds that alternate the two. The statements
// of an opening are counted for a tree with high numbers and one without.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchDatabase.h"
#include "BenchTiming.h"
#include "StatementRecorder.h"
#include "ancestors/ui/AncestorContainer.h"
#include "app/App.h"
#include "db/Transaction.h"
#include "reports/ui/ConfirmAncestors.h"
#include "support/ScriptedPlatform.h"
#include "ui/ListBox.h"

namespace {

// Seeds one database, counts the statements of an opening with the low tree and again with the
// high one, then times three steps on one window per iteration. The steps depend on each other:
// the opening fills the relative list, whose first row decides the selection queries, and the
// switch to the family group works on the same window. The bare queries are built before each
// measurement, so the reads that IdList makes for them are not timed.
constexpr int kRounds = 5;
constexpr int kRelatives = 100000;
constexpr int kSegments = 1000000;
constexpr int kGroups = 500;
// The couple above person 2, named "G2" in the tree; relatives' segments and
// family groups take "G" and a number below kGroups.
constexpr qint64 kSeq = 2;

// The tree: numbers 1 to 511, then 489 numbers spread up to about 2^30.
void SeedTree(bool highNumbers) {
    // 511 is 2^9 - 1, so nine generations are complete. The group is the number modulo 500, so
    // "G2" is given to 2 and again to 502.
    App::db->Execute(kNumberSeries.arg(511) +
                     "INSERT INTO ProfileAhnentafel (ProfileId, Seq, Generation, Name, GrpName) "
                     "SELECT 1, i, 1, 'Surname' || i || ', Given', 'G' || (i % 500) FROM n");
    if (!highNumbers) return;
    // The numbers start at 1024 + 2196000 = 2197024, above 2^21, and end at 1024 + 489 * 2196000 =
    // 1073845024, which still fits a signed 32-bit integer.
    App::db->Execute(kNumberSeries.arg(489) +
                     "INSERT INTO ProfileAhnentafel (ProfileId, Seq, Generation, Name, GrpName) "
                     "SELECT 1, 1024 + i * 2196000, 30, 'Deep' || i || ', Given', 'G' || (i % "
                     "500) FROM n");
}

// Relative r holds the ten segments whose i leaves r - 1 modulo 100,000, and since 500 divides
// 100,000 they all carry one group. Group "G2" therefore has 2,000 segments on 200 relatives: 3,
// 503, 1003 and so on.
void Seed() {
    Transaction work(*App::db);
    // Status 5 comes only from multiples of 7, as i % 5 stops at 4. The family groups are written
    // with a small "g", so the queries for 'G2' match them through CaseFold.
    App::db->Execute(kNumberSeries.arg(kRelatives) +
                     "INSERT INTO Relatives (Id, Relative_Name, Status, FamilyGroup, Short_Note) "
                     "SELECT i, 'Given Middle Relative' || i, CASE WHEN i % 7 = 0 THEN 5 ELSE "
                     "i % 5 END, 'g' || (i % 500), 'Note ' || i FROM n");
    App::db->Execute(kNumberSeries.arg(kRelatives) +
                     "INSERT INTO RelativeToProfile (ProfileId, RelativeId, DNA_Shared) SELECT 1, "
                     "i, i % 300 FROM n");
    App::db->Execute(kNumberSeries.arg(kRelatives) +
                     "INSERT INTO MatchKeys (RelativeId, MatchSource, MatchKey) SELECT i, i % 6, "
                     "'K' || i FROM n");
    App::db->Execute(kNumberSeries.arg(kSegments) +
                     "INSERT INTO Matches (ProfileId, RelativeId, Grp, Side, Chr, Start_Point, "
                     "End_Point, cMs) SELECT 1, i % 100000 + 1, 'G' || (i % 500), 'P', i % 22 + "
                     "1, (i * 7919 % 240000) / 1000.0, (i * 7919 % 240000) / 1000.0 + 5, 7.5 "
                     "FROM n");
    App::db->Execute(kNumberSeries.arg(200000) +
                     "INSERT INTO Triangulations (RelativeId1, RelativeId2, Chr) SELECT i % "
                     "100000 + 1, (i * 37) % 100000 + 1, 0 FROM n");
    work.Commit();
    App::db->Execute("ANALYZE");
}

// The left join keeps a relative that has no row for profile 1, and the inner query with LIMIT 1
// takes the lowest Id where there are several, so a listed relative gives one row either way. The
// WHERE clause stands last, so a caller can append further conditions.
const QString kCells =
    "SELECT r.Id, r.Relative_Name, r.Status, r.FamilyGroup, r.Short_Note, p.MRCA_Note, "
    "p.Specific_Note, EXISTS (SELECT 1 FROM MatchKeys k WHERE k.RelativeId = r.Id), EXISTS "
    "(SELECT 1 FROM MatchKeys k WHERE k.RelativeId = r.Id AND k.MatchSource = 5) FROM Relatives "
    "r LEFT JOIN RelativeToProfile p ON p.Id = (SELECT q.Id FROM RelativeToProfile q WHERE "
    "q.ProfileId = 1 AND q.RelativeId = r.Id ORDER BY q.Id LIMIT 1) WHERE r.Id IN (%1)";

// The Ids that the query gives, written out for an IN list.
QString IdList(const QString& sql) {
    QStringList ids;
    std::optional<RowSet> rows = App::GetData(sql);
    for (; rows && !rows->AfterLastRow(); rows->MoveToNextRow())
        ids.append(QString::number(rows->Value(0).toLongLong()));
    return ids.join(", ");
}

// The literals follow kSeq = 2: its group is "G2" and its parents are 2 * 2 = 4 and 2 * 2 + 1 = 5.
// A change of kSeq has to be carried into these texts by hand.
QStringList OpeningQueries() {
    return {
        "SELECT GrpName FROM ProfileAhnentafel WHERE ProfileId = 1 AND Seq = 2 ORDER BY Id "
        "LIMIT 1",
        "SELECT Name FROM ProfileAhnentafel WHERE ProfileId = 1 AND Seq = 4",
        "SELECT Name FROM ProfileAhnentafel WHERE ProfileId = 1 AND Seq = 5",
        "SELECT Id, Narrative, ColumnAlignments FROM Narratives WHERE CaseFold(GrpName) = "
        "CaseFold('g2') ORDER BY Id LIMIT 1",
        "SELECT Seq, GrpName FROM ProfileAhnentafel WHERE ProfileId = 1 ORDER BY Id",
        "SELECT RelativeId FROM Matches WHERE ProfileId = 1 AND CaseFold(Grp) = CaseFold('g2') "
        "ORDER BY Id",
        kCells.arg(IdList("SELECT DISTINCT RelativeId FROM Matches WHERE ProfileId = 1 AND "
                          "CaseFold(Grp) = CaseFold('g2')"))};
}

QStringList SelectionQueries(qint64 relativeId) {
    QStringList queries = {QString("SELECT Chr, Start_Point, End_Point FROM Matches WHERE "
                                   "ProfileId = 1 AND RelativeId = %1 ORDER BY Id")
                               .arg(relativeId)};
    std::optional<RowSet> own = App::GetData(queries.first());
    QStringList overlapping;
    for (; own && !own->AfterLastRow(); own->MoveToNextRow()) {
        // Two segments overlap when each starts before the other ends, so segments that merely
        // touch are left out. The bounds are rounded to one decimal: a segment from 15.838 to
        // 20.838 asks for Start_Point < 20.8 and End_Point > 15.8.
        const QString overlap =
            QString(
                "SELECT RelativeId, Grp, Side, Chr, Start_Point, End_Point, cMs FROM Matches "
                "WHERE ProfileId = 1 AND Chr = %1 AND Start_Point < %2 AND End_Point > %3")
                .arg(own->Integer("Chr"))
                .arg(own->Double("End_Point"), 0, 'f', 1)
                .arg(own->Double("Start_Point"), 0, 'f', 1);
        queries.append(overlap);
        // Cut down to RelativeId alone, the overlap queries can be joined by UNION, which also
        // drops relatives found more than once.
        overlapping.append(
            QString(overlap).replace(", Grp, Side, Chr, Start_Point, End_Point, cMs", ""));
    }
    queries.append(kCells.arg(IdList(overlapping.join(" UNION "))) + " AND r.Status = 5");
    return queries;
}

// Family group "g2" has 200 relatives, and 28 of them have status 5, the first being 2002 = 7 *
// 286. The expression DNA_Shared IS NULL sorts first, as 0 or 1, and so puts the relatives without
// a value last.
QStringList FamilyGroupQueries() {
    return {
        "SELECT RelativeId FROM RelativeToProfile WHERE ProfileId = 1 ORDER BY DNA_Shared IS NULL, "
        "DNA_Shared DESC",
        "SELECT Id FROM Relatives WHERE CaseFold(FamilyGroup) = CaseFold('G2') AND Status = 5 "
        "ORDER "
        "BY Id",
        kCells.arg(
            IdList("SELECT Id FROM Relatives WHERE CaseFold(FamilyGroup) = CaseFold('G2') AND "
                   "Status = 5"))};
}

void Report(benchmark::State& state, const QString& name, const Timing& timing) {
    state.counters[(name + " ms").toStdString()] = 1000 * timing.seconds;
    state.counters[(name + " bare ms").toStdString()] = 1000 * timing.bare;
    state.counters[(name + "/bare").toStdString()] = timing.ratio;
}

// The statements of one opening.
int OpeningStatements(AncestorContainer& page) {
    StatementRecorder recorder;
    ConfirmAncestors window;
    window.AncestorPage = &page;
    window.AddGroups(kSeq);
    return int(recorder.statements.size());
}

void BM_ConfirmationReport(benchmark::State& state) {
    ScriptedPlatform platform;
    BenchMain main;
    MainLink::Install(&main);
    QTemporaryDir folder;
    OpenBenchDatabase(folder);
    Seed();
    SeedTree(false);
    AncestorContainer page;
    page.LoadAncestors();
    const int lowStatements = OpeningStatements(page);
    // SeedTree writes 1 to 511 again, so the low tree has to go first, or those numbers would
    // stand twice.
    App::db->Execute("DELETE FROM ProfileAhnentafel");
    SeedTree(true);
    // The page was filled from the low tree and has to read the new one before a window uses it.
    page.LoadAncestors();
    const int highStatements = OpeningStatements(page);
    for (auto _ : state) {
        ConfirmAncestors window;
        window.AncestorPage = &page;
        const QStringList openingQueries = OpeningQueries();
        const Timing opening =
            Measure([&] { BareSeconds(openingQueries); }, [&] { window.AddGroups(kSeq); }, kRounds);
        const qint64 relativeId = window.RelativeListBox->RowTag(0).toLongLong();
        const QStringList selection = SelectionQueries(relativeId);
        int segmentRows = 0;
        const Timing selecting = Measure([&] { BareSeconds(selection); },
                                         [&] {
                                             // Clearing the selection first makes choosing row 0 a
                                             // change in every round; both steps are timed.
                                             window.RelativeListBox->SetListIndex(-1);
                                             window.RelativeListBox->SetListIndex(0);
                                             segmentRows = window.SegmentListBox->RowCount();
                                         },
                                         kRounds);
        const QStringList familyQueries = FamilyGroupQueries();
        const Timing switching = Measure([&] { BareSeconds(familyQueries); },
                                         [&] { window.btnFamilyGroup_Action(); }, kRounds);
        // The three measured steps alone make up the iteration's time, without the window's
        // construction or the building of the queries.
        state.SetIterationTime(opening.seconds + selecting.seconds + switching.seconds);
        Report(state, "open", opening);
        Report(state, "select", selecting);
        Report(state, "family", switching);
        state.counters["groups"] = double(window.GrpNames.size());
        state.counters["segment rows"] = segmentRows;
        state.counters["family rows"] = double(window.RelativeListBox->RowCount());
        state.counters["open statements, tree to 511"] = lowStatements;
        state.counters["open statements, tree to 2^30"] = highStatements;
    }
    CloseBenchDatabase();
}

}  // namespace

BENCHMARK(BM_ConfirmationReport)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
