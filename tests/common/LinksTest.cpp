/*
 * Checks how web addresses of a relative are kept as rows of RelativeLinks, and how addresses in
 * older columns are converted into such rows. A row is either a tree link, held under profile -1,
 * or a link of one profile, and it names the source it belongs to. The first group of tests
 * stores, replaces and removes single links, mostly from tables that give the link stored before,
 * the call and what is left. The second fills the old columns of Relatives and RelativeToProfile
 * and runs the conversion, which stores the links, empties the columns and marks the relative as
 * converted.
 */
#include "RecordFixture.h"
#include "common/Links.h"

namespace {

class LinksTest : public RecordFixture {
  protected:
    void SetUp() override {
        RecordFixture::SetUp();
        AddRelatives({5, 6});
    }

    // Inserts the row directly, so a test can start from addresses that the storing functions
    // might have altered, such as one in quotes.
    static qint64 AddLink(qint64 relative, qint64 profile, qint64 source, const QString& url,
                          const QString& type) {
        return Add("RelativeLinks", {{"RelativeId", relative},
                                     {"ProfileId", profile},
                                     {"Data_Source", source},
                                     {"The_URL", url},
                                     {"Type_URL", type}});
    }

    // Every link as "type:profile:source:url", in the order stored.
    static QStringList Links(qint64 relative = 5) {
        QStringList links;
        RowSet rows = App::db->Query("SELECT * FROM RelativeLinks WHERE RelativeId = ? ORDER BY Id",
                                     {relative});
        for (; !rows.AfterLastRow(); rows.MoveToNextRow())
            links.append(QString("%1:%2:%3:%4")
                             .arg(rows.Text("Type_URL"), rows.Text("ProfileId"),
                                  rows.Text("Data_Source"), rows.Text("The_URL")));
        return links;
    }
};

TEST_F(LinksTest, LinksAreReadAsTreeLinksOrAProfilesLinks) {
    AddLink(5, -1, 1, "t1", "Tree");
    AddLink(5, -1, 2, "t2", "Tree");
    AddLink(5, 3, 2, "p3", "Profile");
    AddLink(5, 3, 1, "p3b", "Profile");
    AddLink(5, 2, 2, "p2", "Profile");
    AddLink(6, -1, 2, "other", "Tree");
    // Profile -1 asks for the tree links and source -1 for any source. Profile 3 thus finds two
    // links, or one when limited to source 2, and profile 2 finds none under source 1.
    const struct {
        qint64 profile;
        qint64 source;
        int rows;
    } cases[] = {{-1, -1, 2}, {-1, 2, 1}, {3, -1, 2}, {3, 2, 1}, {2, 1, 0}, {1, -1, 0}};
    for (const auto& c : cases) {
        // A missing result and an empty one both count as no rows here.
        const std::optional<RowSet> rows = Globals::ToRelativeLinks(5, c.profile, c.source);
        EXPECT_EQ(rows ? rows->RowCount() : 0, c.rows) << c.profile << "/" << c.source;
    }
}

// A new address takes the place of a stored one only when both the replace argument and the
// ReplaceData option are on. An entirely empty address with replace on removes the link even
// though the option is off, whereas blanks or a mere pair of quotes leave it. Where replace is on
// but the option off, the stored address stays and merely loses its quotes.
TEST_F(LinksTest, TreeLinkStoringFollowsTheAddressAndTheReplaceSwitch) {
    const struct {
        QString stored;  // empty: no stored link
        QString url;
        bool replace;
        bool replaceData;
        QStringList links;
    } cases[] = {
        {"", "http://a", false, false, {"Tree:-1:2:http://a"}},
        {"", " \"http://a\" ", true, false, {"Tree:-1:2: \"http://a\" "}},  // stored as passed
        {"", "", true, false, {}},
        {"", " \t\n", true, false, {}},
        {"old", "", true, false, {}},
        {"old", "", false, false, {"Tree:-1:2:old"}},
        {"old", "  ", true, true, {"Tree:-1:2:old"}},
        {"old", "http://b", false, true, {"Tree:-1:2:old"}},
        {"\"old\"", "http://b", true, false, {"Tree:-1:2:old"}},
        {"old", "http://b", true, true, {"Tree:-1:2:http://b"}},
        {"old", "\"\"", true, true, {"Tree:-1:2:old"}},
    };
    for (const auto& c : cases) {
        App::db->Execute("DELETE FROM RelativeLinks");
        // Stored under source 2, the source passed to the call, so the two meet as the same link.
        if (!c.stored.isEmpty()) AddLink(5, -1, 2, c.stored, "Tree");
        App::Options.ReplaceData = c.replaceData;
        Globals::SaveFTLink(5, 2, c.url, c.replace);
        EXPECT_EQ(Links(), c.links) << c.stored.toStdString() << " + " << c.url.toStdString();
    }
}

// An edit by the user needs no permission from ReplaceData, so the same edit is tried with the
// option off and on. Quotes are taken out of the address even for a new link, which SaveFTLink
// stores as passed.
TEST_F(LinksTest, AUserEditReplacesTheStoredTreeLinkWhateverTheReplaceOption) {
    const struct {
        QString stored;  // empty: no stored link
        QString url;
        bool replaceData;
        QStringList links;
    } cases[] = {
        {"", "http://\"a\"", false, {"Tree:-1:2:http://a"}},
        {"old", "http://b", false, {"Tree:-1:2:http://b"}},
        {"old", "http://b", true, {"Tree:-1:2:http://b"}},
        {"old", "", false, {"Tree:-1:2:old"}},  // a blank edit removes nothing
        {"old", " \t", true, {"Tree:-1:2:old"}},
        {"", "", false, {}},
    };
    for (const auto& c : cases) {
        App::db->Execute("DELETE FROM RelativeLinks");
        if (!c.stored.isEmpty()) AddLink(5, -1, 2, c.stored, "Tree");
        App::Options.ReplaceData = c.replaceData;
        Globals::StoreTreeLink(5, 2, c.url, Globals::TreeLinkMode::UserEdit);
        EXPECT_EQ(Links(), c.links) << c.stored.toStdString() << " + " << c.url.toStdString();
    }
    // What an import gives keeps the stored link, with the option on as well.
    Globals::SaveFTLink(5, 2, "http://import", false);
    // The last case left the table empty, so this import finds no link and is stored; the next one
    // finds it and gives way.
    EXPECT_EQ(Links(), QStringList({"Tree:-1:2:http://import"}));
    Globals::SaveFTLink(5, 2, "http://later", false);
    EXPECT_EQ(Links(), QStringList({"Tree:-1:2:http://import"}));
}

// An empty address with replace on is a removal, and it has to be limited by source: the tree link
// under source 6 belongs to another site.
TEST_F(LinksTest, RemovingATreeLinkLeavesTheOtherSources) {
    AddLink(5, -1, 2, "ft", "Tree");
    AddLink(5, -1, 6, "mh", "Tree");
    Globals::SaveFTLink(5, 2, "", true);
    EXPECT_EQ(Links(), QStringList({"Tree:-1:6:mh"}));
}

// Only source 1 is reassigned by the address: a site named in it gives 5 or 6, in any case of
// letters, another web address gives 0, and text that is no web address stays under 1. Sources 2
// and 6 are kept even when the address names a different site.
TEST_F(LinksTest, TreeAddressesGivenUnder23andMeGoToTheSiteTheyName) {
    const struct {
        qint64 source;
        QString url;
        qint64 stored;
    } cases[] = {
        {1, "https://www.ANCESTRY.com/tree/1", 5}, {1, "https://www.myheritage.com/x", 6},
        {1, "http://example.org/tree", 0},         {1, "my tree at home", 1},
        {2, "https://www.ancestry.com/tree/1", 2}, {6, "http://example.org/tree", 6},
    };
    for (const auto& c : cases) {
        App::db->Execute("DELETE FROM RelativeLinks");
        Globals::SaveFTLink(5, c.source, c.url, false);
        EXPECT_EQ(Read("SELECT Data_Source FROM RelativeLinks").toLongLong(), c.stored)
            << c.url.toStdString();
    }
}

// With remove on, a stored link goes and the address passed is not stored. With it off, a stored
// link takes whatever comes, even an empty address, but a new link is made only for an address
// that is not empty; two blanks count as one.
TEST_F(LinksTest, ProfileLinkStoringFollowsTheRemoveSwitch) {
    const struct {
        QString stored;  // empty: no stored link
        QString url;
        bool remove;
        QStringList links;
    } cases[] = {
        {"", "http://a", true, {}},
        {"old", "http://a", true, {}},
        {"old", "", false, {"Profile:1:2:"}},
        {"old", "http://a", false, {"Profile:1:2:http://a"}},
        {"", "  ", false, {"Profile:1:2:  "}},
        {"", "", false, {}},
    };
    for (const auto& c : cases) {
        App::db->Execute("DELETE FROM RelativeLinks");
        if (!c.stored.isEmpty()) AddLink(5, 1, 2, c.stored, "Profile");
        // Shares relative and source with the link under test and differs in the profile alone, so
        // a statement that forgot the profile would alter it.
        AddLink(5, 2, 2, "kept", "Profile");
        Globals::UpdateProfileLink(5, 1, 2, c.url, c.remove);
        QStringList links = Links();
        EXPECT_EQ(links.removeAll("Profile:2:2:kept"), 1);  // another profile's link stays
        EXPECT_EQ(links, c.links) << c.stored.toStdString() << " + " << c.url.toStdString() << " "
                                  << c.remove;
    }
}

TEST_F(LinksTest, ALinkThatCannotBeWrittenIsReported) {
    RefuseWrites("RelativeLinks");
    Globals::SaveFTLink(5, 2, "http://a", false);
    Globals::UpdateProfileLink(5, 1, 2, "http://a", false);
    // Neither failure is thrown to the caller: the second call still runs, and both messages carry
    // the name of their function.
    EXPECT_EQ(platform.messages, QStringList({"SaveFTLink Database Error: refused",
                                              "UpdateProfileLink Database Error: refused"}));
}

// Gives relative 5 old addresses in several places: a tree address, another address, and a compare
// address with each of profiles 1 and 2. Ancestry_URL is filled to show that the conversion leaves
// that column alone.
class LinkConversionTest : public LinksTest {
  protected:
    void SetUp() override {
        // The base has to run first, because it adds the relatives that the update below changes.
        LinksTest::SetUp();
        App::db->Execute(
            "UPDATE Relatives SET Family_Tree_URL = 'https://www.MyHeritage.com/t', "
            "Other_Link_URL = 'https://www.ancestry.com/dna/x', Ancestry_URL = 'kept' WHERE Id = "
            "5");
        // The empty addresses in these pairs must not become links.
        Add("RelativeToProfile", {{"RelativeId", 5},
                                  {"ProfileId", 1},
                                  {"Compare_23andMe_URL", "https://you.23andme.com/c"},
                                  {"Compare_Ancestry_URL", ""}});
        Add("RelativeToProfile", {{"RelativeId", 5},
                                  {"ProfileId", 2},
                                  {"Compare_23andMe_URL", ""},
                                  {"Compare_Ancestry_URL", "https://ancestry.com/c"}});
    }

    // The conversion of relative 5 alone, and of every relative.
    static std::vector<std::function<void()>> Conversions() {
        // Tests that loop over these two expect the same links for relative 5 from both, so the
        // single and the bulk conversion have to follow the same rules.
        return {[] { Globals::ConvertURLs(5); }, [] { Globals::ConvertAllURLs(); }};
    }

    // No links and no pairs yet; the relatives unconverted, without addresses.
    static void OnlyPairsHoldAddresses() {
        App::db->Execute("DELETE FROM RelativeLinks");
        App::db->Execute("DELETE FROM RelativeToProfile");
        // A round before this one may have marked the relatives as converted; with the flag still
        // set, the next conversion would pass them over.
        App::db->Execute(
            "UPDATE Relatives SET ConvertedLinks = 0, Family_Tree_URL = '', Other_Link_URL = ''");
    }

    static void AddPair(qint64 relative, qint64 profile, const char* url) {
        Add("RelativeToProfile",
            {{"RelativeId", relative}, {"ProfileId", profile}, {"Compare_23andMe_URL", url}});
    }

    // The last field is the conversion flag, which is empty before a conversion and 1 after it.
    // "||kept|1" therefore reads as both addresses emptied, Ancestry_URL untouched and the
    // relative converted.
    static QString RelativeColumns() {
        const RowSet row = App::db->Query(
            "SELECT Family_Tree_URL, Other_Link_URL, Ancestry_URL, ConvertedLinks FROM Relatives "
            "WHERE Id = 5");
        return QStringList({row.Text("Family_Tree_URL"), row.Text("Other_Link_URL"),
                            row.Text("Ancestry_URL"), row.Text("ConvertedLinks")})
            .join('|');
    }
};

TEST_F(LinkConversionTest, OldColumnsBecomeLinksOnceAndAreEmptied) {
    // The tree address finds source 6 by the site it names. The other address goes to the current
    // profile under source 0, even though it names a site too. Compare addresses keep the profile
    // of their pair and take source 1 or 5 from the column they stood in.
    const QStringList converted = {
        "Tree:-1:6:https://www.MyHeritage.com/t", "Profile:1:0:https://www.ancestry.com/dna/x",
        "Profile:1:1:https://you.23andme.com/c", "Profile:2:5:https://ancestry.com/c"};
    Globals::ConvertURLs(5);
    EXPECT_EQ(Links(), converted);
    EXPECT_EQ(RelativeColumns(), "||kept|1");
    EXPECT_EQ(Count("RelativeToProfile", "Compare_23andMe_URL = '' AND Compare_Ancestry_URL = ''"),
              2);

    // An address put into the old column after the conversion stays there, because the flag and
    // not the column's content decides whether a relative is converted.
    App::db->Execute("UPDATE Relatives SET Family_Tree_URL = 'http://new' WHERE Id = 5");
    Globals::ConvertURLs(5);  // a converted relative is left alone
    EXPECT_EQ(Links(), converted);
    EXPECT_EQ(RelativeColumns(), "http://new||kept|1");
    EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join("|").toStdString();
}

TEST_F(LinkConversionTest, TreeAddressesChooseTheirSourceByTheSiteTheyName) {
    const struct {
        QString url;
        qint64 source;
    } cases[] = {{"https://www.ancestry.com/t", 5},
                 {"https://www.FamilyTreeDNA.com/t", 2},
                 {"https://example.org/t", 0}};
    for (const auto& c : cases) {
        App::db->Execute("DELETE FROM RelativeLinks");
        // The flag is set back because the round before converted this relative, and a converted
        // one is skipped.
        App::db->Execute(
            "UPDATE Relatives SET ConvertedLinks = 0, Other_Link_URL = '', "
            "Family_Tree_URL = ? WHERE Id = 5",
            {c.url});
        Globals::ConvertURLs(5);
        // The type is asked for because the first round also turns the pairs' compare addresses
        // into profile links.
        EXPECT_EQ(
            Read("SELECT Data_Source FROM RelativeLinks WHERE Type_URL = 'Tree'").toLongLong(),
            c.source)
            << c.url.toStdString();
    }
}

// The column's address belongs to source 6 like the stored link. The stored one wins and the
// address from the column is given up, yet the column is emptied so that it does not count as
// waiting.
TEST_F(LinkConversionTest, AStoredTreeLinkStaysAndTheColumnIsEmptiedAllTheSame) {
    AddLink(5, -1, 6, "https://www.myheritage.com/mine", "Tree");
    Globals::ConvertURLs(5);
    EXPECT_EQ(Links().first(), "Tree:-1:6:https://www.myheritage.com/mine");
    EXPECT_EQ(Count("RelativeLinks", "Type_URL = 'Tree'"), 1);
    EXPECT_EQ(RelativeColumns(), "||kept|1");
}

// The other address needs a profile to belong to. Without one the whole relative waits: the tree
// address, which needs no profile, is not converted either, and the flag stays unset so that a
// later call can do it.
TEST_F(LinkConversionTest, TheOtherAddressWaitsForACurrentProfile) {
    main.currentProfile.reset();
    Globals::ConvertURLs(5);
    EXPECT_TRUE(Links().isEmpty());
    EXPECT_EQ(RelativeColumns(),
              "https://www.MyHeritage.com/t|https://www.ancestry.com/dna/x|kept|");
}

TEST_F(LinkConversionTest, CompareAddressesAreStoredInTheOrderOfTheirPairsForOneOrAll) {
    for (const auto& convert : Conversions()) {
        OnlyPairsHoldAddresses();
        // The later pair names the earlier profile.
        for (const auto& [profile, url] :
             {std::pair{2, "https://you.23andme.com/b"}, {1, "https://you.23andme.com/a"}})
            AddPair(5, profile, url);
        convert();
        // The links follow the order in which the pairs were stored, not the profile numbers, so
        // profile 2 comes before profile 1.
        EXPECT_EQ(Links(), QStringList({"Profile:2:1:https://you.23andme.com/b",
                                        "Profile:1:1:https://you.23andme.com/a"}));
    }
}

// For relative 5 the pairs give a, then b, then an empty address. The result is b: a later address
// replaces an earlier one, but an empty one clears nothing. The pair of relative 6 stands between
// them to show that relatives are not mixed up.
TEST_F(LinkConversionTest, OfSeveralPairsWithOneProfileTheLastAddressCounts) {
    for (const auto& convert : Conversions()) {
        OnlyPairsHoldAddresses();
        for (const auto& [relative, url] : {std::pair{5, "https://you.23andme.com/a"},
                                            {6, "https://you.23andme.com/c"},
                                            {5, "https://you.23andme.com/b"},
                                            {5, ""}})
            AddPair(relative, 1, url);
        convert();
        EXPECT_EQ(Links(), QStringList({"Profile:1:1:https://you.23andme.com/b"}));
    }
    // The last conversion run was the one of every relative, so relative 6 has its link by now.
    EXPECT_EQ(Links(6), QStringList({"Profile:1:1:https://you.23andme.com/c"}));
}

TEST_F(LinkConversionTest, AFlagStoredAsTextIsReadAsEveryFlag) {
    const struct {
        const char* flag;
        bool converts;
    } cases[] = {{"false", true}, {"", true}, {"True", false}, {"2 cousins", false}};
    // Without pairs, the tree address is the one possible source of a link, so an empty list means
    // that the relative was skipped.
    App::db->Execute("DELETE FROM RelativeToProfile");
    for (const auto& c : cases) {
        for (const auto& convert : Conversions()) {
            App::db->Execute("DELETE FROM RelativeLinks");
            // The flag is bound as text. "false" and the empty text count as not converted, "True"
            // and "2 cousins" as converted, whichever conversion reads them.
            App::db->Execute(
                "UPDATE Relatives SET ConvertedLinks = ?, Family_Tree_URL = 'https://x.org/t', "
                "Other_Link_URL = '' WHERE Id = 5",
                {c.flag});
            convert();
            EXPECT_EQ(Links(),
                      c.converts ? QStringList({"Tree:-1:0:https://x.org/t"}) : QStringList())
                << c.flag;
        }
    }
}

TEST_F(LinkConversionTest, AFailedConversionKeepsTheOldColumnsForTheNextTry) {
    // Refusing writes to the pairs lets the conversion fail when it empties their columns,
    // although RelativeLinks and Relatives could still be written.
    RefuseWrites("RelativeToProfile");
    Globals::ConvertURLs(5);
    EXPECT_EQ(platform.messages, QStringList({"ConvertURLs Database Error: refused"}));
    // No link may remain from the failed attempt. With the old columns still filled and the flag
    // unset, the next call starts from the same state.
    EXPECT_TRUE(Links().isEmpty());
    EXPECT_EQ(RelativeColumns(),
              "https://www.MyHeritage.com/t|https://www.ancestry.com/dna/x|kept|");
}

}  // namespace
