/*
 * Checks the fixed tables that App::InitializeStaticArrays builds: import items, providers,
 * sources, default colours and false positive regions. The tests pin their sizes, their order and
 * selected rows, because some are addressed by position and others by key. One test rebuilds the
 * tables itself; the others read them as they stand after the fixture's set-up.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "app/App.h"
#include "common/Colors.h"
#include "support/AppFixture.h"

namespace {

class VocabularyTest : public AppFixture {};

// The two added rows must vanish on the first rebuild, and the second must not double anything.
// Both show that the lists are replaced and not appended to.
TEST_F(VocabularyTest, RebuildingGivesTheSameListsWithoutDuplicates) {
    App::SourceList.append(
        Sources(-1, "Mine", "Me", QColor(1, 2, 3), "", "", "", false, false, false));
    App::ProviderList.append(Providers("Mine", false));
    for (int run = 0; run < 2; ++run) {
        App::InitializeStaticArrays();
        EXPECT_EQ(App::DefaultColors.size(), 19);
        EXPECT_EQ(App::FalsePositiveDefault.size(), 33);
        EXPECT_EQ(App::ImportItems.size(), 47);
        EXPECT_EQ(App::ProviderList.size(), 10);
        EXPECT_EQ(App::SourceList.size(), 7);
    }
}

// Exactly 11 items name a second record, and each of those goes from Relatives to DNA Segments. An
// item added with a Record2 therefore changes the count, and one with another pair of records
// fails the check inside the loop.
TEST_F(VocabularyTest, CatalogueKeysAreUniqueAndTheRelativeFieldsReachSegments) {
    QSet<qint64> keys;
    int withRecord2 = 0;
    for (const ImportItem& item : App::ImportItems) {
        EXPECT_FALSE(keys.contains(item.Key)) << item.Key;
        keys.insert(item.Key);
        EXPECT_TRUE(item.Source.isEmpty());
        if (!item.Record2.isEmpty()) {
            ++withRecord2;
            EXPECT_EQ(item.Record, "Relatives") << item.Name.toStdString();
            EXPECT_EQ(item.Record2, "DNA Segments");
        }
    }
    EXPECT_EQ(withRecord2, 11);
    // The key sequence has gaps, and these numbers must stay free.
    for (qint64 unused : {29, 30, 35, 43, 44, 45, 46}) EXPECT_FALSE(keys.contains(unused));

    const ImportItem& first = App::ImportItems.first();
    EXPECT_EQ(first.Key, 1);
    EXPECT_EQ(first.Name, "Relative Key");
    EXPECT_EQ(first.Record, "Ahnentafel");
    EXPECT_TRUE(first.Required);
    // Position and key are different things: position 9 holds key 8, and position 30 holds key 50.
    // Looking up an item by using its key as an index would return the wrong one.
    const ImportItem& segmentKey = App::ImportItems.at(9);
    EXPECT_EQ(segmentKey.Key, 8);
    EXPECT_EQ(segmentKey.Record, "DNA Segments");
    const ImportItem& last = App::ImportItems.last();
    EXPECT_EQ(last.Name, "User Defined");
    EXPECT_EQ(last.Key, ImportItem::UserDefinedKey);
    EXPECT_EQ(App::ImportItems.at(13).Name, "Relative Surname");
    EXPECT_EQ(App::ImportItems.at(13).Key, ImportItem::SurnameKey);
    EXPECT_EQ(App::ImportItems.at(30).Name, "Secondary Key");
    EXPECT_EQ(App::ImportItems.at(30).Key, 50);
}

TEST_F(VocabularyTest, ProvidersAndSourcesInTableOrder) {
    QStringList providers;
    for (const Providers& provider : App::ProviderList) {
        providers << provider.Name;
        EXPECT_TRUE(provider.NoDelete);
    }
    EXPECT_EQ(providers.join('|'),
              "23andMe|529andYou|ArchivedDNA|DNAGedcom|FTDNA|GedMatch|GedMatch Tier 1|"
              "Old 23andMe|MyHeritage|Zovararu Vevir");

    const Sources& combined = App::SourceList.at(0);
    EXPECT_EQ(combined.SourceCode, 0);
    EXPECT_EQ(combined.ShortName, "*");
    EXPECT_EQ(combined.ColorMe, App::ColorBlack);
    EXPECT_TRUE(combined.InputType.isEmpty());
    const Sources& gedMatch = App::SourceList.at(3);
    EXPECT_EQ(gedMatch.Name, "GedMatch");
    EXPECT_EQ(gedMatch.DataType,
              QStringList({"Ahnentafel", "Relatives", "DNA Segments", "Triangulations"}));
    EXPECT_EQ(Globals::ColorToText(gedMatch.ColorMe), "#8526DE");
    const Sources& archived = App::SourceList.at(5);
    EXPECT_EQ(archived.Name, "Archived");
    EXPECT_FALSE(archived.IncludeRelativeData);
    EXPECT_FALSE(archived.DivideBasePairs);
    // A source's code equals its position, 0 to 6 for the seven built-in rows. Inserting a row
    // anywhere but at the end would renumber those behind it and break this match.
    for (int i = 0; i < App::SourceList.size(); ++i) {
        EXPECT_EQ(App::SourceList.at(i).SourceCode, i);
        EXPECT_TRUE(App::SourceList.at(i).NoDelete);
    }
}

// The palette has 19 entries, so 18 is the last valid index. GetColor answers black for 19 and for
// -1 instead of reading outside the list, which lets callers pass an index without checking it
// first.
TEST_F(VocabularyTest, PaletteAndGetColor) {
    EXPECT_EQ(App::DefaultColors.at(0), App::ColorBlack);
    EXPECT_EQ(Globals::ColorToText(App::GetColor(1)), "#7DE2E2");
    EXPECT_EQ(Globals::ColorToText(App::GetColor(18)), "#FFEAC0");
    EXPECT_EQ(App::GetColor(19), App::ColorBlack);
    EXPECT_EQ(App::GetColor(-1), App::ColorBlack);
    for (const QColor& colour : App::DefaultColors) EXPECT_EQ(colour.alpha(), 255);
}

TEST_F(VocabularyTest, FalsePositiveRegionsAreBasePairsInMegabases) {
    for (const FalsePositive& region : App::FalsePositiveDefault) {
        EXPECT_EQ(region.ProfileId, -1);
        EXPECT_EQ(region.Id, -1);
        EXPECT_GE(region.Chr, 1);
        EXPECT_LE(region.Chr, 22);
        EXPECT_LT(region.StartPoint, region.EndPoint);
    }
    const FalsePositive& first = App::FalsePositiveDefault.at(0);
    EXPECT_EQ(first.Chr, 3);
    // Positions are held in megabases, so base pair 89392096 becomes 89.392096. The comparison is
    // exact, which is why the expected value is written as the same division.
    EXPECT_EQ(first.StartPoint, 89392096.0 / 1000000.0);
    EXPECT_EQ(first.EndPoint, 95.01998);
    const FalsePositive& tenth = App::FalsePositiveDefault.at(9);
    EXPECT_EQ(tenth.Chr, 13);
    EXPECT_EQ(tenth.StartPoint, 13.5);
    EXPECT_EQ(tenth.EndPoint, 18.4);
    const FalsePositive& last = App::FalsePositiveDefault.last();
    EXPECT_EQ(last.Chr, 22);
    EXPECT_EQ(last.StartPoint, 16.051881);
    EXPECT_EQ(last.EndPoint, 25.095451);
}

}  // namespace
