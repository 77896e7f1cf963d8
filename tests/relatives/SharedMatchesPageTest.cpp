/*
 * Checks ReadSharedMatchesPage, which turns the copied HTML of a web page into rows of matches.
 * The reader cuts the text at double quotes and collects keys, names, shared DNA and
 * common-ancestor flags from the pieces; rows are made only when their numbers agree, which the
 * fits flag reports. Helpers here build such a page from Match values and flatten the result into
 * one string per row. Text that is empty or has no double quote gives no page at all.
 */
#include <gtest/gtest.h>

#include "relatives/SharedMatchesPage.h"
#include "support/QtPrinters.h"

namespace {

const QString kDomain = "https://www.example-dna.com";
// This preface must hold no double quote and must end its address with a slash: the owner key is
// the part before the last slash of the first piece, here abc-123, returned in upper case.
const QString kHeader =
    "Version:0.9\r\nStartHTML:0000000105\r\nSourceURL:https://www.example-dna.com/"
    "discoveryui-matches/list/abc-123/\r\n<html><body>";

struct Match {
    QString key;
    QString name;
    // Split at single blanks, the third word is the cMs and the sixth the segment count, here 57
    // and 4.
    QString shared = "Shared DNA: 57 cM across 4 segments";
    bool commonAncestor = false;
    int links = 1;
    bool infoColumn = true;
};

// One match as the page writes it: its link (possibly repeated), the name in
// front of the relationship column, the shared DNA and the common-ancestor column.
QString MatchHtml(const Match& match) {
    QString html;
    // A repeat writes the same link again in front of the name, so one match can carry several
    // links but only one name.
    for (int i = 0; i < match.links; ++i)
        html += "<a href=\"" + kDomain + "/discoveryui-matches/compare/ABC-123/with/" + match.key +
                "\">";
    html += match.name + "</a><div class=\"relationshipCol\">4th cousin</div>";
    html += "<div class=\"sharedDna\">" + match.shared + "</div>";
    if (match.infoColumn) html += "<div class=\"additionalInfoCol\"></div>";
    // The common-ancestor text follows the match's own column and brings a second one, yet
    // together they must count as a single flag, Yes.
    if (match.commonAncestor)
        html += "<span class=\"x\">Common ancestor</span><div class=\"additionalInfoCol\"></div>";
    return html;
}

QString Page(const QVector<Match>& matches) {
    // The owner's name is read from this placeholder and ends at the first " in ".
    QString html = kHeader + "<input placeholder=\"Search for Jane Doe in shared matches\">";
    for (const Match& match : matches) html += MatchHtml(match);
    return html + "</body></html>";
}

// Joins the five fields of a match with bars, so that a wrong field shows up in the printed row.
QStringList Rows(const SharedMatchesPage& page) {
    QStringList rows;
    for (const ICWEntry& m : page.matches)
        rows.append(QStringList{m.name, m.key, m.cMs, m.segments, m.hint}.join('|'));
    return rows;
}

TEST(SharedMatchesPageTest, ThreeMatchesGiveThreeRowsWithTheOwnerKeyAndName) {
    const std::optional<SharedMatchesPage> page = ReadSharedMatchesPage(
        Page({{"K1", "Ann Lee"},
              {"k2", "Bo Ray", "Shared DNA: 120.5 cM across 7 segments", true},
              {"K3", "Cy Fox"}}),
        kDomain);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->fits);
    EXPECT_EQ(page->ownerKey, "ABC-123");
    EXPECT_EQ(page->ownerName, "Jane Doe");
    EXPECT_EQ(Rows(*page),
              QStringList({"Ann Lee|K1|57|4|No", "Bo Ray|k2|120.5|7|Yes", "Cy Fox|K3|57|4|No"}));
}

TEST(SharedMatchesPageTest, TextsThatDoNotPairUpDoNotFit) {
    struct Case {
        const char* name;
        QString html;
        bool read;
    };
    // The first two are refused outright; the others are read but do not pair up. Two names with
    // one column, a page cut off right behind the name, or links that do not start with the given
    // domain leave the counts unequal.
    const Case cases[] = {
        {"empty clipboard", "", false},
        {"no double quote", "<html><body>plain</body></html>", false},
        {"a match without the common-ancestor column",
         Page({{"K1", "Ann"}, {"K2", "Bo", "Shared DNA: 9 cM across 1 segment", false, 1, false}}),
         true},
        {"shared DNA of fewer than six words", Page({{"K1", "Ann", "Shared DNA: 57 cM"}}), true},
        {"half a match", Page({{"K1", "Ann"}}).left(Page({{"K1", "Ann"}}).indexOf("4th")), true},
        {"links of another company", Page({{"K1", "Ann"}}).replace(kDomain, "https://other.com"),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<SharedMatchesPage> page = ReadSharedMatchesPage(c.html, kDomain);
        // A failed assertion leaves the whole test, so the cases after it are not run.
        ASSERT_EQ(page.has_value(), c.read);
        if (!page) continue;
        EXPECT_FALSE(page->fits);
        // One mismatch drops all rows of the page, because nothing would tell which match lacks
        // its value.
        EXPECT_TRUE(page->matches.isEmpty());
    }
}

TEST(SharedMatchesPageTest, NeighbouringRepeatsOfAKeyCountOnce) {
    // Three links with K1 and one with k1 in a row become one key, in the spelling that came
    // first, to go with the single name.
    const std::optional<SharedMatchesPage> page = ReadSharedMatchesPage(
        Page({{"K1", "Ann", "Shared DNA: 57 cM across 4 segments", false, 3}}) + "<a href=\"" +
            kDomain + "/discoveryui-matches/compare/x/with/k1\">",
        kDomain);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->fits) << "K1, K1, K1 and k1 are one key";
    EXPECT_EQ(Rows(*page), QStringList({"Ann|K1|57|4|No"}));

    // Were repeats dropped over the whole page, two keys would face three names and the page would
    // not fit.
    const std::optional<SharedMatchesPage> apart =
        ReadSharedMatchesPage(Page({{"K1", "Ann"}, {"K2", "Bo"}, {"K1", "Ann"}}), kDomain);
    ASSERT_TRUE(apart);
    EXPECT_EQ(apart->matches.size(), 3) << "keys that are not neighbours stay";
}

TEST(SharedMatchesPageTest, PiecesAreReadByHowTheyBegin) {
    struct Case {
        const char* name;
        Match match;
        QString row;
    };
    // With two blanks after 57 the split yields an empty word, so the sixth word is "across"
    // instead of 4. An empty key still counts as a key; leaving it out would leave Ann's name
    // without a partner.
    const Case cases[] = {
        {"two blanks in the shared DNA move the words on",
         {"K1", "Ann", "Shared DNA: 57  cM across 4 segments"},
         "Ann|K1|57|across|No"},
        {"a link ending in a slash gives an empty key", {"", "Ann"}, "Ann||57|4|No"},
        {"a common ancestor",
         {"K1", "Ann", "Shared DNA: 57 cM across 4 segments", true},
         "Ann|K1|57|4|Yes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<SharedMatchesPage> page =
            ReadSharedMatchesPage(Page({c.match}), kDomain);
        ASSERT_TRUE(page);
        EXPECT_EQ(Rows(*page), QStringList({c.row}));
    }

    // A managed kit's marker after "Managed ..." names nobody; a name piece
    // without "<" is the whole name; the bare list link and a common ancestor
    // before any flag add nothing.
    const QString html =
        kHeader + "<span class=\"x\">Common ancestor</span><div class=\"additionalInfoCol\">" +
        "<a href=\"" + kDomain + "/discoveryui-matches\">" + MatchHtml({"K1", "Ann"}) +
        "<div class=\"m\">Managed by Kim<div class=\"userCardSubTitle managedText\">" +
        "<a href=\"" + kDomain + "/discoveryui-matches/compare/x/with/K2\">Bo" +
        "\"userCardSubTitle managedText\"><div class=\"s\">Shared DNA: 8 cM across 1 segments"
        "</div><div class=\"additionalInfoCol\"></div>";
    // The links name different owners, ABC-123 and x, which plays no role for the rows: a match's
    // key is what follows the last slash.
    const std::optional<SharedMatchesPage> page = ReadSharedMatchesPage(html, kDomain);
    ASSERT_TRUE(page);
    EXPECT_EQ(Rows(*page), QStringList({"Ann|K1|57|4|No", "Bo|K2|8|1|No"}));
}

// The pieces are told apart whatever their letter case and the '>' inside
// them, next to characters that share a byte with the double quote ("\u0122",
// "\u2222"); a piece that begins with another letter is not read.
TEST(SharedMatchesPageTest, PiecesAreFoundWhateverTheirCaseMarkupAndNeighbours) {
    const QString html =
        kHeader + "<a href=\"" + kDomain.toUpper() +
        "/DISCOVERYUI-MATCHES/compare/x/with/K1\u0122\">Ann \u2222\u2222</a>" +
        "<div class=\"RELATIONSHIPcol\u2222\">x</div>" +
        "<div class=\"s\">>SHARED>> DNA: 57 cM across 4 segments</div>" +
        "<div class=\">additional>InfoCol\"></div><span class=\"x\">common ANCESTOR</span>" +
        "<div class=\"additionalInfoCol\"></div>" +
        "<div class=\"\u2222Shared DNA: 9 cM across 2 segments\"></div>" +
        "<a href=\"" + kDomain + "/discoveryui-matches/compare/x/with/K2\">Bo</a>" +
        "<div class=\"relationshipCol\">x</div>" +
        "<div class=\"s\">\u017Fhared DNA: 8 cM across 1 segments</div>" +
        "<div class=\"additionalInfoCol\"></div>";
    const std::optional<SharedMatchesPage> page = ReadSharedMatchesPage(html, kDomain);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->fits);
    EXPECT_EQ(Rows(*page),
              QStringList({"Ann \u2222\u2222|K1\u0122|57|4|Yes", "Bo|K2|8|1|No"}));
}

TEST(SharedMatchesPageTest, OwnerKeyAndNameComeFromTheirPiecesOnly) {
    struct Case {
        QString html;
        std::optional<QString> key;
        std::optional<QString> name;
    };
    // The key needs a first piece with enough slashes: a/b/c gives none, a/b/c/d/e gives D, the
    // part before the last slash. The name runs up to the first " in ", except when that stands at
    // its very start, and the last search text wins.
    const Case cases[] = {
        {"Version:a/b/c\"x", std::nullopt, std::nullopt},
        {"Version:a/b/c/d/e\"x", "D", std::nullopt},
        {"<b>a</b></i></u><a href=\"x", std::nullopt, std::nullopt},
        {"x\"Search for Ann Lee\"", std::nullopt, "Ann Lee"},
        {"x\"Search for  in shared\"", std::nullopt, " in shared"},
        {"x\"Search for Ann in Bo in Cy\"", std::nullopt, "Ann"},
        {"x\"Search for Ann\"y\"Search for Bo\"", std::nullopt, "Bo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html.toStdString());
        const std::optional<SharedMatchesPage> page = ReadSharedMatchesPage(c.html, kDomain);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->ownerKey, c.key);
        EXPECT_EQ(page->ownerName, c.name);
        EXPECT_TRUE(page->fits) << "no match at all still pairs up";
    }
}

}  // namespace
