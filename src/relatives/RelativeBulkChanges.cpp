/*
 * Reads and changes many relatives with few statements: their ids go into temp.ListedIds, and the
 * queries and updates pick their rows by that list. Where the new values differ by relative, they
 * are worked out here, listed beside the ids as Value1 to Value3, and copied into the stored rows
 * by one UPDATE with a subselect. So the list has to be complete before such an UPDATE runs, and
 * StoreListedSegmentNames works on whatever list its caller left. Recounts of shared cM gather
 * totals by relative and profile first, then update the existing link rows and insert the rest.
 */
#include "relatives/RelativeBulkChanges.h"

#include <mutex>

#include "app/App.h"
#include "common/Lists.h"
#include "common/ProfileLookups.h"
#include "common/RelativeTotals.h"
#include "common/Sides.h"
#include "common/TextHelpers.h"
#include "db/ListedIds.h"
#include "db/Statement.h"

namespace RelativeList {

namespace {

// For tables that hold the relative in RelativeId; Relatives itself is picked with the list on its
// Id.
const QString kListed = ListedIds::InList("RelativeId");

// The first column of every row as an Id.
QVector<qint64> ReadIds(const QString& sql, const QVariantList& values) {
    QVector<qint64> ids;
    Statement rows(*App::db, sql);
    rows.Bind(values);
    while (rows.Step()) ids.append(rows.Value(0).toLongLong());
    return ids;
}

// Stores the listed relatives' Value1 as their side for the profile.
void StoreListedSides(qint64 profileId) {
    // The condition on the list is needed for more than speed: for an unlisted relative the
    // subselect finds no row and would set Side to NULL.
    App::db->Execute(
        "UPDATE RelativeToProfile SET Side = (SELECT l.Value1 FROM temp.ListedIds l WHERE l.Id = "
        "RelativeToProfile.RelativeId) WHERE ProfileId = ? AND " +
            kListed,
        {profileId});
}

// The update of the pairs' rows from the totals of the table or common table
// Totals (?1: the relationship replaced), on the pairs the condition picks.
QString RecountUpdate(const QString& totals, const QString& pairs) {
    // Every expression reads the row as it was, so the relationship follows
    // from the old total to the new one.
    return "UPDATE RelativeToProfile SET (Relationship, Segments, DNA_Shared, Largest_Segment) = "
           "(SELECT CASE WHEN ?1 AND t.Total > 0 THEN FollowedRelationship('', 0, t.Total) ELSE "
           "FollowedRelationship(RelativeToProfile.Relationship, "
           "IFNULL(RelativeToProfile.DNA_Shared, 0), t.Total) END, t.Segments, CASE WHEN t.Total "
           "> 0 THEN t.Total ELSE RelativeToProfile.DNA_Shared END, CASE WHEN t.Largest > 0 THEN "
           "t.Largest ELSE RelativeToProfile.Largest_Segment END FROM " +
           totals +
           " t WHERE t.RelativeId = RelativeToProfile.RelativeId AND t.ProfileId = "
           "RelativeToProfile.ProfileId) WHERE " +
           pairs + "(RelativeId, ProfileId) IN (SELECT RelativeId, ProfileId FROM " + totals + ")";
}

// The insert of the pairs of the totals that have no row.
QString RecountInsert(const QString& totals) {
    // With no row yet there is no earlier relationship or total, so the relationship follows from
    // an empty text and 0.
    return "INSERT INTO RelativeToProfile (ProfileId, RelativeId, Segments, DNA_Shared, "
           "Largest_Segment, Relationship) SELECT t.ProfileId, t.RelativeId, t.Segments, t.Total, "
           "t.Largest, FollowedRelationship('', 0, t.Total) FROM " +
           totals +
           " t WHERE NOT EXISTS (SELECT 1 FROM RelativeToProfile r WHERE r.RelativeId = "
           "t.RelativeId AND r.ProfileId = t.ProfileId) ORDER BY t.RelativeId, t.ProfileId";
}

// Recounts the pairs of the relatives that the condition on Matches picks:
// their totals gathered once into a temporary table, then one update of the
// pairs' rows and one insert of the pairs that have none.
void RecountPairs(const QString& relatives, bool includeX, bool replaceRelationship) {
    // The statements below call FollowedRelationship, which SQLite must know on this connection
    // before they are prepared.
    Globals::RegisterFollowedRelationship(*App::db);
    // PairTotals belongs to the connection, so the lock is held from clearing it to its last use;
    // two recounts at once would mix their totals.
    const std::lock_guard lock(App::db->Mutex());
    App::db->Execute(
        "CREATE TEMP TABLE IF NOT EXISTS PairTotals (RelativeId INTEGER, ProfileId INTEGER, "
        "Segments INTEGER, Total REAL, Largest REAL, PRIMARY KEY (RelativeId, ProfileId)) "
        "WITHOUT ROWID");
    // A recount that threw halfway can leave rows behind, which would be taken for pairs of this
    // one or clash with the primary key.
    App::db->Execute("DELETE FROM temp.PairTotals");
    App::db->Execute(
        "INSERT INTO temp.PairTotals SELECT RelativeId, ProfileId, Segments, CAST(Total AS "
        "REAL), CAST(Largest AS REAL) FROM (" +
            Globals::SegmentTotalsQuery(relatives) + ")",
        {includeX});
    // Segments is taken over in any case, while a total or largest of 0 keeps the stored one: 3
    // segments with a total of 0 over a stored 42.5 cM give 3 and 42.5. A pair missing from the
    // totals keeps its whole row.
    App::db->Execute(RecountUpdate("temp.PairTotals", ""), {replaceRelationship});
    App::db->Execute(RecountInsert("temp.PairTotals"));
    App::db->Execute("DELETE FROM temp.PairTotals");
}

// One relative's pairs recounted by the same update and insert over a common
// table of its totals: two statements, without the id list and totals table.
void RecountRelative(qint64 relativeId, bool includeX, bool replaceRelationship) {
    Globals::RegisterFollowedRelationship(*App::db);
    // ?1 the relationship replaced, ?2 the relative, ?3 (the totals' own
    // parameter) the X chromosome counted.
    const QString totals = "WITH Totals AS (SELECT RelativeId, ProfileId, Segments, CAST(Total "
                           "AS REAL) AS Total, CAST(Largest AS REAL) AS Largest FROM (" +
                           Globals::SegmentTotalsQuery("RelativeId = ?2") + ")) ";
    // One list serves both statements. The insert names no ?1, yet SQLite counts parameters up to
    // the highest number, so all three values still bind.
    const QVariantList values = {replaceRelationship, relativeId, includeX};
    const std::lock_guard lock(App::db->Mutex());
    App::db->Execute(totals + RecountUpdate("Totals", "RelativeId = ?2 AND "), values);
    App::db->Execute(totals + RecountInsert("Totals"), values);
}

}  // namespace

// "M", "I", "P" gives "M", stays "M", then turns to "B". An "I" yields only to "B": "I", "M" gives
// "I". Once "B" is reached no later side changes it, and other texts are passed over.
QString SideFromSegments(const QStringList& segmentSides) {
    QString side;
    for (const QString& segmentSide : segmentSides) {
        const QString code = segmentSide.toUpper();
        if (code == "B") {
            side = "B";
        } else if (code == "M" || code == "P") {
            if (side.isEmpty())
                side = code;
            else if ((side == "M" || side == "P") && side != code)
                side = "B";
        } else if (code == "I" && side.isEmpty()) {
            side = "I";
        }
    }
    return side.isEmpty() ? "?" : side;
}

NameCleanUp NameCleanUpFor(const QString& itemText) {
    return Globals::Contains(itemText, "()") ? NameCleanUp::MarksAndBrackets : NameCleanUp::Titles;
}

QString CleanedName(QString name, NameCleanUp cleanUp) {
    if (cleanUp == NameCleanUp::MarksAndBrackets) {
        for (const char* mark : {"*", "(", ")"}) name.remove(mark);
        return name;
    }
    // Each title goes at most once, with its blank: "Dr. Mr. Smith" loses "Mr. " and then "Dr. ",
    // while "Dr.Smith" stays as it is.
    for (const QString title : {"Mr. ", "Mrs. ", "Ms. ", "Dr. "}) {
        const qsizetype at = name.indexOf(title, 0, Qt::CaseInsensitive);
        if (at >= 0) name.remove(at, title.size());
    }
    return name;
}

QHash<qint64, QString> ReadSegmentSides(const QVector<qint64>& relativeIds, qint64 profileId) {
    const ListedIds listed(*App::db, relativeIds);
    QHash<qint64, QStringList> segmentSides;
    // Segments of every profile are read, with the test on the profile as a column and not as a
    // condition, so that a relative with segments elsewhere still gets an entry. The order makes
    // the first side met in SideFromSegments the first by position.
    Statement rows(*App::db, "SELECT RelativeId, ProfileId = ?, Side FROM Matches WHERE " +
                                 kListed + " ORDER BY RelativeId, Chr, Start_Point, End_Point");
    rows.Bind({profileId});
    while (rows.Step()) {
        // Looking the relative up creates its entry even when no side is added; an empty list then
        // gives "?".
        QStringList& sides = segmentSides[rows.Value(0).toLongLong()];
        if (rows.Value(1).toLongLong() != 0) sides.append(rows.Value(2).toString());
    }
    QHash<qint64, QString> sides;
    for (auto relative = segmentSides.cbegin(); relative != segmentSides.cend(); ++relative)
        sides.insert(relative.key(), SideFromSegments(relative.value()));
    return sides;
}

QHash<qint64, QString> StoreSides(const QHash<qint64, QString>& sides, qint64 profileId) {
    ListedIds listed(*App::db);
    QHash<qint64, QString> codes;
    for (auto side = sides.cbegin(); side != sides.cend(); ++side) {
        const QString code = Globals::ToRelativeSideCode(side.value());
        codes.insert(side.key(), code);
        listed.Add(side.key(), {code});
    }
    StoreListedSides(profileId);
    return codes;
}

QHash<qint64, SegmentGroup> ReadSegmentGroups(const QVector<qint64>& relativeIds,
                                              qint64 profileId) {
    const ListedIds listed(*App::db, relativeIds);
    QHash<qint64, SegmentGroup> groups;
    // The inner query finds the lowest Id with a group per relative, and the outer one takes group
    // and side from that same row: of segments 12 without a group, 15 and 20 with one, it is 15. A
    // NULL group fails the length test too.
    Statement rows(*App::db,
                   "SELECT RelativeId, Grp, Side FROM Matches WHERE Id IN (SELECT min(Id) FROM "
                   "Matches WHERE ProfileId = ? AND length(Grp) > 0 AND " +
                       kListed + " GROUP BY RelativeId)");
    rows.Bind({profileId});
    while (rows.Step())
        groups.insert(rows.Value(0).toLongLong(),
                      {rows.Value(1).toString(), rows.Value(2).toString()});
    return groups;
}

QHash<qint64, QString> StoreSegmentGroups(const QHash<qint64, SegmentGroup>& groups,
                                          qint64 profileId) {
    ListedIds listed(*App::db);
    QHash<qint64, QString> codes;
    for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
        const QString code = Globals::ToRelativeSideCode(group->side);
        codes.insert(group.key(), code);
        // Value1 has to be the side code, because StoreListedSides reads it from there; the group
        // follows as Value2.
        listed.Add(group.key(), {code, group->familyGroup});
    }
    StoreListedSides(profileId);
    // The side belongs to the link with one profile, but the group to the relative itself, so it
    // changes for every profile.
    App::db->Execute(
        "UPDATE Relatives SET FamilyGroup = (SELECT l.Value2 FROM temp.ListedIds l WHERE l.Id = "
        "Relatives.Id) WHERE " +
        ListedIds::InList("Id"));
    return codes;
}

QString StoreGroupAndSide(const QVector<qint64>& relativeIds, const QString& familyGroup,
                          const QString& side, qint64 profileId) {
    const ListedIds listed(*App::db, relativeIds);
    const QString code = Globals::ToRelativeSideCode(side);
    App::db->Execute("UPDATE RelativeToProfile SET Side = ? WHERE ProfileId = ? AND " + kListed,
                     {code, profileId});
    App::db->Execute("UPDATE Relatives SET FamilyGroup = ? WHERE " + ListedIds::InList("Id"),
                     {familyGroup});
    return code;
}

void RecountSharedCM(const QVector<qint64>& relativeIds, bool includeX,
                     bool replaceRelationship) {
    if (relativeIds.size() == 1)
        return RecountRelative(relativeIds.front(), includeX, replaceRelationship);
    const ListedIds listed(*App::db, relativeIds);
    RecountPairs(kListed, includeX, replaceRelationship);
}

void RecountEverySharedCM(bool includeX, bool replaceRelationship) {
    // Segments without a relative must stay out: PairTotals is WITHOUT ROWID, so SQLite refuses
    // NULL in its primary key.
    RecountPairs("RelativeId IS NOT NULL", includeX, replaceRelationship);
}

CleanedNames CleanNames(const QVector<qint64>& relativeIds, NameCleanUp cleanUp) {
    ListedIds listed(*App::db, relativeIds);
    CleanedNames cleaned;
    QHash<qint64, QString>& names = cleaned.names;
    {
        // The block ends this statement, which reads through the list, before the list is cleared
        // and refilled.
        Statement rows(*App::db,
                       "SELECT Id, Relative_Name FROM Relatives WHERE " + ListedIds::InList("Id"));
        while (rows.Step()) {
            const QString name = rows.Value(1).toString();
            const QString clean = CleanedName(name, cleanUp);
            // Unchanged names are not counted but still listed, so that the segments' copies are
            // brought in line with them as well.
            if (clean != name) ++cleaned.changed;
            names.insert(rows.Value(0).toLongLong(), clean);
        }
    }
    // The refill leaves out ids without a row in Relatives; kept without a name, they would set
    // the names of their segments to NULL.
    listed.Clear();
    for (auto name = names.cbegin(); name != names.cend(); ++name)
        listed.Add(name.key(), {name.value()});
    App::db->Execute(
        "UPDATE Relatives SET Relative_Name = (SELECT l.Value1 FROM temp.ListedIds l WHERE l.Id = "
        "Relatives.Id) WHERE " +
        ListedIds::InList("Id"));
    StoreListedSegmentNames(false);
    return cleaned;
}

// Each id listed needs its Value1, since a missing one writes NULL into the segments. The flag
// picks only the way to the rows: the unary plus keeps SQLite from using an index on RelativeId,
// and each segment is still checked against the list.
void StoreListedSegmentNames(bool everyRelativeListed) {
    // With every relative listed, one pass over the segments in their stored
    // order is cheaper than visiting them relative by relative through the index.
    const QString listedSegments =
        everyRelativeListed ? ListedIds::InList("+RelativeId") : kListed;
    App::db->Execute(
        "UPDATE Matches SET Relative_Name = (SELECT l.Value1 FROM temp.ListedIds l WHERE l.Id = "
        "Matches.RelativeId) WHERE " +
        listedSegments);
}

TreeLists ListsFromTree(const QVector<TreePerson>& tree) {
    QStringList surnames;
    QStringList ancestors;
    QStringList places;
    bool splitAgain = false;
    auto addTrimmed = [](QStringList& list, const QString& text) {
        if (!text.trimmed().isEmpty()) list.append(text.trimmed());
    };
    for (const TreePerson& person : tree) {
        addTrimmed(surnames, person.surname);
        addTrimmed(places, person.birthPlace);
        addTrimmed(places, person.deathPlace);
        const QString surname = person.surname.trimmed();
        // The blanks around a removed surname stay: "John Smith" gives "Smith, John  b. 1850".
        QString given = person.name;
        if (!surname.isEmpty()) given.remove(surname, Qt::CaseInsensitive);
        QString entry = surname + ", " + given;
        if (person.birthYear > 0) entry += " b. " + QString::number(person.birthYear);
        if (person.deathYear > 0) entry += " d. " + QString::number(person.deathYear);
        entry = entry.trimmed();
        // A person without name, surname and years leaves ", ", which trims to "," and is dropped;
        // a year above 0 alone is enough to keep the entry.
        if (!entry.isEmpty() && entry != ",") {
            // One entry with a ";" is enough: joined, "Lee, Ann;Amy" reads as two pieces, so the
            // whole list then goes through SortedAncestorList as text.
            splitAgain = splitAgain || entry.contains(';');
            ancestors.append(entry);
        }
    }
    // Entries trimmed and without a ";" are the ones the joined list splits into.
    return {Globals::ToSortedList(surnames).join(';'),
            splitAgain ? Globals::SortedAncestorList(ancestors.join(';'))
                       : Globals::ToSortedList(ancestors).join(';'),
            Globals::ToSortedList(places).join(':')};
}

qsizetype StoreTreeLists(const QVector<qint64>& relativeIds) {
    ListedIds listed(*App::db, relativeIds);
    QHash<qint64, QVector<TreePerson>> trees;
    {
        Statement rows(*App::db,
                       "SELECT RelativeId, Name, Surname, BirthYear, DeathYear, BirthPlace, "
                       "DeathPlace FROM Ahnentafel WHERE " +
                           kListed + " ORDER BY RelativeId, Id");
        while (rows.Step())
            trees[rows.Value(0).toLongLong()].append(
                {rows.Value(1).toString(), rows.Value(2).toString(), rows.Value(3).toLongLong(),
                 rows.Value(4).toLongLong(), rows.Value(5).toString(), rows.Value(6).toString()});
    }
    // Only relatives with a tree come back into the list, which is why the others keep their
    // texts.
    listed.Clear();
    // An empty list is stored as NULL, because the IFNULL below keeps the old text only for NULL
    // and an empty text would overwrite it.
    auto orNull = [](const QString& list) { return list.isEmpty() ? QVariant() : QVariant(list); };
    for (auto tree = trees.cbegin(); tree != trees.cend(); ++tree) {
        const TreeLists lists = ListsFromTree(tree.value());
        listed.Add(tree.key(),
                   {orNull(lists.surnames), orNull(lists.ancestors), orNull(lists.places)});
    }
    const QString value = "(SELECT l.%1 FROM temp.ListedIds l WHERE l.Id = Relatives.Id)";
    App::db->Execute(QString("UPDATE Relatives SET Surname_List = IFNULL(%1, Surname_List), "
                             "Ancestor_List = IFNULL(%2, Ancestor_List), Family_Locations = "
                             "IFNULL(%3, Family_Locations) WHERE ")
                         .arg(value.arg("Value1"), value.arg("Value2"), value.arg("Value3")) +
                     ListedIds::InList("Id"));
    return trees.size();
}

qint64 RemoveTrees(const QVector<qint64>& relativeIds) {
    const ListedIds listed(*App::db, relativeIds);
    qint64 count = 0;
    {
        // Has to run before the delete, and counts relatives, not persons: trees of 30 and 12
        // persons give 2.
        Statement trees(*App::db,
                        "SELECT COUNT(*) FROM temp.ListedIds l WHERE EXISTS (SELECT 1 FROM "
                        "Ahnentafel a WHERE a.RelativeId = l.Id)");
        if (trees.Step()) count = trees.Value(0).toLongLong();
    }
    App::db->Execute("DELETE FROM Ahnentafel WHERE " + kListed);
    return count;
}

QSet<qint64> ProfilePersons(const QVector<qint64>& relativeIds) {
    const ListedIds listed(*App::db, relativeIds);
    const QVector<qint64> persons = ReadIds("SELECT RelativeId FROM Profiles WHERE " + kListed, {});
    return QSet<qint64>(persons.cbegin(), persons.cend());
}

QVector<qint64> Deletable(const QVector<qint64>& relativeIds) {
    bool keptPerson = false;
    QVector<qint64> deletable = DeletableQuietly(relativeIds, keptPerson);
    if (keptPerson) Globals::TellProfileRelative();
    return deletable;
}

QVector<qint64> DeletableQuietly(const QVector<qint64>& relativeIds, bool& keptPerson) {
    const QSet<qint64> persons = ProfilePersons(relativeIds);
    keptPerson = !persons.isEmpty();
    if (persons.isEmpty()) return relativeIds;
    QVector<qint64> deletable;
    for (const qint64 id : relativeIds)
        if (!persons.contains(id)) deletable.append(id);
    return deletable;
}

// Below means strictly below: with a threshold of 7, a total of 7 stays out, 6.9 is taken, and a
// NULL total counts as 0. Should a relative have several link rows to the profile, the one with
// the lowest Id decides. A link row with a NULL profile is compared as profile 0, so it normally
// puts its relative into shared.
BelowThreshold ReadBelowThreshold(const QVector<qint64>& relativeIds, qint64 profileId,
                                  double threshold) {
    const ListedIds listed(*App::db, relativeIds);
    BelowThreshold below;
    // A relative without a link row to the profile compares with NULL and is left out.
    Statement rows(*App::db,
                   "SELECT l.Id, EXISTS (SELECT 1 FROM RelativeToProfile o WHERE o.RelativeId = "
                   "l.Id AND IFNULL(o.ProfileId, 0) <> ?) FROM temp.ListedIds l WHERE ? > "
                   "(SELECT IFNULL(p.DNA_Shared, 0) FROM RelativeToProfile p WHERE p.RelativeId = "
                   "l.Id AND p.ProfileId = ? ORDER BY p.Id LIMIT 1)");
    rows.Bind({profileId, threshold, profileId});
    while (rows.Step()) {
        QVector<qint64>& group = rows.Value(1).toLongLong() != 0 ? below.shared : below.profileOnly;
        group.append(rows.Value(0).toLongLong());
    }
    return below;
}

WithoutSegments ReadWithoutSegments(const QVector<qint64>& relativeIds, qint64 profileId) {
    const ListedIds listed(*App::db, relativeIds);
    WithoutSegments without;
    // The source is compared as the list's column shows it: a stored 5.5 or "5x" reads as 5.
    Statement rows(*App::db,
                   "SELECT l.Id, EXISTS (SELECT 1 FROM Matches m WHERE m.RelativeId = l.Id) FROM "
                   "temp.ListedIds l WHERE NOT EXISTS (SELECT 1 FROM Matches m WHERE "
                   "m.RelativeId = l.Id AND m.ProfileId = ?) AND NOT EXISTS (SELECT 1 FROM "
                   "Relatives r WHERE r.Id = l.Id AND CAST(r.Data_Source AS INTEGER) = ?)");
    rows.Bind({profileId, kArchivedSource});
    while (rows.Step()) {
        // Segments with this profile are already ruled out by the query, so one found here lies
        // outside it.
        QVector<qint64>& group =
            rows.Value(1).toLongLong() != 0 ? without.otherProfilesOnly : without.noSegments;
        group.append(rows.Value(0).toLongLong());
    }
    return without;
}

QVector<qint64> ReadWithoutAnySegments() {
    // A NULL source reads as 0 here; compared directly it would give NULL, and the relative would
    // be missing from the result.
    return ReadIds("SELECT r.Id FROM Relatives r WHERE IFNULL(CAST(r.Data_Source AS INTEGER), 0) "
                   "<> ? AND NOT EXISTS (SELECT 1 FROM Matches m WHERE m.RelativeId = r.Id)",
                   {kArchivedSource});
}

void DetachRelatives(const QVector<qint64>& relativeIds, qint64 profileId) {
    const ListedIds listed(*App::db, relativeIds);
    // Table names cannot be bound, so %1 takes one of these two fixed names. The relative's own
    // row and its segments with other profiles stay.
    for (const char* table : {"Matches", "RelativeToProfile"})
        App::db->Execute(QString("DELETE FROM %1 WHERE ProfileId = ? AND ").arg(table) + kListed,
                         {profileId});
}

}  // namespace RelativeList
