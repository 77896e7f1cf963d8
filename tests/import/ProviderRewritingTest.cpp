/*
 * The tests call ProviderRewriting::RewriteLines, which changes a list of lines in place according
 * to the data source and the provider. 23andMe lines are rewritten one by one, whereas GedMatch
 * lines depend on those before them, because the kits named in a "Comparing Kit" line are put in
 * front of the lines that follow. Other combinations tried here leave the lines as they were.
 */
#include <gtest/gtest.h>

#include "import/ProviderRewriting.h"
#include "import/TemplateTestLine.h"
#include "support/LineTexts.h"
#include "support/QtPrinters.h"

namespace {

// Converts the texts to Utf8Lines and back, because the rewriting works on that type and in place.
QStringList Rewritten(const QStringList& texts, const QString& dataSource,
                      const QString& provider) {
    Utf8Lines lines(texts);
    ProviderRewriting::RewriteLines(lines, dataSource, provider);
    return Texts(lines);
}

// Just the first " / " and the first " vs " become "~", so "Ann / Bo / Cy vs Di vs Ed" keeps its
// second slash and second "vs". Likewise one profile prefix and one compare prefix are removed,
// and a second profile prefix stays. Letter case doesn't matter.
TEST(ProviderRewriting, TwentyThreeAndMeLinesGetTheirFieldsSplitAndBareIds) {
    const QString profile = TemplateTestLine::kProfileLinkPrefix;
    const QString compare = TemplateTestLine::kCompareLinkPrefix;
    struct Case {
        QString line;
        QString rewritten;
    };
    const Case cases[] = {
        {"Ann / Bo vs Cy,3", "Ann~Bo~Cy,3"},
        {"Ann / Bo / Cy vs Di vs Ed", "Ann~Bo / Cy~Di vs Ed"},
        {"Ann VS Bo", "Ann~Bo"},
        {profile + "p1," + compare + "c1,x", "p1,c1,x"},
        {profile.toUpper() + "p1," + profile + "p2", "p1," + profile + "p2"},
        {"nothing to rewrite", "nothing to rewrite"},
        {"", ""},
    };
    for (const char* provider : {"23andMe", "DNAGEDCOM"}) {
        for (const Case& c : cases)
            EXPECT_EQ(Rewritten({c.line}, "23ANDME", provider), QStringList{c.rewritten})
                << c.line.toStdString() << " / " << provider;
    }
}

TEST(ProviderRewriting, OnlySomeProvidersAndSourcesAreRewritten) {
    // Holds text that either rewriting would change, so an unchanged result shows that neither
    // ran.
    const QStringList lines = {"Comparing Kit A1 (Ann) and B2 (Bo)", "Ann / Bo vs Cy"};
    EXPECT_EQ(Rewritten(lines, "23andMe", "529andYou"), lines);
    EXPECT_EQ(Rewritten(lines, "FTDNA", "23andMe"), lines);
    EXPECT_EQ(Rewritten(lines, "MyHeritage", "GedMatch"), lines);
}

TEST(ProviderRewriting, GedMatchLinesCarryBothKitsFromTheComparingKitLineOn) {
    const QString prefix = "A1~First Tester~B2~Second Tester~";
    const QString comparing = "Comparing Kit A1 (*First Tester) and B2 (Second Tester)";
    const QStringList lines = {"GEDmatch one-to-one", comparing, "1~100~200~7.5~500", ""};
    // The line before the kits are named stays as it is. The "Comparing Kit" line gets the prefix
    // too, and the empty line becomes the prefix alone. The "*" before the first name is dropped.
    const QStringList expected = {"GEDmatch one-to-one", prefix + comparing,
                                  prefix + "1~100~200~7.5~500", prefix};
    for (const char* provider : {"GedMatch", "GedMatch Tier 1", "DNAGedcom"})
        EXPECT_EQ(Rewritten(lines, "GEDMATCH", provider), expected) << provider;

    // Spaces around the names are trimmed, but the letters keep their case in the prefix.
    EXPECT_EQ(Rewritten({"comparing kit a1 ( x ) AND b2(y)", "z"}, "GedMatch", "GedMatch"),
              QStringList({"a1~x~b2~y~comparing kit a1 ( x ) AND b2(y)", "a1~x~b2~y~z"}))
        << "letter case aside";
}

// The names are split at "and", so "A1 (Ann and Al) and B2 (Bo)" counts as three kits and gets no
// prefix, just like a line that really names three.
TEST(ProviderRewriting, GedMatchLinesGetNoPrefixUnlessExactlyTwoKitsAreNamed) {
    const QStringList cases[] = {
        {"Name,Match,Chr", "Ann,Bob,3"},
        {"Comparing Kit A1 (Ann) and B2 (Bo) and C3 (Cy)", "1~2"},
        {"Comparing Kit A1 (Ann and Al) and B2 (Bo)", "1~2"},
        {"Comparing Kit A1 (Ann)", "1~2"},
        {"Comparing Kit", "1~2"},
    };
    for (const QStringList& lines : cases)
        EXPECT_EQ(Rewritten(lines, "GedMatch", "GedMatch"), lines) << lines.first().toStdString();

    // A second "Comparing Kit" line makes four kits: from then on no prefix.
    const QStringList twice = {"Comparing Kit A1 (Ann) and B2 (Bo)", "1~2",
                               "Comparing Kit C3 (Cy) and D4 (Di)", "3~4"};
    // Lines that already have their prefix keep it; the second "Comparing Kit" line is itself the
    // first to go without.
    EXPECT_EQ(Rewritten(twice, "GedMatch", "GedMatch"),
              QStringList({"A1~Ann~B2~Bo~" + twice[0], "A1~Ann~B2~Bo~1~2", twice[2], twice[3]}));
}

// A missing part becomes an empty field, so the prefix still has four: "A1~~B2~Bo~" without a
// name, "~Ann~B2~Bo~" without a kit.
TEST(ProviderRewriting, AGedMatchKitWithoutParenthesesIsAllKitId) {
    EXPECT_EQ(Rewritten({"Comparing Kit A1 and B2 (Bo)"}, "GedMatch", "GedMatch"),
              QStringList({"A1~~B2~Bo~Comparing Kit A1 and B2 (Bo)"}));
    EXPECT_EQ(Rewritten({"Comparing Kit (Ann) and B2 (Bo)"}, "GedMatch", "GedMatch"),
              QStringList({"~Ann~B2~Bo~Comparing Kit (Ann) and B2 (Bo)"}));
}

}  // namespace
