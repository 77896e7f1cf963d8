/*
 * Covers the lookups between match sources and their codes, the lists of sources and providers,
 * and the clean-up of repeated rows. Translation works on App::SourceList in memory, while the
 * listings read the Sources and Providers tables. Reading hides repeats and leaves the tables
 * alone; the RemoveDuplicate functions delete them, and for sources they first have to move the
 * records that carry a dropped code. The tests therefore compare both the returned lists and the
 * rows left behind.
 */
#include "RecordFixture.h"
#include "common/SourceLookups.h"

namespace {

class SourceLookupsTest : public RecordFixture {
  protected:
    void SetUp() override {
        RecordFixture::SetUp();
        // The tests compare whole listings and row counts, so the tables must hold nothing but the
        // rows a test adds itself.
        App::db->Execute("DELETE FROM Sources");
        App::db->Execute("DELETE FROM Providers");
    }

    static qint64 AddSource(const QVariant& name, qint64 code) {
        return Add("Sources", {{"SourceName", name}, {"SourceCode", code}, {"ShortName", "s"}});
    }

    static QStringList Names(const QVector<Sources>& sources) {
        QStringList names;
        for (const Sources& source : sources)
            names.append(QString("%1=%2").arg(source.Name).arg(source.SourceCode));
        return names;
    }

    static QStringList StoredSources() {
        QStringList names;
        // Ordering by Id gives the rows in the order of insertion, which the expected lists rely
        // on.
        RowSet rows = App::db->Query("SELECT SourceName, SourceCode FROM Sources ORDER BY Id");
        for (; !rows.AfterLastRow(); rows.MoveToNextRow())
            names.append(rows.Text("SourceName") + "=" + rows.Text("SourceCode"));
        return names;
    }
};

TEST_F(SourceLookupsTest, CodesAndNamesTranslateThroughTheSourceList) {
    // These answers come from App::SourceList, as the Sources table is empty at this point.
    EXPECT_EQ(Globals::ToMatchSource(2, false), "FTDNA");
    EXPECT_EQ(Globals::ToMatchSource(2, true), "FT");
    EXPECT_EQ(Globals::ToMatchSource(77, false), "");
    EXPECT_EQ(Globals::ToMatchSourceCode("ftdna"), 2);
    // Only the full name leads back to a code, in any case; a short name gives -1 like an unknown
    // one.
    EXPECT_EQ(Globals::ToMatchSourceCode("FT"), -1);
    EXPECT_EQ(Globals::ToMatchSourceCode(""), -1);

    // One new entry repeats a name under another code and the next repeats a code under another
    // name, so both directions of the lookup meet a conflict.
    App::SourceList.append(
        Sources(9, "FTDNA", "", App::ColorBlack, "", "", "", false, false, false));
    App::SourceList.append(
        Sources(2, "Other", "", App::ColorBlack, "", "", "", false, false, false));
    EXPECT_EQ(Globals::ToMatchSourceCode("FTDNA"), 2);  // the nearer entry wins
    EXPECT_EQ(Globals::ToMatchSource(2, false), "FTDNA");
    EXPECT_EQ(Globals::ToMatchSource(9, true), "");  // an empty short name stays empty
}

TEST_F(SourceLookupsTest, KeysTellTheSourcesOfARelative) {
    AddRelatives({3, 4});
    Add("MatchKeys", {{"RelativeId", 3}, {"MatchSource", 1}, {"MatchKey", "k"}});
    EXPECT_TRUE(Globals::IsSource(3, 1));
    EXPECT_FALSE(Globals::IsSource(3, 2));
    EXPECT_FALSE(Globals::IsSource(4, 1));
}

TEST_F(SourceLookupsTest, ReadingListsOneRecordPerNameAndChangesNothing) {
    AddSource("FTDNA", 2);
    AddSource("23andMe", 1);
    AddSource("FTDNA", 7);
    AddSource(QVariant(), 8);
    AddSource("", 9);
    AddSource("GedMatch", -3);
    AddSource("GedMatch", 3);
    const QVector<Sources> sources = Globals::GetSources();
    // Seven rows shrink to three, sorted by name. The empty and null names are dropped, the
    // negative code is skipped so that GedMatch appears with 3, and FTDNA keeps code 2 rather than
    // 7.
    EXPECT_EQ(Names(sources), QStringList({"23andMe=1", "FTDNA=2", "GedMatch=3"}));
    EXPECT_EQ(sources.at(1).ShortName, "s");
    EXPECT_GE(sources.at(1).Id, 1);
    EXPECT_EQ(Count("Sources"), 7);
}

TEST_F(SourceLookupsTest, NamesDifferingOnlyInCaseAreOneWhenTheyStandTogether) {
    AddSource("FTDNA", 2);
    AddSource("ftdna", 7);
    // The two spellings are neighbours in the sorted rows, and a name is compared with the one
    // listed just before it.
    EXPECT_EQ(Names(Globals::GetSources()), QStringList({"FTDNA=2"}));
    AddSource("MyHeritage", 6);  // sorts between "FTDNA" and "ftdna" byte by byte
    // With another name in between, the second spelling no longer meets the first and is listed as
    // a source of its own.
    EXPECT_EQ(Names(Globals::GetSources()), QStringList({"FTDNA=2", "MyHeritage=6", "ftdna=7"}));
}

TEST_F(SourceLookupsTest, CleanUpMovesTheRecordsOfARepeatToTheListedCode) {
    AddSource("23andMe", 1);
    AddSource("FTDNA", 2);
    AddSource("FTDNA", 7);
    AddSource("FTDNA", 2);
    // Code 7 is about to disappear, so a record in each of the five tables that store a source
    // code has to follow to 2. Otherwise these records would point at a source that no longer
    // exists.
    const qint64 relative = Add("Relatives", {{"Data_Source", 7}});
    Add("MatchKeys", {{"RelativeId", relative}, {"MatchSource", 7}});
    Add("Matches", {{"RelativeId", relative}, {"Match_Source", 7}});
    Add("Triangulations", {{"RelativeId1", relative}, {"MatchSource", 7}});
    Add("RelativeLinks", {{"RelativeId", relative}, {"Data_Source", 7}});
    // This record uses a code that stays, which shows that the move touches nothing but the
    // dropped code.
    Add("Matches", {{"RelativeId", relative}, {"Match_Source", 1}});

    Globals::RemoveDuplicateSources();
    EXPECT_EQ(StoredSources(), QStringList({"23andMe=1", "FTDNA=2"}));
    EXPECT_EQ(Count("Relatives", "Data_Source = 2"), 1);
    EXPECT_EQ(Count("MatchKeys", "MatchSource = 2"), 1);
    EXPECT_EQ(Count("Matches", "Match_Source = 2"), 1);
    EXPECT_EQ(Count("Matches", "Match_Source = 1"), 1);
    EXPECT_EQ(Count("Triangulations", "MatchSource = 2"), 1);
    EXPECT_EQ(Count("RelativeLinks", "Data_Source = 2"), 1);
    EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(SourceLookupsTest, CleanUpKeepsAnUnnamedRowWhoseCodeIsInUse) {
    AddSource("", 8);
    AddSource(QVariant(), 9);
    AddSource("GedMatch", -3);
    AddSource("23andMe", 1);
    AddSource("23andMe", -4);
    // This match makes code 8 a used one. Deleting the unnamed row would leave the match without a
    // source, so the row has to stay.
    Add("Matches", {{"Match_Source", 8}});
    Globals::RemoveDuplicateSources();
    // The unused unnamed row and the repeat go; the skipped negative code stays.
    EXPECT_EQ(StoredSources(), QStringList({"=8", "GedMatch=-3", "23andMe=1"}));
    EXPECT_EQ(Count("Matches", "Match_Source = 8"), 1);
}

TEST_F(SourceLookupsTest, AFailedCleanUpChangesNothing) {
    AddSource("FTDNA", 2);
    AddSource("FTDNA", 7);
    Add("Matches", {{"Match_Source", 7}});
    Add("RelativeLinks", {{"Data_Source", 7}});
    RefuseWrites("RelativeLinks");  // the last table whose codes move
    Globals::RemoveDuplicateSources();
    // The failure is reported as a message and does not reach the caller as an exception.
    EXPECT_EQ(platform.messages, QStringList({"GetSources Database Error: refused"}));
    EXPECT_EQ(StoredSources(), QStringList({"FTDNA=2", "FTDNA=7"}));
    // The code in Matches had been moved before the refused write, so finding 7 here shows that
    // the whole clean-up is rolled back as one unit.
    EXPECT_EQ(Count("Matches", "Match_Source = 7"), 1);
}

TEST_F(SourceLookupsTest, ProvidersAreListedOncePerNameAndRepeatsCleanedUp) {
    Add("Providers", {{"ProviderName", "GedMatch"}, {"NoDelete", 1}});
    Add("Providers", {{"ProviderName", "23andMe"}, {"NoDelete", 0}});
    Add("Providers", {{"ProviderName", "gedmatch"}, {"NoDelete", 0}});
    Add("Providers", {{"ProviderName", ""}});
    const QVector<Providers> providers = Globals::GetProviders();
    ASSERT_EQ(providers.size(), 2);
    EXPECT_EQ(providers.at(0).Name, "23andMe");
    EXPECT_EQ(providers.at(1).Name, "GedMatch");
    EXPECT_TRUE(providers.at(1).NoDelete);
    // Providers are listed with Id -1 rather than their row's Id, so the Id cannot be used to find
    // the row again.
    EXPECT_EQ(providers.at(1).Id, -1);
    EXPECT_EQ(Count("Providers"), 4);
    Globals::RemoveDuplicateProviders();
    // The lower-case repeat and the unnamed row are deleted, which takes four rows down to two.
    EXPECT_EQ(Count("Providers"), 2);
    EXPECT_EQ(Count("Providers", "ProviderName = 'GedMatch'"), 1);
}

TEST_F(SourceLookupsTest, WithoutADatabaseTheReadersGiveNothing) {
    AddSource("FTDNA", 2);
    // The database object is still open and holds a source, so the empty results come from the
    // flag alone.
    App::isConnected = false;
    EXPECT_TRUE(Globals::GetSources().isEmpty());
    EXPECT_TRUE(Globals::GetProviders().isEmpty());
    EXPECT_FALSE(Globals::IsSource(1, 2));
    Globals::RemoveDuplicateSources();
    EXPECT_TRUE(platform.messages.isEmpty());
}

}  // namespace
