/*
 * Merges relatives stored twice by sorting entries of a key and a relative's Id and comparing
 * neighbours, with one entry per e-mail address in the first pass and one per name in the second.
 * Neighbours with equal keys are merged only when CommonSegments finds their segments alike. One
 * set of merged-away Ids runs through both passes: it keeps entries read before a merge from
 * bringing back a record that is gone, and it goes to MainLink when the passes end.
 */
#include "maintenance/AutoMergeRoutine.h"

#include <QScopeGuard>
#include <QSet>
#include <algorithm>
#include <mutex>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "common/TextHelpers.h"
#include "db/ListedIds.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "relatives/RelativeMerge.h"

namespace AutoMergeRoutine {

namespace {

const int kMostSegments = 5;

struct Entry {
    QString key;
    qint64 relativeId = 0;
};

// The pairs of one pass. Pairs skipped as the same or an already merged record count in found
// alone, so found can exceed mismatch and merges together.
struct PassCounts {
    qint64 found = 0;
    qint64 mismatch = 0;
    qint64 merges = 0;
    bool failed = false;
};

struct Segment {
    qint64 profileId = 0;
    qint64 chr = 0;
    double start = 0;
    double end = 0;
};

const QString kSegmentsOf = QStringLiteral(
    "SELECT ProfileId, Chr, Start_Point, End_Point FROM Matches WHERE RelativeId = ? ORDER BY "
    "Chr, Start_Point, End_Point");

// The relative's segments by the statement of kSegmentsOf, which is reset afterwards.
QVector<Segment> ReadSegments(Statement& rows, qint64 relativeId) {
    QVector<Segment> segments;
    // Held until the return, so that binding, stepping and resetting the shared statement run
    // under one lock.
    std::lock_guard lock(App::db->Mutex());
    rows.Bind({relativeId});
    while (rows.Step())
        segments.append({rows.Integer(0), rows.Integer(1), rows.Double(2), rows.Double(3)});
    rows.Reset();
    return segments;
}

bool Overlap(const Segment& a, const Segment& b) {
    // Both comparisons are strict: on one profile and chromosome 10-20 overlaps 19-30 but not
    // 20-30.
    return a.profileId == b.profileId && a.chr == b.chr && a.start < b.end && b.start < a.end;
}

bool CommonSegments(Statement& rows, qint64 firstId, qint64 secondId) {
    const QVector<Segment> first = ReadSegments(rows, firstId);
    // Without the test for empty, two relatives without segments would pass, as all_of is true for
    // an empty list. The upper limit needs testing on one side only, because the sizes must be
    // equal.
    if (first.isEmpty() || first.size() > kMostSegments) return false;
    const QVector<Segment> second = ReadSegments(rows, secondId);
    if (second.size() != first.size()) return false;
    // The test runs one way, so the order of the arguments can matter: 10-20 and 30-40 both
    // overlap 15-35, which is enough against 15-35 and 50-60, but with the two swapped 50-60
    // overlaps nothing and the answer is false.
    return std::all_of(first.begin(), first.end(), [&second](const Segment& r) {
        return std::any_of(second.begin(), second.end(),
                           [&r](const Segment& s) { return Overlap(r, s); });
    });
}

QSet<qint64> ProfilePersons() {
    QSet<qint64> persons;
    Statement rows(*App::db, "SELECT RelativeId FROM Profiles");
    while (rows.Step()) persons.insert(rows.Integer(0));
    return persons;
}

// Compares sorted neighbours from the last down; the later entry survives,
// unless only the earlier one is a profile's own person.
PassCounts MergeNeighbours(QVector<Entry> entries, QSet<qint64>& mergedAway) {
    // Both callers append entries by ascending Id and the sort is stable, so among equal keys the
    // later entry has the higher Id, or the same one.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.key < b.key; });
    const QSet<qint64> persons = ProfilePersons();
    // Prepared once for every pair.
    Statement segments(*App::db, kSegmentsOf);
    PassCounts counts;
    // The index is signed, so an empty list starts at -1 and the loop doesn't run.
    for (qsizetype a = entries.size() - 1; a >= 1; --a) {
        const Entry& later = entries.at(a);
        const Entry& earlier = entries.at(a - 1);
        if (later.key != earlier.key) continue;
        ++counts.found;
        // One address listed twice in one record.
        if (later.relativeId == earlier.relativeId) continue;
        // Both records still stored: one may have gone in an earlier merge of
        // the run, and nothing else deletes a relative while it runs.
        if (mergedAway.contains(later.relativeId) || mergedAway.contains(earlier.relativeId))
            continue;
        // Segments are read from the database for each pair, so the survivor of an earlier merge
        // is judged by what it holds now.
        if (!CommonSegments(segments, later.relativeId, earlier.relativeId)) {
            ++counts.mismatch;
            continue;
        }
        // With Ids 4 and 9, 4 goes into 9; if only 4 is a profile's person, 9 goes into 4.
        const bool keepEarlier =
            persons.contains(earlier.relativeId) && !persons.contains(later.relativeId);
        const qint64 from = keepEarlier ? later.relativeId : earlier.relativeId;
        const qint64 to = keepEarlier ? earlier.relativeId : later.relativeId;
        // A failure ends the pass, but the merges before it stay counted and in mergedAway; the
        // failed pair is not added.
        if (!RelativeMerge::AutoMerge(from, to)) {
            counts.failed = true;
            break;
        }
        mergedAway.insert(from);
        ++counts.merges;
    }
    return counts;
}

void ShowCounts(const QString& what, const PassCounts& counts) {
    QString text = QString("Common %1 Found: %2~~Segment Mismatch: %3~~Total Merges: %4")
                       .arg(what)
                       .arg(counts.found)
                       .arg(counts.mismatch)
                       .arg(counts.merges);
    // Each tilde becomes a line break, so a double one leaves an empty line between the counts.
    Globals::ShowMsg(text.replace('~', '\n'));
}

// Cleans the stored e-mail fields in one statement and gives their addresses.
QVector<Entry> EmailEntries() {
    QVector<Entry> entries;
    Transaction transaction(*App::db);
    ListedIds changed(*App::db);
    {
        Statement rows(*App::db,
                       "SELECT Id, Contact_Email FROM Relatives WHERE length(Contact_Email) > 0 "
                       "ORDER BY Id");
        while (rows.Step()) {
            const QString stored = rows.Text(1);
            const QString cleaned = CleanedEmail(stored);
            // Only fields that cleaning changes are listed, each with its new text as the value
            // the UPDATE reads.
            if (cleaned != stored) changed.Add(rows.Integer(0), {cleaned});
            for (const QString& key : EmailKeys(cleaned)) entries.append({key, rows.Integer(0)});
        }
    }
    // The WHERE is essential: for a relative that isn't listed the subquery finds no row, and its
    // address would be set to NULL.
    App::db->Execute(
        "UPDATE Relatives SET Contact_Email = (SELECT l.Value1 FROM temp.ListedIds l WHERE l.Id "
        "= Relatives.Id) WHERE " +
        ListedIds::InList("Id"));
    changed.Clear();
    transaction.Commit();
    return entries;
}

QVector<Entry> NameEntries() {
    QVector<Entry> entries;
    Statement rows(*App::db, "SELECT Id, Relative_Name FROM Relatives ORDER BY Id");
    while (rows.Step()) entries.append({Globals::NameKey(rows.Text(1).trimmed()), rows.Integer(0)});
    return entries;
}

bool Continue(const QString& title, const QString& question) {
    return Globals::YesNo(title, question, CleanupRoutines::kNoReview);
}

// False when the user declined to begin.
bool RunPasses() {
    if (!Continue("Merge Like Relatives?",
                  "Do you want to merge Relative records where there are overlapping DNA "
                  "segments and either the name or email are identical?") ||
        !Continue("Identical Emails?",
                  "On the first pass, the Relative records with identical emails will be "
                  "examined.  This can run a very long time so be patient.  Continue?"))
        return false;
    QSet<qint64> mergedAway;
    // Declared after mergedAway and so run before that set is destroyed, on each return and also
    // when an exception leaves the function.
    const auto tellPages = qScopeGuard([&mergedAway] {
        if (!mergedAway.isEmpty()) MainLink::Current().RemoveRelatives(mergedAway);
    });
    Globals::SetWaitCursor();
    Statement anyEmail(*App::db,
                       "SELECT EXISTS (SELECT 1 FROM Relatives WHERE length(Contact_Email) > 0)");
    // Without a stored address the routine ends here and the name pass isn't offered.
    if (anyEmail.FirstInteger().value_or(0) == 0) {
        Globals::ShowMsg("No common emails found");
        return true;
    }
    const PassCounts emails = MergeNeighbours(EmailEntries(), mergedAway);
    ShowCounts("Emails", emails);
    if (emails.failed ||
        !Continue("Identical Names?",
                  "On the this pass, the Relative records with identical names will be "
                  "examined.  This can run a very long time so be patient.  Continue?"))
        return true;
    Globals::SetWaitCursor();
    // Read after the e-mail pass, so the list reflects its merges. Every relative gives an entry,
    // so it is empty only when none are stored.
    const QVector<Entry> names = NameEntries();
    if (names.isEmpty()) {
        Globals::ShowMsg("No common names found");
        return true;
    }
    ShowCounts("Names", MergeNeighbours(names, mergedAway));
    return true;
}

}  // namespace

QString CleanedEmail(const QString& stored) {
    // Line breaks inside the field are dropped, not replaced: "a;", a line break and "b" become
    // "a;b". Cleaning a cleaned field changes nothing.
    QString cleaned = stored.trimmed();
    cleaned.remove('\r').remove('\n');
    return cleaned.trimmed();
}

QStringList EmailKeys(const QString& cleaned) {
    QStringList keys;
    // "A; b;" splits into three parts and gives the keys "a" and "b"; a repeated address is kept
    // twice.
    for (const QString& part : Globals::CaseFold(cleaned).split(';')) {
        const QString key = part.trimmed();
        if (!key.isEmpty()) keys.append(key);
    }
    return keys;
}

bool CommonSegments(qint64 firstId, qint64 secondId) {
    // Prepares a statement for this one pair, where MergeNeighbours reuses its own for the whole
    // pass.
    Statement segments(*App::db, kSegmentsOf);
    return CommonSegments(segments, firstId, secondId);
}

void Run(const RelativeRoutines::FixProfile& fixProfile) {
    // The rebuild is skipped only when one of the first two questions is declined; it still
    // follows a failed merge, a declined name pass or a lack of addresses.
    if (RunPasses()) RelativeRoutines::CreateProfileRelativeRecords(fixProfile);
}

}  // namespace AutoMergeRoutine
