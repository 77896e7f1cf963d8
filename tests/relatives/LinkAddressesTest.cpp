/*
 * Checks how typed text turns into an address that may be opened: a web address, a profile or tree
 * link, or a mailto address. Most tests walk a table of inputs and compare two results, the
 * address and either a message for the user or the list of refused recipients. The same text can
 * end three ways: an address, an empty address with a message, or an empty address with no
 * message. No database is touched; the profile keys are built in memory.
 */
#include <gtest/gtest.h>

#include "relatives/LinkAddresses.h"
#include "support/QtPrinters.h"

namespace {

using LinkAddresses::M23Domain;

const QString kDomain = "https://www.ancestry.com";

// The pairs are written source first, but ProfileKey takes the key before the source, so the two
// change places here. The order of the list is kept, because the lookup of a test id depends on
// it.
QVector<ProfileKey> Keys(std::initializer_list<std::pair<QString, QString>> sourcesAndKeys) {
    QVector<ProfileKey> keys;
    for (const auto& [source, key] : sourcesAndKeys) keys.append({-1, 1, key, source});
    return keys;
}

TEST(LinkAddressesTest, OnlyHttpAndHttpsAddressesWithAHostAreOpened) {
    const struct {
        QString text;
        std::optional<QString> address;
    } cases[] = {
        {"https://www.ancestry.com/tree/1", "https://www.ancestry.com/tree/1"},
        {" HTTP://Example.org/a b ", "http://example.org/a%20b"},
        {"file:///etc/passwd", std::nullopt},
        {"\\\\server\\share\\run.exe", std::nullopt},
        {"javascript:alert('http')", std::nullopt},
        {"ftp://example.org/x", std::nullopt},
        {"www.example.org", std::nullopt},
        {"http:///nohost", std::nullopt},
        {"", std::nullopt},
    };
    // The input is printed on failure, since the line number alone would not tell which row
    // failed.
    for (const auto& c : cases)
        EXPECT_EQ(LinkAddresses::SafeWebAddress(c.text), c.address) << c.text.toStdString();
}

// A full web address opens as typed, whatever the source. A bare id is percent-encoded before it
// is put in, so "ab&c d" becomes ab%26c%20d and cannot start another query parameter.
TEST(LinkAddressesTest, ProfileLinksOpenAsTypedOrAreBuiltFromABareId) {
    // The source is matched in any letter case: "ARCHIVED" finds the "archived" key "K 7" ahead of
    // "K8", and its blank becomes %20 in the path.
    const QVector<ProfileKey> keys =
        Keys({{"FTDNA", "F1"}, {"archived", "K 7"}, {"Archived", "K8"}});
    // A bare id for MyHeritage gives neither address nor message, while text that merely contains
    // "http" is answered with a message.
    const struct {
        QString source;
        QString link;
        QString address;
        QString message;
    } cases[] = {
        {"23andMe", "https://you.23andme.com/p/1", "https://you.23andme.com/p/1", ""},
        {"23andMe", "ab&c d", M23Domain + "/tools/compare/match/?remote_id=ab%26c%20d", ""},
        {"Archived", "HTTPS://www.ancestry.com/m", "https://www.ancestry.com/m", ""},
        // The first Archived key of the profile gives the test id.
        {"ARCHIVED", "m/1", kDomain + "/tests/K%207/match/m%2F1", ""},
        {"MyHeritage", "https://www.myheritage.com/x", "https://www.myheritage.com/x", ""},
        {"MyHeritage", "12345", "", ""},
        {"", "see http here", "", "see http here is not a web address"},
        {"FTDNA", "file://http/x", "", "file://http/x is not a web address"},
        {"Other", "javascript:http()", "", "javascript:http() is not a web address"},
    };
    for (const auto& c : cases) {
        const LinkAddresses::Opening opening =
            LinkAddresses::ProfileLinkOpening(c.source, c.link, keys, kDomain);
        EXPECT_EQ(opening.address, c.address)
            << c.source.toStdString() << " " << c.link.toStdString();
        EXPECT_EQ(opening.message, c.message)
            << c.source.toStdString() << " " << c.link.toStdString();
    }
    // Without an Archived key there is no test id to build the path from, so the user is asked to
    // set one.
    const LinkAddresses::Opening noKey =
        LinkAddresses::ProfileLinkOpening("Archived", "m1", Keys({{"FTDNA", "F1"}}), kDomain);
    EXPECT_EQ(noKey.address, "");
    EXPECT_EQ(noKey.message, "Set Archived test id value in Profiles");
}

// Slash and hash are encoded, so "a/b#c" stays one path segment, a%2Fb%23c. An empty link gives
// neither address nor message, unlike "12ab" at a source that has no profile page to build.
TEST(LinkAddressesTest, TreeLinksOpenAsTypedOrAs23andMeProfilePages) {
    const struct {
        QString source;
        QString link;
        QString address;
        QString message;
    } cases[] = {
        {"23andMe", "12ab", M23Domain + "/profile/12ab/", ""},
        {"23andme", "a/b#c", M23Domain + "/profile/a%2Fb%23c/", ""},
        {"23andMe", "https://you.23andme.com/profile/1", "https://you.23andme.com/profile/1", ""},
        {"FTDNA", "https://www.familytreedna.com/t", "https://www.familytreedna.com/t", ""},
        {"FTDNA", "", "", ""},
        {"Other", "12ab", "", "12ab is not a web address"},
        {"MyHeritage", "file:///c:/x.exe", "", "file:///c:/x.exe is not a web address"},
    };
    for (const auto& c : cases) {
        const LinkAddresses::Opening opening = LinkAddresses::TreeLinkOpening(c.source, c.link);
        EXPECT_EQ(opening.address, c.address)
            << c.source.toStdString() << " " << c.link.toStdString();
        EXPECT_EQ(opening.message, c.message)
            << c.source.toStdString() << " " << c.link.toStdString();
    }
}

TEST(LinkAddressesTest, MailAddressesCarryOnlyTheirRecipientsSubjectAndLetter) {
    const struct {
        QString addresses;
        QString address;
        QStringList refused;
    } cases[] = {
        {"ann@example.org", "mailto:ann@example.org?subject=S&body=L", {}},
        {" ann@example.org ; bob+x@example.org;",
         "mailto:ann@example.org,bob+x@example.org?subject=S&body=L",
         {}},
        {"a@b.c?bcc=x@y.z", "", {"a@b.c?bcc=x@y.z"}},
        {"a@b.c&cc=x@y.z; ok@y.z", "mailto:ok@y.z?subject=S&body=L", {"a@b.c&cc=x@y.z"}},
        {"a@b.c\nBcc: x@y.z", "", {"a@b.c\nBcc: x@y.z"}},
        {"a b@c.d;a@b#c;a%40@b;ab.c;a@@b", "", {"a b@c.d", "a@b#c", "a%40@b", "ab.c", "a@@b"}},
    };
    for (const auto& c : cases) {
        const LinkAddresses::MailMessage mail = LinkAddresses::MailtoAddress(c.addresses, "S", "L");
        EXPECT_EQ(mail.address, c.address) << c.addresses.toStdString();
        EXPECT_EQ(mail.refused, c.refused) << c.addresses.toStdString();
        EXPECT_FALSE(mail.letterLeftOut);
    }
}

// A tilde in the letter stands for a line break and becomes %0D%0A, so "~~" gives a blank line.
// The & ? # and % of the text are encoded and cannot end the subject or the body early.
TEST(LinkAddressesTest, SubjectAndLetterAreEncodedWholeAndALongLetterIsLeftOut) {
    const LinkAddresses::MailMessage mail = LinkAddresses::MailtoAddress(
        "ann@example.org", "DNA Match with A&B? #1", "Dear A & B,~Is 50% right?#~~Bye");
    EXPECT_EQ(mail.address,
              "mailto:ann@example.org?subject=DNA%20Match%20with%20A%26B%3F%20%231"
              "&body=Dear%20A%20%26%20B%2C%0D%0AIs%2050%25%20right%3F%23%0D%0A%0D%0ABye");

    // One character over the limit drops the whole body instead of cutting it, while a letter of
    // exactly kLongestMailBody stays. The x needs no encoding, so its length is the same before
    // and after.
    const QString longLetter = QString("x").repeated(LinkAddresses::kLongestMailBody + 1);
    const LinkAddresses::MailMessage subjectOnly =
        LinkAddresses::MailtoAddress("ann@example.org", "S", longLetter);
    EXPECT_TRUE(subjectOnly.letterLeftOut);
    EXPECT_EQ(subjectOnly.address, "mailto:ann@example.org?subject=S");
    EXPECT_FALSE(LinkAddresses::MailtoAddress("ann@example.org", "S",
                                              longLetter.left(LinkAddresses::kLongestMailBody))
                     .letterLeftOut);
}

}  // namespace
