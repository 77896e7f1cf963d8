#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>

#include "common/TextHelpers.h"
#include "db/Database.h"
#include "db/IndexWalk.h"
#include "db/Statement.h"

namespace {

class IndexWalkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        db.Create("key");
        db.Execute("CREATE TABLE temp.Names (Name)");
        db.Execute("CREATE INDEX temp.NameIndex ON Names (Name)");
    }
    void Store(const QVariant& name) { db.Execute("INSERT INTO temp.Names VALUES (?)", {name}); }
    QStringList FoldedAlike(const QString& text) {
        Statement least(db, Globals::LeastOnIndex("temp.Names", "Name"));
        return Globals::ValuesFoldedAlike(text, [&](const QString& from) {
            ++seeks;
            least.Reset();
            least.Bind({from});
            std::optional<QString> value;
            if (least.Step() && !least.IsNull(0)) value = least.Text(0);
            least.Reset();
            return value;
        });
    }
    // Every stored text that folds as the text does, in index order.
    QStringList EveryFoldedAlike(const QString& text) {
        QStringList names;
        Statement all(db,
                      "SELECT DISTINCT Name FROM temp.Names WHERE typeof(Name) = 'text' ORDER BY "
                      "Name");
        while (all.Step())
            if (Globals::CaseFold(all.Text(0)) == Globals::CaseFold(text))
                names.append(all.Text(0));
        return names;
    }

    QTemporaryDir dir;
    Database db{dir.filePath("walk.sqlite")};
    int seeks = 0;
};

// The seeks find what a walk over every stored name finds, for names whose
// letters have more than two spellings (the Kelvin sign folds to k, the long
// s to s, the Angstrom sign to å), letters beyond the first plane, a lone
// surrogate, names that begin another, and values that are not text.
TEST_F(IndexWalkTest, TheSeeksFindEveryNameThatFoldsAlikeAndNoOther) {
    const QStringList names = {
        "Smith", "SMITH", "smith", "Smith", "Smithe", "Smit", "Sm", "S", "s", "",
        QString::fromUtf8("\xC5\xBFmith"), "Kirk", "kirk", QString::fromUtf8("\xE2\x84\xAAirk"),
        QString::fromUtf8("\xC3\x85sa"), QString::fromUtf8("\xC3\xA5sa"),
        QString::fromUtf8("\xE2\x84\xAB" "sa"), "ASA", "Group 7", "GROUP 7", "Group 70",
        "group 7", "Group 17", "gROUP 7", "Group 7 ", "Zed", "zed", "~tilde",
        QString::fromUtf8("\xF0\x90\x90\x80" "b"), QString::fromUtf8("\xF0\x90\x90\xA8" "B"),
        QString(QChar(0xD800)) + "x", QString(QChar(0xD800)) + "X", "Lee-Doe", "LEE-DOE",
        "lee-doe", "Lee-Doe2"};
    for (const QString& name : names) Store(name);
    Store(42);
    Store(QByteArray("Smith"));
    QStringList texts = names;
    texts << "smITH" << "KIRK" << "group 7" << "nobody" << "zzz" << QString::fromUtf8("\xC3\xA5SA");
    for (const QString& text : texts)
        EXPECT_EQ(FoldedAlike(text), EveryFoldedAlike(text)) << text.toStdString();
}

// However many other names are stored, the names of one fold are found by about
// as many seeks.
TEST_F(IndexWalkTest, TheSeeksDoNotGrowWithTheOtherNames) {
    for (int group = 0; group < 20; ++group) Store(QString("Group %1").arg(group));
    FoldedAlike("group 7");
    const int few = seeks;
    for (int group = 20; group < 3000; ++group) {
        Store(QString("Group %1").arg(group));
        Store(QString("group %1").arg(group));
        Store(QString("Other %1").arg(group));
    }
    seeks = 0;
    EXPECT_EQ(FoldedAlike("group 7"), QStringList({"Group 7"}));
    EXPECT_LE(seeks, few + 2);
}

}  // namespace
