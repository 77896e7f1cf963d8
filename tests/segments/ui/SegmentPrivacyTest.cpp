#include <QRegularExpression>

#include "segments/SegmentList.h"
#include "segments/ui/MatchGridFixture.h"
#include "ui/ListBox.h"

namespace {

const QString kGroup = "Maple-Oak";
const QString kPaternal = "Smithfield, Jonathan (3)";
const QString kMaternal = "Brownlee, Mariana (3)";
// The words of the stored names of relatives and MRCAs below.
const QStringList kStoredWords = {"Annabel",   "Smithfield", "Bartholomew", "Jonesworth",
                                  "Jonathan",  "Brownlee",   "Mariana",     "Kitowner",
                                  "Frederick", "Ancestorly", "Hilda"};

// The stored words that the texts show, as whole words, letter case aside.
QStringList StoredWordsIn(const QStringList& texts) {
    const QString all = texts.join('\n');
    QStringList found;
    for (const QString& word : kStoredWords) {
        const QRegularExpression pattern("\\b" + QRegularExpression::escape(word) + "\\b",
                                         QRegularExpression::CaseInsensitiveOption);
        if (pattern.match(all).hasMatch()) found.append(word);
    }
    return found;
}

using SegmentBrowserPrivacyTest = MatchGridFixture;

TEST_F(SegmentBrowserPrivacyTest, TheGroupHoverDisguisesTheMRCAsThatTheCellsKeep) {
    const qint64 relative = Relative("Annabel Smithfield");
    App::db->InsertRow("Matches",
                       {"ProfileId", "RelativeId", "Side", "Grp", "Chr", "Start_Point", "End_Point",
                        "cMs", "Paternal_MRCA", "Maternal_MRCA"},
                       {profile, relative, "M", kGroup, 1, 10.0, 20.0, 9.0, kPaternal, kMaternal});
    App::Options.Privatize = true;
    page->AddMatches();
    const ListBox& list = *page->MatchListBox;
    ASSERT_EQ(list.RowCount(), 1);
    const QString hover = page->MatchListBox_HoverText(0, kGroupColumn);
    EXPECT_EQ(StoredWordsIn({hover, list.Cell(0, 1)}), QStringList());
    EXPECT_NE(hover, "Right click for menu");
    EXPECT_TRUE(hover.contains(" and ")) << hover.toStdString();
    EXPECT_EQ(list.Cell(0, kPaternalMRCAColumn), kPaternal);
    EXPECT_EQ(list.Cell(0, kMaternalMRCAColumn), kMaternal);
}

}  // namespace
