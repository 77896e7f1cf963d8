/*
 * Builds list entries from SQL whose column order is fixed: kListColumns fills positions 0 to 16,
 * and each query adds the source test as 17 and the recount test as 18. AppendEntries turns the
 * rows into entries and notes each one's place; AddLinksAndTrees then uses those places to add the
 * other profiles' initials and the trees. Entries that lack totals are only flagged here, and
 * RecountTotals does the recount for one relative at a time. ReadFacts gathers the same facts for
 * a single relative by column name.
 */
#include "relatives/RelativeListReader.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <mutex>
#include <optional>

#include "app/App.h"
#include "common/AncestorNames.h"
#include "common/ProfileLookups.h"
#include "common/RecordAccess.h"
#include "common/RecordLookups.h"
#include "common/Relationships.h"
#include "db/Database.h"
#include "db/IndexWalk.h"
#include "db/ListedIds.h"
#include "db/Statement.h"
#include "db/TextPool.h"
#include "db/Transaction.h"

namespace RelativeList {

namespace {

// The columns of the list query, in this order.
const QString kListColumns =
    "SELECT r.Id, r.Relative_Name, r.FamilyGroup, r.Maternal_Haplogroup, r.Status, "
    "r.Status_Date, r.Data_Source, r.hasAncestryHint, r.Short_Note, p.Id, p.DNA_Shared, "
    "p.Largest_Segment, p.Segments, p.Side, p.Relationship, p.MRCA_Note, p.Specific_Note, ";
// Totals count every chromosome but the X.
const QString kNeedsRecount =
    "CASE WHEN IFNULL(p.DNA_Shared, 0) = 0 THEN EXISTS (SELECT 1 FROM Matches m WHERE "
    "m.RelativeId = r.Id AND m.Chr <> 23) ELSE 0 END";

// Read once per list, so that no link row needs its own lookup. A profile without a row here gives
// empty initials.
QHash<qint64, QString> ReadInitials() {
    QHash<qint64, QString> initials;
    Statement profiles(*App::db, "SELECT Id, Profile_Initials FROM Profiles");
    while (profiles.Step()) {
        const Statement& row = profiles;
        initials.insert(row.Integer(0), row.Text(1));
    }
    return initials;
}

// Adds the initials of the links to other profiles and the trees to the
// entries read. With relativeIds (bound values of the placeholders in among)
// only their links and trees are read.
void AddLinksAndTrees(qint64 profileId, const QHash<qint64, QString>& initials,
                      QVector<Entry>& entries, const EntryPlaces& places,
                      const QString& among = {}, const QVariantList& relativeIds = {}) {
    // One text restricts both queries below, so its placeholders are bound in each of them: after
    // the profile's Id for the links, alone for the trees.
    const QString restriction = among.isEmpty() ? QString() : " AND RelativeId IN (" + among + ")";
    Statement links(*App::db,
                    "SELECT RelativeId, ProfileId FROM RelativeToProfile WHERE "
                    "ProfileId <> ?" +
                        restriction);
    links.Bind(QVariantList{profileId} + relativeIds);
    while (links.Step()) {
        const Statement& row = links;
        const int place = places.Find(row.Integer(0));
        // Without a restriction the query also gives links of relatives outside the list; their
        // place is -1 and they are passed over.
        if (place >= 0) entries[place].facts.profileInitials.append(initials.value(row.Integer(1)));
    }
    // A relative has a tree when its row with Sequence 1 exists, so at most that row is needed and
    // not the whole tree.
    Statement trees(*App::db, "SELECT RelativeId FROM Ahnentafel WHERE Sequence = 1" + restriction);
    trees.Bind(relativeIds);
    while (trees.Step()) {
        const int place = places.Find(trees.Integer(0));
        if (place >= 0) entries[place].facts.hasTree = true;
    }
}

// Columns with few distinct values share their texts across the rows; the
// others are kept side by side.
struct SharedColumns {
    Statement::SharedTexts groups, haplogroups, dates, sides, relationships;
    TextPool texts;
};

// Position 9 is the link's own Id, which is NULL only when the LEFT JOIN found no link. The other
// link columns mean something only when linked is true.
void ReadLinkColumns(Facts& facts, const Statement& row, SharedColumns& shared) {
    facts.linked = !row.IsNull(9);
    facts.sharedCM = row.Double(10);
    facts.largestCM = row.Double(11);
    facts.segments = row.Integer(12);
    facts.side = row.Text(13, shared.sides);
    facts.relationship = row.Text(14, shared.relationships);
    facts.mrcaNote = shared.texts.Add(row.Utf8(15));
    facts.specificNote = row.Integer(16) != 0;
}

// The positions follow kListColumns and the two tests added after it. A column put in or moved
// there shifts every number here and in ReadLinkColumns.
Entry ReadEntry(const Statement& row, SharedColumns& shared) {
    Entry entry;
    Facts& facts = entry.facts;
    facts.id = row.Integer(0);
    facts.name = shared.texts.Add(row.Utf8(1));
    facts.familyGroup = row.Text(2, shared.groups);
    facts.maternalHaplogroup = row.Text(3, shared.haplogroups);
    facts.status = row.Integer(4);
    facts.statusDate = row.Text(5, shared.dates);
    facts.dataSource = row.Integer(6);
    facts.hasAncestryHint = row.Integer(7) != 0;
    facts.shortNote = shared.texts.Add(row.Utf8(8));
    ReadLinkColumns(facts, row, shared);
    entry.hasSource = row.Integer(17) != 0;
    entry.needsRecount = row.Integer(18) != 0;
    return entry;
}

// Runs the list query, appending to the entries and their places. The query
// gives the link rows of one relative one after another; the relative comes
// once, with its first row, and keeps one set of initials per row. The rows of
// one profile share the list of its initials.
void AppendEntries(const QString& ownInitials, const QString& sql, const QVariantList& values,
                   QVector<Entry>& entries, EntryPlaces& places) {
    // Qt shares the list's data among the entries until one of them appends to its own copy, so a
    // long list does not hold the same initials many times.
    const QStringList own{ownInitials};
    SharedColumns shared;
    Statement rows(*App::db, sql);
    rows.Bind(values);
    // Points into the vector, whose storage may move when it grows; it is therefore taken anew
    // after every append.
    Entry* last = nullptr;
    while (rows.Step()) {
        const Statement& row = rows;
        const qint64 id = row.Integer(0);
        // Works only while a relative's rows are neighbours, which each ORDER BY of the callers
        // ensures. Relative 7 with two link rows to the profile gives one entry with the profile's
        // initials twice.
        if (last && last->facts.id == id) {
            if (last->facts.linked) last->facts.profileInitials.append(ownInitials);
            continue;
        }
        // The place is the size before the append and counts from the start of the whole vector,
        // so entries from an earlier read stay valid ahead of these.
        places.Add(id, int(entries.size()));
        entries.append(ReadEntry(row, shared));
        last = &entries.last();
        if (last->facts.linked) last->facts.profileInitials = own;
    }
    places.Sort();
}

// The list query's entries with their links and trees, appended to the entries.
EntryPlaces ReadEntries(qint64 profileId, const QString& sql, const QVariantList& values,
                        QVector<Entry>& entries) {
    const QHash<qint64, QString> initials = ReadInitials();
    EntryPlaces places;
    // The room the caller reserved beyond the present entries serves as the estimate of the rows
    // to come.
    places.Reserve(entries.capacity() - entries.size());
    AppendEntries(initials.value(profileId), sql, values, entries, places);
    AddLinksAndTrees(profileId, initials, entries, places);
    return places;
}

// Gives column 17 with its trailing comma. Its placeholder stands in the column list, ahead of the
// WHERE clause, so its value has to enter values before the profile's Id. The test only marks the
// entry; relatives without a key at the source are still read.
QString SourceTest(qint64 sourceCode, QVariantList& values) {
    if (sourceCode == kAllSources) return "1, ";
    values.append(sourceCode);
    return "EXISTS (SELECT 1 FROM MatchKeys k WHERE k.RelativeId = r.Id AND k.MatchSource = ?), ";
}

// The spellings of the group among the segments' group names, letter case ignored.
// The distinct names are read from the group index, one step to the next.
QVariantList GroupSpellings(const QString& groupName) {
    // Qt's comparison also folds letters beyond ASCII, which SQLite's NOCASE does not, so the
    // spellings are picked here and then matched exactly.
    QVariantList spellings;
    Statement names(*App::db, Globals::DistinctOnIndex("Matches", "Grp", "Grp > ''"));
    while (names.Step()) {
        const QString name = names.Value(0).toString();
        if (name.compare(groupName, Qt::CaseInsensitive) == 0) spellings.append(name);
    }
    return spellings;
}

// Without a link only linked changes and the other fields keep what they held, so readers have to
// test linked first.
void ReadLinkRow(Facts& facts, const std::optional<RowSet>& link) {
    facts.linked = link.has_value();
    if (!link) return;
    facts.sharedCM = link->Double("DNA_Shared");
    facts.largestCM = link->Double("Largest_Segment");
    facts.segments = link->Integer("Segments");
    facts.side = link->Text("Side");
    facts.relationship = link->Text("Relationship");
    facts.mrcaNote = link->Text("MRCA_Note");
    facts.specificNote = link->Boolean("Specific_Note");
}

}  // namespace

// Lists read in Id order arrive sorted and skip the sort; a group list, ordered by first segment,
// needs it.
void EntryPlaces::Sort() {
    if (!std::is_sorted(m_byId.cbegin(), m_byId.cend())) std::sort(m_byId.begin(), m_byId.end());
}

// Requires Sort to have run. The -1 sorts ahead of every real place, so the search lands on the
// relative's own pair: with (4, 0) and (9, 1), Id 9 gives 1, while Id 5 also lands on (9, 1),
// whose Id differs, and gives -1.
int EntryPlaces::Find(qint64 relativeId) const {
    const auto found = std::lower_bound(m_byId.cbegin(), m_byId.cend(),
                                        std::pair<qint64, int>(relativeId, -1));
    return found != m_byId.cend() && found->first == relativeId ? found->second : -1;
}

// When the database is not ready the entries stay as they were and no places are returned.
EntryPlaces ReadProfileEntries(qint64 profileId, qint64 sourceCode, QVector<Entry>& entries) {
    if (!Globals::DatabaseReady()) return {};
    QVariantList values;
    const QString sql = kListColumns + SourceTest(sourceCode, values) + kNeedsRecount +
                        " FROM RelativeToProfile p JOIN Relatives r ON r.Id = p.RelativeId "
                        "WHERE p.ProfileId = ? ORDER BY p.RelativeId";
    values.append(profileId);
    return ReadEntries(profileId, sql, values, entries);
}

// A name with no spelling among the segments, the empty name included, gives an empty list without
// running the list query.
QVector<Entry> ReadGroupEntries(qint64 profileId, const QString& groupName, bool profileOnly) {
    if (!Globals::DatabaseReady()) return {};
    QVariantList values = GroupSpellings(groupName);
    if (values.isEmpty()) return {};
    // Three spellings repeat to "?, ?, ?, " and the chop takes off the last comma and space.
    const QString placeholders = QString("?, ").repeated(values.size()).chopped(2);
    QString members =
        "SELECT RelativeId, min(Id) AS First FROM Matches WHERE Grp > '' AND Grp IN (" +
        placeholders + ")";
    if (profileOnly) {
        members += " AND ProfileId = ?";
        values.append(profileId);
    }
    members += " GROUP BY RelativeId";
    // The values follow the placeholders from left to right: the spellings, the profile for its
    // segments when profileOnly, then the profile again for the link join.
    values.append(profileId);
    const QString sql = kListColumns + "1, " + kNeedsRecount + " FROM (" + members +
                        ") g JOIN Relatives r ON r.Id = g.RelativeId LEFT JOIN "
                        "RelativeToProfile p ON p.RelativeId = r.Id AND p.ProfileId = ? "
                        "ORDER BY g.First";
    QVector<Entry> entries;
    ReadEntries(profileId, sql, values, entries);
    return entries;
}

// An Id without a Relatives row drops out in the join, so there may be fewer entries than Ids.
EntryPlaces ReadEntriesOf(qint64 profileId, const QVector<qint64>& relativeIds,
                          QVector<Entry>& entries) {
    if (!Globals::DatabaseReady() || relativeIds.isEmpty()) return {};
    entries.reserve(entries.size() + relativeIds.size());
    EntryPlaces places;
    places.Reserve(relativeIds.size());
    // The listed Ids stay this read's until every statement over them is done.
    const std::lock_guard lock(App::db->Mutex());
    // Declared after the lock and so destroyed before it: the listed Ids are given up while the
    // mutex is still held.
    const ListedIds listed(*App::db, relativeIds);
    const QString among = "SELECT Id FROM temp.ListedIds";
    // The listed Ids lead, so that a few of many relatives are looked up, not scanned for.
    const QString sql = kListColumns + "1, " + kNeedsRecount +
                        " FROM temp.ListedIds l CROSS JOIN Relatives r ON r.Id = l.Id LEFT "
                        "JOIN RelativeToProfile p ON p.RelativeId = r.Id AND p.ProfileId = ? "
                        "ORDER BY l.Id";
    const QHash<qint64, QString> initials = ReadInitials();
    AppendEntries(initials.value(profileId), sql, {profileId}, entries, places);
    // The subquery has no placeholders, so no values are passed along with it.
    AddLinksAndTrees(profileId, initials, entries, places, among);
    return places;
}

// The link row is read after the recount, so the facts take up the new totals, and also a link
// that was not there before.
void RecountTotals(Facts& facts, qint64 profileId) {
    Globals::SummarizeSharedCMS(facts.id, false);
    ReadLinkRow(facts, Globals::ToProfileToRelative(facts.id, profileId));
}

Facts ReadFacts(const RowSet& relative, qint64 profileId) {
    Facts facts;
    facts.id = relative.Integer("Id");
    facts.name = relative.Text("Relative_Name");
    facts.familyGroup = relative.Text("FamilyGroup");
    facts.maternalHaplogroup = relative.Text("Maternal_Haplogroup");
    facts.status = relative.Integer("Status");
    facts.statusDate = relative.Text("Status_Date");
    facts.dataSource = relative.Integer("Data_Source");
    facts.hasAncestryHint = relative.Boolean("hasAncestryHint");
    facts.shortNote = relative.Text("Short_Note");
    ReadLinkRow(facts, Globals::ToProfileToRelative(facts.id, profileId));
    // A missing link is treated like a total of 0. The list queries set their flag more narrowly,
    // only when a segment outside chromosome 23 exists.
    if (!facts.linked || facts.sharedCM == 0) RecountTotals(facts, profileId);
    if (std::optional<RowSet> links = Globals::ToProfileToRelative(facts.id, -1)) {
        for (; !links->AfterLastRow(); links->MoveToNextRow())
            facts.profileInitials.append(Globals::ToProfileInitials(links->Integer("ProfileId")));
    }
    facts.hasTree = Globals::hasAhnentafel(facts.id);
    return facts;
}

// The update does not look at the stored group and replaces whatever is there, so pass only
// relatives that GetsHintGroup accepts. The statement is prepared once and run for each Id; an
// error before the commit keeps none of the changes.
void StoreHintGroups(const QVector<qint64>& relativeIds) {
    if (relativeIds.isEmpty()) return;
    Transaction work(*App::db);
    Statement store(*App::db, "UPDATE Relatives SET FamilyGroup = 'Hint' WHERE Id = ?");
    for (const qint64 id : relativeIds) store.Run(id);
    work.Commit();
}

}  // namespace RelativeList
