/*
 * Checks that the lists App holds of sources and providers agree with their tables after loading,
 * adding and removing, and after writes that fail. The tests put rows straight into the tables,
 * call SourceRows or ProviderRows, then compare list and table. RefuseWrites makes a table's
 * writes fail with the message "refused", which shows whether a failed change is undone as a whole
 * and, where no message appears, that no write was tried. Removal of a source has its own fixture
 * with related rows in many tables.
 */
#include <sqlite3.h>

#include "common/RecordFixture.h"
#include "import/ProviderRows.h"
#include "import/SourceRows.h"

namespace {

class SourceRowsTest : public RecordFixture {
protected:
    // Writes the table alone; App::SourceList doesn't change until LoadSourceList runs.
    static void AddSource(qint64 code, const QString& name, bool noDelete = false) {
        Add("Sources", {{"SourceCode", code},
                        {"SourceName", name},
                        {"ShortName", name.left(3)},
                        {"ColorMe", "#123456"},
                        {"NoDelete", noDelete}});
    }
    static QStringList ListedSources() {
        QStringList names;
        for (const Sources& source : App::SourceList)
            names.append(QString::number(source.SourceCode) + " " + source.Name);
        return names;
    }
};

TEST_F(SourceRowsTest, AnEmptyTableKeepsTheListAndStoredRowsReplaceItInCodeOrder) {
    // With no rows stored, the seven sources already in the list stay. Once there are rows, they
    // replace the whole list, and 7 comes before 9 although it was added later.
    SourceRows::LoadSourceList();
    EXPECT_EQ(ListedSources(), QStringList({"0 Combined", "1 23andMe", "2 FTDNA", "3 GedMatch",
                                            "4 CoA", "5 Archived", "6 MyHeritage"}));
    AddSource(9, "Zeta");
    AddSource(7, "Acme");
    SourceRows::LoadSourceList();
    EXPECT_EQ(ListedSources(), QStringList({"7 Acme", "9 Zeta"}));
    EXPECT_EQ(App::SourceList.at(0).ColorMe, QColor(0x12, 0x34, 0x56));
}

TEST_F(SourceRowsTest, LoadingTheSourcesCleansUpRepeatedNames) {
    AddSource(2, "FTDNA");
    // Differs from source 2 in letter case only, so the two count as one name. Source 2 stays and
    // the segment stored under 7 is moved to it, or it would point to a source that no longer
    // exists. The exact repeat of source 2 goes as well.
    AddSource(7, "ftdna");
    AddSource(2, "FTDNA");
    AddSource(1, "23andMe");
    Add("Matches", {{"Match_Source", 7}});
    SourceRows::LoadSourceList();
    EXPECT_EQ(ListedSources(), QStringList({"1 23andMe", "2 FTDNA"}));
    EXPECT_EQ(Count("Sources"), 2);
    EXPECT_EQ(Count("Matches", "Match_Source = 2"), 1);
    EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(SourceRowsTest, AStoredAncestryIsRenamedArchivedOnceAndKeepsItsCode) {
    // The rename ignores letter case but needs the whole name, so "Ancestry DNA" keeps its own.
    // The short name isn't touched.
    AddSource(5, "ANCESTRY", true);
    AddSource(6, "Ancestry DNA");
    SourceRows::LoadSourceList();
    EXPECT_EQ(ListedSources(), QStringList({"5 Archived", "6 Ancestry DNA"}));
    EXPECT_EQ(Read("SELECT SourceName FROM Sources WHERE SourceCode = 5").toString(), "Archived");
    EXPECT_EQ(Read("SELECT ShortName FROM Sources WHERE SourceCode = 5").toString(), "ANC");
    // From here a write would fail and leave a message, so the empty message list proves that the
    // second load tried none.
    RefuseWrites("Sources");
    SourceRows::LoadSourceList();  // nothing left to rename, so nothing is written
    EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(SourceRowsTest, OpeningTheDatabaseReloadsTheSourcesWithoutAWindow) {
    AddSource(5, "Ancestry");
    AddSource(8, "Acme");
    ASSERT_TRUE(App::OpenDatabase());
    EXPECT_EQ(ListedSources(), QStringList({"5 Archived", "8 Acme"}));
}

TEST_F(SourceRowsTest, AFailedRenameIsReportedAndLeavesTheList) {
    AddSource(5, "Ancestry");
    // The rename is part of the load, so when it fails the load gives up: the list keeps its seven
    // sources and the row its old name.
    RefuseWrites("Sources");
    SourceRows::LoadSourceList();
    EXPECT_EQ(platform.messages, QStringList({"LoadSources Database Error: refused"}));
    EXPECT_EQ(App::SourceList.size(), 7);
    EXPECT_EQ(Read("SELECT SourceName FROM Sources").toString(), "Ancestry");
}

TEST_F(SourceRowsTest, NamesAndShortNamesInUseIgnoreLetterCase) {
    EXPECT_TRUE(SourceRows::IsNameInUse("ftdna"));
    EXPECT_TRUE(SourceRows::IsNameInUse("COMBINED")) << "sources that no popup offers count";
    // The blank at the end makes it another name; the check doesn't trim, so a caller has to.
    EXPECT_FALSE(SourceRows::IsNameInUse("FTDNA "));
    EXPECT_TRUE(SourceRows::IsShortNameInUse("ft"));
    EXPECT_FALSE(SourceRows::IsShortNameInUse("zz"));
    // Must be an ASSERT, as the next line dereferences the result, which is empty for an unknown
    // name.
    ASSERT_TRUE(SourceRows::FindSource("gedmatch"));
    EXPECT_EQ(SourceRows::FindSource("gedmatch")->SourceCode, 3);
    EXPECT_FALSE(SourceRows::FindSource("Acme"));
}

// Source 7 "Acme" with relatives 10, 11 and 12 and the profile person 13;
// relative 20 of source 8 holds a key, a segment and a link at Acme too.
class SourceRemovalTest : public SourceRowsTest {
protected:
    void SetUp() override {
        SourceRowsTest::SetUp();
        AddSource(7, "Acme");
        AddSource(8, "Other");
        for (const char* source : {"Acme", "acme", "Other"})
            Add("Templates",
                {{"Provider", "Mine"}, {"DataSource", source}, {"Description", source}});
        for (const qint64 id : {10, 11, 12, 13}) AddRelative(id, 7);
        AddRelative(20, 8);
        // Relative 13 has source 7 like 10 to 12 but belongs to a profile, which is what must keep
        // it from being removed with them.
        App::dbExecute("UPDATE Profiles SET RelativeId = 13 WHERE Id = 1");
        for (const qint64 id : {10, 13, 20}) {
            Add("RelativeToProfile", {{"RelativeId", id}, {"ProfileId", 1}});
            Add("MatchKeys", {{"RelativeId", id},
                              {"MatchSource", id == 20 ? 8 : 7},
                              {"MatchKey", QString("k%1").arg(id)}});
            Add("Matches",
                {{"RelativeId", id}, {"ProfileId", 1}, {"Match_Source", id == 20 ? 8 : 7}});
        }
        Add("MatchKeys", {{"RelativeId", 20}, {"MatchSource", 7}, {"MatchKey", "acme-key"}});
        Add("Matches", {{"RelativeId", 20}, {"ProfileId", 2}, {"Match_Source", 7}});
        Add("RelativeLinks", {{"RelativeId", 20}, {"ProfileId", 1}, {"Data_Source", 7}});
        Add("RelativeLinks", {{"RelativeId", 20}, {"ProfileId", 1}, {"Data_Source", 8}});
        // Joins a relative that stays with one that goes, so the row has to go too.
        Add("Triangulations", {{"RelativeId1", 20}, {"RelativeId2", 11}, {"Chr", 3}});
        Add("Ahnentafel", {{"RelativeId", 12}, {"Sequence", 1}});
        Add("RelativeNotes", {{"RelativeId", 10}, {"Research_Notes", "n"}});
        SourceRows::LoadSourceList();
    }
    static void AddRelative(qint64 id, qint64 source) {
        Add("Relatives",
            {{"Id", id}, {"Relative_Name", QString("R%1").arg(id)}, {"Data_Source", source}});
    }
    static QVector<qint64> Relatives() { return Ids("SELECT Id FROM Relatives ORDER BY Id"); }
};

TEST_F(SourceRemovalTest, TheSourceGoesWithItsDataAndOtherSourcesRowsStay) {
    // The name picks the templates and the code picks the other rows. The ids returned are those
    // of the relatives removed, so 13 isn't among them: it loses its key and segment at Acme but
    // keeps its row and its link to the profile. Relative 20 likewise loses only what it holds at
    // source 7.
    const std::optional<QVector<qint64>> removed = SourceRows::RemoveSource("Acme", 7);
    ASSERT_TRUE(removed);
    EXPECT_EQ(*removed, QVector<qint64>({10, 11, 12}));
    EXPECT_EQ(Relatives(), QVector<qint64>({13, 20})) << "the profile person stays";
    EXPECT_EQ(Read("SELECT RelativeId FROM Profiles WHERE Id = 1").toLongLong(), 13);
    EXPECT_EQ(Count("RelativeToProfile", "RelativeId = 13"), 1);
    EXPECT_EQ(Ids("SELECT SourceCode FROM Sources ORDER BY SourceCode"), QVector<qint64>({8}));
    EXPECT_EQ(Count("Templates"), 2) << "only the exactly named templates go";
    EXPECT_EQ(Count("Templates", "DataSource = 'acme'"), 1);
    for (const char* place :
         {"MatchKeys.MatchSource", "Matches.Match_Source", "RelativeLinks.Data_Source"}) {
        const QStringList parts = QString(place).split('.');
        EXPECT_EQ(Count(parts.at(0), parts.at(1) + " = 7"), 0) << place;
        EXPECT_EQ(Count(parts.at(0), parts.at(1) + " = 8"), 1) << place;
    }
    EXPECT_EQ(Count("Triangulations") + Count("Ahnentafel") + Count("RelativeNotes"), 0);
    EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(SourceRemovalTest, AFailureAnywhereRemovesNothing) {
    // Being last, this table fails when the other deletions have already been made, so the old
    // counts return only if all of them are rolled back. The three keys at source 7 are those of
    // 10 and 13 and the extra one of 20.
    RefuseWrites("RelativeLinks");  // the last table of the cascade
    EXPECT_FALSE(SourceRows::RemoveSource("Acme", 7));
    EXPECT_EQ(platform.messages, QStringList({"RemoveSource Database Error: refused"}));
    EXPECT_EQ(Relatives(), QVector<qint64>({10, 11, 12, 13, 20}));
    EXPECT_EQ(Count("Templates"), 3);
    EXPECT_EQ(Count("Sources"), 2);
    EXPECT_EQ(Count("MatchKeys", "MatchSource = 7"), 3);
}

class ProviderRowsTest : public RecordFixture {
protected:
    // SQLite counts the rows inserted, updated and deleted on the connection, so an equal number
    // before and after means that nothing was written.
    static int Changes() { return sqlite3_total_changes(App::db->Handle()); }
    static QStringList StoredProviders() {
        QStringList rows;
        RowSet stored = App::db->Query("SELECT ProviderName, NoDelete FROM Providers ORDER BY Id");
        for (; !stored.AfterLastRow(); stored.MoveToNextRow())
            rows.append(stored.Text("ProviderName") + (stored.Boolean("NoDelete") ? "*" : ""));
        return rows;
    }
    static QStringList ListedProviders() {
        QStringList names;
        for (const Providers& provider : App::ProviderList)
            names.append(provider.Name + (provider.NoDelete ? "*" : ""));
        return names;
    }
};

TEST_F(ProviderRowsTest, TheOpenStoresThePreloadedProvidersAndTheLoadOnlyReads) {
    Add("Providers", {{"ProviderName", "FTDNA"}, {"NoDelete", false}});
    Add("Providers", {{"ProviderName", "Mine"}, {"NoDelete", false}});
    Add("Providers", {{"ProviderName", "MINE"}, {"NoDelete", false}});
    // Has no row in the table, so it must be gone after the load, which replaces the list.
    App::ProviderList.append(Providers("Kept", false));
    const int written = Changes();
    ProviderRows::LoadProviderList();
    EXPECT_EQ(Changes(), written) << "the load writes nothing";
    EXPECT_EQ(ListedProviders(), QStringList({"FTDNA", "MINE"})) << "name order, a name once";

    // Of the three rows stored, one "Mine" goes as a repeat, and the nine preloaded providers
    // without a row are added: 3 - 1 + 9 = 11. The row for FTDNA stays and just gets its NoDelete
    // mark back.
    App::SaveProviders();
    ProviderRows::LoadProviderList();
    EXPECT_EQ(ListedProviders(),
              QStringList({"23andMe*", "529andYou*", "ArchivedDNA*", "DNAGedcom*", "FTDNA*",
                           "GedMatch*", "GedMatch Tier 1*", "MINE", "MyHeritage*", "Old 23andMe*",
                           "Zovararu Vevir*"}));
    EXPECT_EQ(Count("Providers"), 11) << "the repeated name is deleted, a listed one not stored";
    EXPECT_EQ(Count("Providers", "ProviderName = 'FTDNA' AND NoDelete = 1"), 1)
        << "a preloaded provider is marked again";
    const int stored = Changes();
    App::SaveProviders();
    EXPECT_EQ(Changes(), stored) << "rows that are right are not written again";
}

TEST_F(ProviderRowsTest, AddingAndRemovingKeepTheListInStepWithTheTable) {
    EXPECT_TRUE(ProviderRows::AddProvider("Mine"));
    EXPECT_TRUE(ProviderRows::IsNameInUse("mine"));
    EXPECT_EQ(StoredProviders(), QStringList({"Mine"}));
    Add("Templates", {{"Provider", "Mine"}, {"Description", "a"}});
    // A provider's name is checked without regard to letter case, but its templates are removed by
    // exact name, so this one stays.
    Add("Templates", {{"Provider", "mine"}, {"Description", "b"}});
    EXPECT_TRUE(ProviderRows::RemoveProvider("Mine"));
    EXPECT_FALSE(ProviderRows::IsNameInUse("Mine"));
    EXPECT_EQ(Count("Providers"), 0);
    EXPECT_EQ(Count("Templates"), 1);
    EXPECT_EQ(Count("Templates", "Provider = 'mine'"), 1) << "only the exact name goes";
}

TEST_F(ProviderRowsTest, FailedWritesChangeNeitherTheListNorTheTable) {
    EXPECT_TRUE(ProviderRows::AddProvider("Mine"));
    const int listed = App::ProviderList.size();
    // Set after "Mine" is stored, so that both an add and a removal can fail. Either one must
    // leave the list alone until its write has succeeded, or list and table would differ.
    RefuseWrites("Providers");
    EXPECT_FALSE(ProviderRows::AddProvider("Yours"));
    EXPECT_FALSE(ProviderRows::RemoveProvider("Mine"));
    EXPECT_EQ(App::ProviderList.size(), listed);
    EXPECT_TRUE(ProviderRows::IsNameInUse("Mine"));
    EXPECT_EQ(StoredProviders(), QStringList({"Mine"}));
    EXPECT_EQ(platform.messages, QStringList({"Providers/AddToDatabase Database Error: refused",
                                              "RemoveProvider Database Error: refused"}));
}

}  // namespace
