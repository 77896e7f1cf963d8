/*
 * Checks how couples are gathered from relatives' trees and counted by group name. Load runs the
 * chain under test: CollectEntries reads the couples, RemoveRepeatedCouples merges repeats in the
 * normal mode, and CountGroups turns the entries into counted names. Fixed examples pin the single
 * rules, while PlainEntries and PlainKeptCouples rebuild the same result slowly, row by row, for
 * comparison on generated trees. A tree row numbered n carries the group name of its parents, 2n
 * and 2n+1, so an entry's generation comes from 2n: row 3 gives 6 and generation 3.
 */
#include "analysis/GroupAnalysis.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "analysis/AnalysisFixture.h"
#include "analysis/AnalysisRelatives.h"
#include "app/App.h"
#include "common/Groups.h"
#include "common/TextHelpers.h"
#include "db/Statement.h"
#include "support/StatementCounter.h"

namespace {

using Entry = GroupAnalysis::Entry;
using Group = GroupAnalysis::Group;

QStringList Rows(const QVector<Group>& groups) {
    QStringList rows;
    for (const Group& group : groups) rows.append(group.name + " " + QString::number(group.count));
    return rows;
}

class GroupAnalysisTest : public AnalysisFixture {
  protected:
    // The group list of a load, as its rows show it.
    static QStringList Load(const QVector<qint64>& ids, bool profileOnly) {
        const QStringList groups = GroupAnalysis::ProfileGroups(1);
        QVector<Entry> entries = GroupAnalysis::CollectEntries(ids, profileOnly ? &groups : nullptr);
        // Merging belongs to the normal mode alone; with the profile's groups, one couple found at
        // two generations counts twice.
        if (!profileOnly) entries = GroupAnalysis::RemoveRepeatedCouples(entries);
        // The second argument turns on the limit of two different relatives per group, which the
        // profile mode goes without.
        return Rows(GroupAnalysis::CountGroups(entries, !profileOnly));
    }
    static void ProfileGroup(const QString& group) {
        Add("ProfileAhnentafel", {{"ProfileId", 1}, {"Seq", 2}, {"Name", "P"}, {"GrpName", group}});
    }
};

TEST_F(GroupAnalysisTest, CountsEveryCoupleAndListsOnlyGroupsOfTwoRelativesInTheNormalMode) {
    const qint64 a = Relative("A");
    const qint64 b = Relative("B");
    const qint64 c = Relative("C");
    Couple(a, 2, "Smith-Jones", "John Smith", "Mary Jones");
    // Two couples of one relative and one of another make three entries from two relatives, hence
    // "Smith-Jones 3" below.
    Couple(a, 3, "Smith-Jones", "Tom Smith", "Ann Jones");
    Couple(b, 1, "Smith-Jones", "John Smith", QString());
    // Brown-Green has a single relative, too few for the normal mode; the parents' numbers are 6
    // and 7.
    Couple(c, 3, "Brown-Green", "Bob Brown", "Eve Green");
    ProfileGroup("Brown-Green");

    EXPECT_EQ(Load({a, b, c}, false), QStringList({"Smith-Jones 3"}));
    EXPECT_EQ(Load({a, b, c}, true), QStringList({"Brown-Green 1"}))
        << "only the profile's groups, even when one relative carries it";

    QVector<Entry> entries =
        GroupAnalysis::RemoveRepeatedCouples(GroupAnalysis::CollectEntries({a, b, c}, nullptr));
    // The lookup ignores letter case, so this spelling finds the entries stored as "Smith-Jones".
    const QVector<Entry> smithJones = GroupAnalysis::EntriesOf(entries, "SMITH-jones");
    ASSERT_EQ(smithJones.size(), 3);
    QSet<qint64> relatives;
    for (const Entry& entry : smithJones) relatives.insert(entry.relativeId);
    EXPECT_EQ(relatives.size(), 2) << "two different relatives";
    const Entry brown = GroupAnalysis::EntriesOf(entries, "Brown-Green").value(0);
    EXPECT_EQ(brown.husband, "Bob Brown");
    EXPECT_EQ(brown.wife, "Eve Green");
    EXPECT_EQ(brown.generation, 3) << "the mother's parents are the grandparents";
    // Relative a comes before b and "John Smith" before "Tom Smith", so the first entry is the
    // couple of John and Mary.
    const Entry parents = GroupAnalysis::EntriesOf(smithJones, "Smith-Jones").value(0);
    EXPECT_EQ(QString::number(parents.relativeId) + parents.wife, QString::number(a) + "Mary Jones");
    bool missingWife = false;
    for (const Entry& entry : smithJones) missingWife |= entry.relativeId == b && entry.wife.isEmpty();
    EXPECT_TRUE(missingWife) << "a missing parent row leaves its name empty";
}

TEST_F(GroupAnalysisTest, GroupNamesDifferingInCaseAreOneGroupAndExcludedNamesNeverCount) {
    const qint64 a = Relative("A");
    const qint64 b = Relative("B");
    Couple(a, 2, "Müller-Bauer", "Hans", "Grete");
    Couple(b, 2, "MÜLLER-BAUER", "Karl", "Lotte");
    // Both relatives carry these names, so the limit of two relatives would let them through;
    // their absence from the list is due to the exclusion. An empty name is excluded as well.
    for (const qint64 id : {a, b}) {
        Couple(id, 4, "* END OF LINE *", "X", "Y");
        Couple(id, 5, "Private-Smith", "X", "Y");
        Couple(id, 6, "Jones-PRIVATE", "X", "Y");
        Couple(id, 7, "", "X", "Y");
    }
    EXPECT_EQ(Load({a, b}, false), QStringList({"Müller-Bauer 2"}));
    ProfileGroup("müller-bauer");
    // Naming the end-of-line marker among the profile's groups, here in another letter case, does
    // not bring it back.
    ProfileGroup("* End of Line *");
    // The row shows the spelling of the first tree entry, neither the profile's spelling nor b's.
    EXPECT_EQ(Load({a, b}, true), QStringList({"Müller-Bauer 2"}));
}

TEST_F(GroupAnalysisTest, ARelativePassedTwiceCountsOnce) {
    const qint64 a = Relative("A");
    const qint64 b = Relative("B");
    Couple(a, 2, "Smith-Jones", "John", "Mary");
    Couple(b, 2, "Smith-Jones", "John", "Mary");
    ProfileGroup("Smith-Jones");
    // In the profile mode no couple is merged later, so CollectEntries itself has to drop the
    // repeated Id.
    for (const bool profileOnly : {false, true}) {
        EXPECT_EQ(Load({a, b, a, a}, profileOnly), QStringList({"Smith-Jones 2"})) << profileOnly;
        EXPECT_EQ(Load({a, b, a}, profileOnly), Load({a, b}, profileOnly)) << profileOnly;
    }
}

TEST_F(GroupAnalysisTest, TheNormalModeKeepsOneEntryPerCoupleAndGroup) {
    const qint64 a = Relative("A");
    const qint64 b = Relative("B");
    // One couple at generations 9 and 10: the entry whose text sorts first stays.
    Couple(a, 128, "Smith-Jones", "John", "Mary");
    // Child 256 has parents 512 and 513, generation 10; child 128 has 256 and 257, generation 9.
    // The names match when folded, so the normal mode merges the two.
    Couple(a, 256, "Smith-Jones", "john", "MARY");
    Couple(b, 2, "Smith-Jones", "Other", "Names");
    // Unnamed couples of different groups are different couples.
    for (const qint64 id : {a, b}) {
        Couple(id, 3, "Brown-Green", "", "");
        Couple(id, 5, "White-Black", "", "");
    }
    ProfileGroup("Smith-Jones");
    EXPECT_EQ(Load({a, b}, false),
              QStringList({"Brown-Green 2", "Smith-Jones 2", "White-Black 2"}));
    EXPECT_EQ(Load({a, b}, true), QStringList({"Smith-Jones 3"})) << "no couple is merged";
    const QVector<Entry> kept = GroupAnalysis::EntriesOf(
        GroupAnalysis::RemoveRepeatedCouples(GroupAnalysis::CollectEntries({a, b}, nullptr)),
        "Smith-Jones");
    ASSERT_EQ(kept.size(), 2);
    for (const Entry& entry : kept) {
        if (entry.relativeId != a) continue;
        EXPECT_EQ(entry.generation, 10) << "\"10\" sorts before \"9\"";
    }
}

TEST_F(GroupAnalysisTest, ATreeGivesOneEntryPerCoupleOfAGeneration) {
    const qint64 a = Relative("A");
    // Children 4 to 7 have parents numbered 8 to 15, generation 4; child 8 has 16 and 17,
    // generation 5.
    Couple(a, 4, "Smith-Jones", "John", "Mary");
    // Same group, generation and names once folded: the earlier row's spelling stays and this one
    // gives no entry.
    Couple(a, 5, "SMITH-jones", "JOHN", "mary");
    Couple(a, 6, "Smith-Jones", "John", "Ann");
    Couple(a, 7, "Brown-Green", "John", "Mary");
    // Number 8 is now in the tree twice, first as John, the husband of child 4. The earlier row
    // gives the name, so that couple stays John and Mary.
    Couple(a, 8, "Smith-Jones", "John", "Mary");
    ProfileGroup("Smith-Jones");
    ProfileGroup("Brown-Green");
    const QStringList groups = GroupAnalysis::ProfileGroups(1);
    QStringList couples;
    for (const Entry& entry : GroupAnalysis::CollectEntries({a}, &groups))
        couples.append(QString("%1 %2 %3 %4")
                           .arg(entry.group, entry.husband, entry.wife)
                           .arg(entry.generation));
    EXPECT_EQ(couples, QStringList({"Brown-Green John Mary 4", "Smith-Jones John Mary 4",
                                    "Smith-Jones John Ann 4", "Smith-Jones John Mary 5"}))
        << "the same names in the same group and generation are one couple";
}


TEST_F(GroupAnalysisTest, AMissingParentIsAnEmptyNameAndANumberGivenTwiceTakesItsFirstRow) {
    // Trees of a few rows and of more than a few, the couples the same in both.
    for (const int padding : {0, 40}) {
        const qint64 a = Relative("A");
        Couple(a, 4, "Smith-Jones", "John", QString());  // no row for 9
        // Folded, this equals the couple before it: a missing row and an empty name count as the
        // same wife.
        Couple(a, 5, "Smith-Jones", "JOHN", "");         // an empty name for 11
        Couple(a, 6, "Smith-Jones", QString(), "Mary");  // no row for 12
        // Both rows come before the couple, and the first names the husband, so the entry reads
        // Anne and not Bob.
        Person(a, 14, "Anne");
        Person(a, 14, "Bob");  // a second row for 14
        Couple(a, 7, "Smith-Jones", QString(), "MARY");
        // The padding has no group names and numbers that no couple refers to, so it lengthens the
        // tree and adds no entry.
        for (int row = 0; row < padding; ++row) Person(a, 1000 + row, "Other");
        QStringList couples;
        for (const Entry& entry : GroupAnalysis::CollectEntries({a}, nullptr))
            couples.append(QString("%1/%2/%3").arg(entry.husband, entry.wife).arg(entry.generation));
        EXPECT_EQ(couples, QStringList({"John//4", "/Mary/4", "Anne/MARY/4"})) << padding;
    }
}
TEST_F(GroupAnalysisTest, EntriesFollowTheRelativesOrderAndKeptOnesTheirIdsAsText) {
    QVector<qint64> ids;
    // Counted from 1, eleven Ids reach two digits, where text order and number order part: "10"
    // comes before "2".
    for (int index = 0; index < 11; ++index) ids.append(Relative("R" + QString::number(index)));
    for (const qint64 id : ids) {
        // Odd and even Ids spell the group differently, so the sort has to go by the folded name
        // to keep them in one run.
        Couple(id, 2, id % 2 ? "smith-jones" : "Smith-Jones", "H" + QString::number(id), "W");
        if (id % 3 == 0) Couple(id, 3, "Brown-Green", "B", "G");
    }
    QVector<qint64> passed(ids.crbegin(), ids.crend());
    // The front Id now stands fourth and again at the end; its entries belong at the earlier
    // place.
    passed.insert(3, ids.front());
    const auto relativesOf = [](const QVector<Entry>& entries) {
        QStringList list;
        for (const Entry& entry : entries) list.append(entry.groupKey + QString::number(entry.relativeId));
        return list;
    };
    const QStringList groups{"brown-green", "smith-jones"};
    QStringList expected;
    for (const QString& group : groups)
        for (const qint64 id : passed)
            if (!expected.contains(group + QString::number(id)) && (group[0] == 's' || id % 3 == 0))
                expected.append(group + QString::number(id));
    const QVector<Entry> collected = GroupAnalysis::CollectEntries(passed, nullptr);
    EXPECT_EQ(relativesOf(collected), expected) << "groups folded, then the relatives as passed";

    // After merging, the order in which the Ids were passed no longer counts: they are sorted as
    // strings within their group.
    QStringList byText;
    for (const QString& group : groups) {
        QStringList texts;
        for (const qint64 id : ids)
            if (group[0] == 's' || id % 3 == 0) texts.append(QString::number(id));
        texts.sort();
        for (const QString& text : texts) byText.append(group + text);
    }
    EXPECT_EQ(relativesOf(GroupAnalysis::RemoveRepeatedCouples(collected)), byText);
}

// Each entry's fields joined by "|".
QStringList Texts(const QVector<Entry>& entries) {
    QStringList texts;
    for (const Entry& entry : entries)
        texts.append(QString("%1|%2|%3|%4|%5")
                         .arg(entry.group)
                         .arg(entry.relativeId)
                         .arg(entry.husband, entry.wife)
                         .arg(entry.generation));
    return texts;
}

// The entries read row by row: each tree row's couple looked up by its
// parents' numbers, and kept unless an earlier row gave the same folded
// group, generation and folded names; then sorted by folded group, stably.
QStringList PlainEntries(const QVector<qint64>& ids) {
    struct Row {
        qint64 sequence;
        QString name;
        QString group;
    };
    QVector<Entry> entries;
    QVector<qint64> done;
    for (const qint64 id : ids) {
        if (done.contains(id)) continue;
        done.append(id);
        QVector<Row> tree;
        // The order by Id decides which row is the first one for a repeated number or couple.
        App::EachRow("SELECT Sequence, Name, GrpName FROM Ahnentafel WHERE RelativeId = ? ORDER BY Id",
                     {id}, [&tree](const Statement& row) {
                         tree.append({row.Integer(0), row.Text(1), row.Text(2)});
                     });
        // The first match wins, and a number without a row gives a null name, which compares like
        // an empty one.
        const auto nameOf = [&tree](qint64 sequence) {
            for (const Row& row : tree)
                if (row.sequence == sequence) return row.name;
            return QString();
        };
        // A fresh set for each relative: equal couples in two trees both stay.
        std::set<std::tuple<QString, qint64, QString, QString>> seen;
        for (const Row& row : tree) {
            if (!GroupAnalysis::isCountedGroup(row.group)) continue;
            const Entry entry{row.group, Globals::CaseFold(row.group), id, nameOf(2 * row.sequence),
                              nameOf(2 * row.sequence + 1), Globals::ToGeneration(2 * row.sequence)};
            if (seen.insert({entry.groupKey, entry.generation, Globals::CaseFold(entry.husband),
                             Globals::CaseFold(entry.wife)})
                    .second)
                entries.append(entry);
        }
    }
    // Stability keeps the relatives in the order passed and the couples in row order within a
    // group.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.groupKey < b.groupKey; });
    return Texts(entries);
}

// The plain entries with one kept per group, relative and folded names: the
// one whose text sorts first, the Id and the generation compared as text.
QStringList PlainKeptCouples(QStringList texts) {
    // Fields 0 to 4 are group, Id, husband, wife and generation. The split relies on names without
    // "|".
    const auto key = [](const QString& text) {
        const QStringList fields = text.split('|');
        return std::tuple(Globals::CaseFold(fields[0]), fields[1], Globals::CaseFold(fields[2]),
                          Globals::CaseFold(fields[3]), fields[4]);
    };
    // Sorting puts equal couples side by side with the generation as the last key, so the first of
    // a run is the one to keep and comparing with the last kept text is enough.
    std::stable_sort(texts.begin(), texts.end(),
                     [&key](const QString& a, const QString& b) { return key(a) < key(b); });
    QStringList kept;
    for (const QString& text : texts) {
        if (!kept.isEmpty()) {
            const auto [group, id, husband, wife, generation] = key(text);
            const auto [lastGroup, lastId, lastHusband, lastWife, lastGeneration] = key(kept.last());
            if (group == lastGroup && id == lastId && husband == lastHusband && wife == lastWife)
                continue;
        }
        kept.append(text);
    }
    return kept;
}

TEST_F(GroupAnalysisTest, EntriesAndKeptCouplesMatchTheRowByRowForm) {
    // Awkward names: apostrophes, letter case beyond ASCII, ß against SS,
    // dotted capital I, empty and missing persons, numbers given twice.
    const QStringList names{"O'Neil", "o'neil", "Ölund", "ÖLUND", "Straße", "STRASSE", "strasse",
                            "İsmail", "i̇smail", "", "Anne", "ANNE", "Σοφία", "ΣΟΦΊΑ"};
    const QStringList groups{"O'Neil-Ölund", "o'neil-ölund", "STRASSE-Anne", "Straße-Anne",
                             "Private-X", "* end of line *", ""};
    QVector<qint64> ids;
    // Twelve relatives, so that the Ids as text ("10" before "9") order them.
    for (int index = 0; index < 12; ++index) ids.append(Relative("R" + QString::number(index)));
    Picks picks(12345);
    for (const qint64 id : ids) {
        // Small trees and a large one with many repeated couples.
        const int rows = id == ids.at(4) ? 300 : 4 + picks.Below(30);
        // Numbers run from 1 to rows / 2 + 1, at most 151 for 300 rows, so some must repeat and a
        // child's parents are often present.
        for (int row = 0; row < rows; ++row)
            Person(id, 1 + picks.Below(rows / 2 + 1), names.at(picks.Below(names.size())),
                   groups.at(picks.Below(groups.size())));
    }
    // A tree of far ancestors only: few rows, large numbers.
    for (int row = 0; row < 80; ++row) {
        // Children number 50000 to 50019; about two picks in three store a parent of such a child
        // instead, at twice its number or one more.
        const qint64 child = 50000 + picks.Below(20);
        Person(ids.at(7), picks.Below(3) ? 2 * child + picks.Below(2) : child,
               names.at(picks.Below(names.size())), groups.at(picks.Below(groups.size())));
    }
    QVector<qint64> passed = ids;
    std::reverse(passed.begin(), passed.end());
    passed.append(ids.at(2));  // a relative passed twice

    const QVector<Entry> collected = GroupAnalysis::CollectEntries(passed, nullptr);
    const QStringList plain = PlainEntries(passed);
    // Guards against an empty or tiny comparison, which would pass without showing much.
    ASSERT_GT(plain.size(), 100);
    EXPECT_EQ(Texts(collected), plain);
    EXPECT_EQ(Texts(GroupAnalysis::RemoveRepeatedCouples(collected)), PlainKeptCouples(plain));
}

TEST_F(GroupAnalysisTest, NoRelativesOrNoProfileGroupsListNothing) {
    const qint64 a = Relative("A");
    const qint64 b = Relative("B");
    Couple(a, 2, "Smith-Jones", "John", "Mary");
    Couple(b, 2, "Smith-Jones", "Tom", "Ann");
    EXPECT_TRUE(Load({}, false).isEmpty());
    EXPECT_TRUE(Load({a, b}, true).isEmpty()) << "the profile's tree has no group names";
    EXPECT_TRUE(Load({Relative("No tree")}, false).isEmpty());
}

TEST_F(GroupAnalysisTest, TheTreesAreReadInOneStatementWhateverTheirNumber) {
    const auto statements = [this](int relatives) {
        QVector<qint64> ids;
        for (int i = 0; i < relatives; ++i) {
            ids.append(Relative(QString("R%1").arg(i)));
            Couple(ids.last(), 2, "Smith-Jones", "John", "Mary");
        }
        // Created after the rows are stored, so the inserts stay out of the count.
        StatementCounter counter(*App::db);
        const QVector<Entry> entries = GroupAnalysis::CollectEntries(ids, nullptr);
        AnalysisRelatives::Read(ids, 1);
        EXPECT_EQ(entries.size(), relatives);
        return counter.CountBesidesListedIds();
    };
    // Equal counts for 2 and 40 relatives rule out a statement per relative.
    EXPECT_EQ(statements(2), statements(40));
}

TEST_F(GroupAnalysisTest, RelativesComeWithStatusSourceAndTheProfilesNoteOnOneLine) {
    const qint64 a = Relative("Ann");
    const qint64 b = Relative("Bob");
    const qint64 unlinked = Relative("Cy", false);
    // The carriage return and the line feed each become a slash, hence "one//two".
    App::db->Execute("UPDATE Relatives SET Status = 5, Data_Source = 2, Short_Note = ? WHERE Id = ?",
                     {"one\r\ntwo", a});
    App::db->Execute("UPDATE Relatives SET Short_Note = 'general' WHERE Id IN (?, ?)", {b, unlinked});
    // With Specific_Note set, the link's own note takes the place of the general one and is marked
    // by a leading "~".
    App::db->Execute(
        "UPDATE RelativeToProfile SET Specific_Note = 1, MRCA_Note = 'own\nnote' WHERE RelativeId = ?",
        {b});
    const auto read = AnalysisRelatives::Read({a, b, unlinked, 9999, a}, 1);
    ASSERT_EQ(read.size(), 3) << "a relative without a row is left out";
    EXPECT_EQ(read.value(a).name, "Ann");
    EXPECT_EQ(read.value(a).status, 5);
    EXPECT_EQ(read.value(a).dataSource, 2);
    EXPECT_EQ(read.value(a).note, "one//two");
    EXPECT_EQ(read.value(b).note, "~own/note");
    EXPECT_EQ(read.value(unlinked).note, "general");
    EXPECT_EQ(AnalysisRelatives::Read({b}, std::nullopt).value(b).note, "")
        << "no current profile";
}

}  // namespace
