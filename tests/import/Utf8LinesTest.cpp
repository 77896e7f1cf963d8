/*
 * Checks that a list of text lines kept by Utf8Lines reads back unchanged. Texts go in as a
 * QStringList, may be put in another order, and come out through at, ReadInto, TakeFirst or the
 * Texts helper, to be compared with the list they came from. The inputs mix very long, empty and
 * non-Latin lines.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

#include "import/Utf8Lines.h"
#include "support/LineTexts.h"
#include "support/QtPrinters.h"

namespace {

TEST(Utf8Lines, LinesReadBackAsTheyWereInAnyOrder) {
    // Long lines run past a block; empty ones and other scripts read back as they were.
    const QString longLine = QString("A~1~").repeated(20000);
    const QStringList texts = {"José Ñúñez~4~10~20", "", longLine, "東京~X~1~2", "a",
                               QString::fromUtf8("\xF0\x9F\x98\x80~emoji")};
    Utf8Lines lines{QStringList(texts)};
    EXPECT_EQ(Texts(lines), texts);
    lines.Reorder({4, 2, 0, 3, 1, 5});
    EXPECT_EQ(Texts(lines), QStringList({"a", longLine, texts.at(0), texts.at(3), "", texts.at(5)}));
    EXPECT_EQ(lines.TakeFirst(), "a");
    EXPECT_EQ(lines.size(), 5);
    EXPECT_EQ(lines.at(0), longLine);
}

TEST(Utf8Lines, LinesNotYetReadStayWhenTheReadOnesGo) {
    // Enough lines for many blocks, read in an order other than the file's.
    QStringList texts;
    for (int i = 0; i < 20000; ++i) texts.append(QString("Match %1~%2~100~200").arg(i).arg(i % 23));
    Utf8Lines lines(texts);
    std::vector<qint32> order;
    // 7919 shares no factor with 20000, so each index comes up once: 0, 7919, 15838, then 23757 %
    // 20000 = 3757.
    for (qint32 i = 0; i < qint32(texts.size()); ++i) order.push_back((i * 7919) % 20000);
    lines.Reorder(order);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(lines.at(i), texts.at(order[i])) << i;
        // Indexes do not shift when lines are let go: the next pass still asks for i + 1.
        lines.LetGoBefore(i + 1);
    }
}

TEST(Utf8Lines, LinesReadIntoOneTextReadAsTheyWere) {
    // Longer and shorter lines in turn; a copy taken of one line keeps it.
    const QString longLine = QString("B~2~").repeated(20000);
    const QStringList texts = {longLine, "a",          QString(QChar(0xFEFF)) + "Key~1",
                               "",       "東京~X~1~2", QString::fromUtf8("\xF0\x9F\x98\x80~emoji"),
                               longLine};
    const Utf8Lines lines(texts);
    QString text;
    QStringList copies;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        lines.ReadInto(i, text);
        ASSERT_EQ(text, lines.at(i)) << i;
        // QString shares its buffer on copy, so a later ReadInto must not write through to the
        // text stored here.
        copies.append(text);
    }
    EXPECT_EQ(copies, texts);
}

TEST(Utf8Lines, SharedListIsLeftWhole) {
    const QStringList texts = {"one~1", "two~2"};
    const Utf8Lines lines(texts);
    EXPECT_EQ(texts, QStringList({"one~1", "two~2"}));
    EXPECT_EQ(Texts(lines), texts);
}

TEST(Utf8Lines, CopyKeepsItsLinesWhenTheOriginalGrows) {
    Utf8Lines lines(QStringList{"first"});
    const Utf8Lines copy = lines;
    lines.Append(u"second");
    EXPECT_EQ(Texts(copy), QStringList({"first"}));
    EXPECT_EQ(Texts(lines), QStringList({"first", "second"}));
}

}  // namespace
