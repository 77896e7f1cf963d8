#include <gtest/gtest.h>

#include <QStringList>
#include <iterator>
#include <optional>

#include "db/TextPool.h"

namespace {

// Every text reads as QString::fromUtf8 reads it, also once the pool and the
// other texts of its block are gone.
TEST(TextPoolTest, TextsReadAsDecodedAndOutliveThePool) {
    const QByteArray longText(5000, 'x');
    const QByteArray cases[] = {
        "Anna Berg",
        "O'Brien",
        "Müller-Lüdenscheidt",
        "Ærø \xF0\x9F\x8C\xB3 tree",
        "bad \xC3 byte",
        "\xEF\xBB\xBFwith a mark",
        longText,
        "",
    };
    QStringList kept;
    {
        TextPool pool;
        // Enough texts to fill several blocks.
        for (int round = 0; round < 400; ++round) {
            for (const QByteArray& utf8 : cases) {
                const QString text = pool.Add(utf8);
                if (round == 0 || round == 399) kept.append(text);
            }
        }
    }
    ASSERT_EQ(kept.size(), 2 * int(std::size(cases)));
    for (int at = 0; at < kept.size(); ++at) {
        const QByteArray& utf8 = cases[at % std::size(cases)];
        const QString& text = kept.at(at);
        EXPECT_EQ(text, QString::fromUtf8(utf8)) << utf8.constData();
        EXPECT_EQ(text.isNull(), utf8.isEmpty());
        if (!text.isEmpty()) {
            EXPECT_EQ(text.utf16()[text.size()], u'\0') << "ends in a null";
        }
    }
}

// A changed copy of a text leaves the text and its neighbours in the block alone,
// also when it is the block's last text.
TEST(TextPoolTest, AChangedTextCopiesItselfOut) {
    std::optional<TextPool> pool(std::in_place);
    QString first = pool->Add("Anna");
    const QString second = pool->Add("Bert");
    QString copy = first;
    copy.append(" Berg");
    copy[0] = u'E';
    EXPECT_EQ(copy, "Enna Berg");
    EXPECT_EQ(first, "Anna");
    EXPECT_EQ(second, "Bert");

    pool.reset();
    QString last = pool.emplace().Add("Carl");
    pool.reset();
    last.append(" Moe");
    last.prepend("Dr ");
    EXPECT_EQ(last, "Dr Carl Moe");
    first.append("!");
    EXPECT_EQ(first, "Anna!");
    EXPECT_EQ(second, "Bert");
}

}  // namespace
