/*
 * Checks the reads that build list entries from relatives, profile links, trees, match keys and
 * segments, on a small record set stored in SetUp. The read by profile is held against the facts
 * read for one relative alone, so the two ways must agree field by field. Totals marked as missing
 * are recounted before that comparison. The other tests cover the reads by ids and by group: their
 * order, relatives met twice, letter case and the index used.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "common/RecordFixture.h"
#include "common/RecordLookups.h"
#include "relatives/RelativeListReader.h"
#include "support/StatementCounter.h"

namespace {

using namespace RelativeList;

// Profile 1 is current. Relatives 1 to 6 cover a second profile's link, an own
// note, a tree, missing totals with and without counting segments, another
// source and a relative linked to profile 2 only.
class RelativeListReaderTest : public RecordFixture {
  protected:
    void SetUp() override {
        RecordFixture::SetUp();
        // Different initials per profile let a test see from the initials which links a read has
        // followed.
        App::db->Execute(
            "UPDATE Profiles SET Profile_Initials = CASE Id WHEN 1 THEN 'PA' "
            "WHEN 2 THEN 'qb' ELSE '' END");
        AddRelatives({1, 2, 3, 4, 5, 6});
        // Every value is derived from the Id, so a read that mixes up rows shows in the
        // comparison: relative 4 gets status 4 % 3 = 1, date 2024/01/04 and group G4. The fixed
        // '0' in the date fits one-digit ids only.
        App::db->Execute(
            "UPDATE Relatives SET Status = Id % 3, Status_Date = '2024/01/0' || "
            "Id, Short_Note = 'note ' || Id, Data_Source = 2, FamilyGroup = 'G' "
            "|| Id, Maternal_Haplogroup = 'H' || Id");
        Link(1, 1, 150, "M", "");
        Link(1, 2, 60, "P", "");
        Link(2, 1, 45, "", "Aunt");
        App::db->Execute(
            "UPDATE RelativeToProfile SET Specific_Note = 1, MRCA_Note = 'own' WHERE "
            "RelativeId = 2");
        // The link row of relative 3 holds zero totals although segments exist, which is the case
        // for a recount. Relative 4 below also has zero totals, but no segments to count.
        Link(3, 1, 0, "B", "");
        AddSegment(3, 1, 4, 30);
        AddSegment(3, 1, 23, 15);
        Link(4, 1, 0, "?", "");
        Link(5, 1, 25, "MGF", "");
        Link(6, 2, 80, "M", "");
        Add("Ahnentafel", {{"RelativeId", 1}, {"Sequence", 1}, {"Name", "Self"}});
        // Only Sequence 2 is stored here, so relative 5 has a tree row but no first person.
        Add("Ahnentafel", {{"RelativeId", 5}, {"Sequence", 2}, {"Name", "Father"}});
        Add("MatchKeys", {{"RelativeId", 1}, {"MatchSource", 3}, {"MatchKey", "k1"}});
        Add("MatchKeys", {{"RelativeId", 5}, {"MatchSource", 4}, {"MatchKey", "k5"}});
    }

    // Derives the other totals from cm: 150 gives a longest segment of 75 and 4 segments, while 0
    // leaves all three at zero. Each call adds a row, even for a pair that is already linked.
    static void Link(qint64 relative, qint64 profile, double cm, const char* side,
                     const char* relationship) {
        Add("RelativeToProfile", {{"RelativeId", relative},
                                  {"ProfileId", profile},
                                  {"DNA_Shared", cm},
                                  {"Largest_Segment", cm / 2},
                                  {"Segments", cm > 0 ? 4 : 0},
                                  {"Side", side},
                                  {"Relationship", relationship}});
    }
    static void AddSegment(qint64 relative, qint64 profile, qint64 chr, double cm) {
        Add("Matches", {{"RelativeId", relative},
                        {"ProfileId", profile},
                        {"Chr", chr},
                        {"Start_Point", 1.0},
                        {"End_Point", 2.0},
                        {"cMs", cm}});
    }
    static QVector<qint64> IdsOf(const QVector<Entry>& entries) {
        QVector<qint64> found;
        for (const Entry& entry : entries) found.append(entry.facts.id);
        return found;
    }
    static QVector<Entry> ProfileEntries(qint64 sourceCode) {
        QVector<Entry> entries;
        ReadProfileEntries(1, sourceCode, entries);
        return entries;
    }
    // Also checks the returned places: there must be as many as entries, and each id must be found
    // at the index of its own entry.
    static QVector<Entry> EntriesOf(const QVector<qint64>& ids) {
        QVector<Entry> entries;
        const EntryPlaces places = ReadEntriesOf(1, ids, entries);
        EXPECT_EQ(places.Size(), entries.size());
        for (int place = 0; place < entries.size(); ++place)
            EXPECT_EQ(places.Find(entries.at(place).facts.id), place);
        return entries;
    }
    // The id must belong to a stored relative, since the optional row is dereferenced directly.
    static Facts Single(qint64 id) {
        const std::optional<RowSet> relative = Globals::ToRelative(id);
        return ReadFacts(*relative, 1);
    }
    // Initials are compared sorted because the order of the links is not part of the agreement. A
    // field added to Facts is covered only once it has a line here.
    static void ExpectSameFacts(const Facts& bulk, const Facts& single) {
        const auto sorted = [](QStringList list) {
            list.sort();
            return list;
        };
        EXPECT_EQ(bulk.name, single.name);
        EXPECT_EQ(bulk.familyGroup, single.familyGroup);
        EXPECT_EQ(bulk.maternalHaplogroup, single.maternalHaplogroup);
        EXPECT_EQ(bulk.status, single.status);
        EXPECT_EQ(bulk.statusDate, single.statusDate);
        EXPECT_EQ(bulk.dataSource, single.dataSource);
        EXPECT_EQ(bulk.shortNote, single.shortNote);
        EXPECT_EQ(bulk.linked, single.linked);
        EXPECT_EQ(bulk.sharedCM, single.sharedCM);
        EXPECT_EQ(bulk.largestCM, single.largestCM);
        EXPECT_EQ(bulk.segments, single.segments);
        EXPECT_EQ(bulk.side, single.side);
        EXPECT_EQ(bulk.relationship, single.relationship);
        EXPECT_EQ(bulk.mrcaNote, single.mrcaNote);
        EXPECT_EQ(bulk.specificNote, single.specificNote);
        EXPECT_EQ(sorted(bulk.profileInitials), sorted(single.profileInitials));
        EXPECT_EQ(bulk.hasTree, single.hasTree);
    }
};

TEST_F(RelativeListReaderTest, TheListQueryGivesWhatEachRelativesOwnRowsGive) {
    // The vector starts with one blank entry to show that the read appends and that its places
    // count from the start of the whole vector. Removing the blank afterwards leaves the places as
    // they were, one higher than the new indexes.
    QVector<Entry> entries(1);
    const EntryPlaces places = ReadProfileEntries(1, kAllSources, entries);
    entries.removeFirst();
    EXPECT_EQ(places.Size(), entries.size());
    EXPECT_EQ(places.Find(6), -1);
    QVector<qint64> ids;
    for (Entry& entry : entries) {
        // The id is appended after this check, so for the first entry ids.size() is 0 and the
        // expected place is 1.
        EXPECT_EQ(places.Find(entry.facts.id), ids.size() + 1) << "after the entry there before";
        ids.append(entry.facts.id);
        SCOPED_TRACE(entry.facts.id);
        // The recount changes the entry and also the stored link row. It has to come before
        // Single() reads that row, so that relative 3 is compared by its counted totals.
        if (entry.needsRecount) RecountTotals(entry.facts, 1);
        ExpectSameFacts(entry.facts, Single(entry.facts.id));
    }
    EXPECT_EQ(ids, QVector<qint64>({1, 2, 3, 4, 5})) << "by Id; relative 6 is not linked to profile 1";
}

TEST_F(RelativeListReaderTest, OnlyMissingTotalsWithCountingSegmentsAreRecounted) {
    for (Entry& entry : ProfileEntries(kAllSources)) {
        EXPECT_EQ(entry.needsRecount, entry.facts.id == 3) << entry.facts.id;
        if (entry.facts.id != 3) continue;
        RecountTotals(entry.facts, 1);
        // Relative 3 has 30 cM on chromosome 4 and 15 on 23. Counting both would give 45 cM and 2
        // segments.
        EXPECT_EQ(entry.facts.sharedCM, 30) << "the X is left out";
        EXPECT_EQ(entry.facts.segments, 1);
    }
    // The sum is written to the link row as well, not just to the entry in memory.
    EXPECT_EQ(Read("SELECT DNA_Shared FROM RelativeToProfile WHERE RelativeId = 3").toDouble(), 30);
}

TEST_F(RelativeListReaderTest, ASourceCodeMarksTheRelativesWithAKeyThere) {
    // Relative 5 has a key too, but for source 4, so having some key is not enough.
    for (const Entry& entry : ProfileEntries(3))
        EXPECT_EQ(entry.hasSource, entry.facts.id == 1) << entry.facts.id;
}

TEST_F(RelativeListReaderTest, InitialsComeFromEveryLinkAndTheTreeFromItsFirstPerson) {
    for (const Entry& entry : ProfileEntries(kAllSources)) {
        if (entry.facts.id == 1) {
            // Relative 1 is linked to profiles 1 and 2, so a read for profile 1 must still bring
            // the initials of the other profile.
            QStringList initials = entry.facts.profileInitials;
            initials.sort();
            EXPECT_EQ(initials, QStringList({"PA", "qb"}));
            EXPECT_TRUE(entry.facts.hasTree);
        }
        if (entry.facts.id == 5) {
            EXPECT_FALSE(entry.facts.hasTree) << "no first person";
        }
    }
}

// The second link row of relative 1 with profile 1 comes last of all rows.
TEST_F(RelativeListReaderTest, EveryReadGivesARelativeLinkedTwiceOnceWithInitialsPerLink) {
    Link(1, 1, 20, "P", "");
    // Relative 5 gets its group segment before relative 1, so the expected group order {5, 1}
    // differs from the order by Id.
    Add("Matches", {{"RelativeId", 5}, {"ProfileId", 1}, {"Chr", 1}, {"Grp", "G"}});
    Add("Matches", {{"RelativeId", 1}, {"ProfileId", 1}, {"Chr", 2}, {"Grp", "G"}});
    const auto initialsOf1 = [](const QVector<Entry>& entries) {
        for (const Entry& entry : entries) {
            if (entry.facts.id != 1) continue;
            QStringList initials = entry.facts.profileInitials;
            initials.sort();
            return initials;
        }
        return QStringList();
    };
    // The ids read is given 1 twice and the unknown 9: the repeat and the unknown id add no entry,
    // and the result is by Id whatever the order asked for.
    const struct {
        const char* read;
        QVector<Entry> entries;
        QVector<qint64> ids;
    } cases[] = {
        {"profile", ProfileEntries(kAllSources), {1, 2, 3, 4, 5}},
        {"Ids", EntriesOf({5, 1, 6, 1, 9}), {1, 5, 6}},
        {"group", ReadGroupEntries(1, "g", false), {5, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IdsOf(c.entries), c.ids) << c.read;
        // Two links to profile 1 and one to profile 2 give PA twice and qb once, yet the totals
        // stay those of one link, 150 and not 20.
        EXPECT_EQ(initialsOf1(c.entries), QStringList({"PA", "PA", "qb"})) << c.read;
        EXPECT_EQ(c.entries.at(c.ids.indexOf(1)).facts.sharedCM, 150) << c.read << ": the first link";
    }
}

TEST_F(RelativeListReaderTest, AGroupIsFoundIgnoringCaseAlsoForNonAsciiLetters) {
    // SQLite's built-in case folding covers ASCII letters only, so Ö and ö would differ under it.
    // Oberg without the umlaut is another name and must stay out.
    Add("Matches", {{"RelativeId", 6}, {"ProfileId", 2}, {"Chr", 1}, {"Grp", "Öberg-Smith"}});
    Add("Matches", {{"RelativeId", 2}, {"ProfileId", 1}, {"Chr", 2}, {"Grp", "öBERG-smith"}});
    Add("Matches", {{"RelativeId", 6}, {"ProfileId", 2}, {"Chr", 3}, {"Grp", "öberg-smith"}});
    Add("Matches", {{"RelativeId", 4}, {"ProfileId", 1}, {"Chr", 4}, {"Grp", "Oberg-Smith"}});
    const QVector<Entry> all = ReadGroupEntries(1, "ÖBERG-SMITH", false);
    // Relative 6 comes first through its segment on chromosome 1; its later one on chromosome 3
    // adds nothing.
    EXPECT_EQ(IdsOf(all), QVector<qint64>({6, 2})) << "each once, by its first segment";
    EXPECT_FALSE(all.at(0).facts.linked) << "relative 6 has no link to profile 1";
    // Both segments of relative 6 belong to profile 2, so the read limited to profile 1 drops it.
    EXPECT_EQ(IdsOf(ReadGroupEntries(1, "öberg-smith", true)), QVector<qint64>({2}));
    EXPECT_TRUE(ReadGroupEntries(1, "Nobody", false).isEmpty());
}

// A group choice that reads the whole segment table (twice) takes a third of a
// second on a large file: the group's names and members come from the group index.
TEST_F(RelativeListReaderTest, AGroupIsLookedUpOnTheGroupIndex) {
    Add("Matches", {{"RelativeId", 2}, {"ProfileId", 1}, {"Chr", 2}, {"Grp", "Smith"}});
    Add("Matches", {{"RelativeId", 4}, {"ProfileId", 2}, {"Chr", 4}, {"Grp", "smith"}});
    for (const bool profileOnly : {false, true}) {
        SCOPED_TRACE(profileOnly ? "this profile" : "every profile");
        // A new counter for each pass keeps the statements of the two choices apart.
        StatementCounter counter(*App::db);
        EXPECT_EQ(ReadGroupEntries(1, "SMITH", profileOnly).size(), profileOnly ? 1 : 2);
        const QStringList reads = counter.statements.filter("Grp");
        ASSERT_EQ(reads.size(), 2) << counter.statements.join("\n").toStdString();
        for (const QString& read : reads) {
            // Each recorded statement is explained with as many bound values as it has
            // placeholders.
            RowSet plan = App::db->Query("EXPLAIN QUERY PLAN " + read,
                                         QVariantList(read.count('?'), "Smith"));
            QStringList matchesReads;
            for (; !plan.AfterLastRow(); plan.MoveToNextRow())
                if (plan.Text("detail").contains("Matches"))
                    matchesReads.append(plan.Text("detail"));
            const QString details = matchesReads.join("\n");
            // The group's segments by the group index; the other reads of the
            // segments are of one relative each.
            EXPECT_FALSE(matchesReads.filter("INDEX matchGroupIndex (Grp").isEmpty())
                << read.toStdString() << "\n"
                << details.toStdString();
            // A scan of the whole table contains neither text, so it fails here even when another
            // step of the same plan uses the index.
            for (const QString& detail : matchesReads)
                EXPECT_TRUE(detail.contains("INDEX matchGroupIndex (Grp") ||
                            detail.contains("(RelativeId=?"))
                    << detail.toStdString();
        }
    }
}

TEST_F(RelativeListReaderTest, HintGroupsAreStoredTogether) {
    // Relatives 2 and 4 already had the groups G2 and G4, so stored groups are replaced. The query
    // over all relatives also shows that no other one was changed.
    StoreHintGroups({2, 4});
    EXPECT_EQ(Ids("SELECT Id FROM Relatives WHERE FamilyGroup = 'Hint' ORDER BY Id"),
              QVector<qint64>({2, 4}));
}

}  // namespace
