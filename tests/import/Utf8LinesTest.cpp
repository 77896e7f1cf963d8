#include <gtest/gtest.h>

#include <QStringList>

#include "import/Utf8Lines.h"

namespace {

QStringList Texts(const Utf8Lines& lines) {
    QStringList texts;
    for (qsizetype i = 0; i < lines.size(); ++i) texts.append(lines.at(i));
    return texts;
}

TEST(Utf8Lines, LinesReadBackAsTheyWereInAnyOrder) {
    // Long lines run past a block; empty ones and other scripts read back as they were.
    const QString longLine = QString("A~1~").repeated(20000);
    const QStringList texts = {"José Ñúñez~4~10~20", "", longLine, "東京~X~1~2", "a"};
    Utf8Lines lines{QStringList(texts)};
    EXPECT_EQ(Texts(lines), texts);
    lines.Reorder({4, 2, 0, 3, 1});
    EXPECT_EQ(Texts(lines), QStringList({"a", longLine, texts.at(0), texts.at(3), ""}));
}

TEST(Utf8Lines, SharedListIsLeftWhole) {
    const QStringList texts = {"one~1", "two~2"};
    const Utf8Lines lines(texts);
    EXPECT_EQ(texts, QStringList({"one~1", "two~2"}));
    EXPECT_EQ(Texts(lines), texts);
}

}  // namespace
