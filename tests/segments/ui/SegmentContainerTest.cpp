#include "SegmentMapFixture.h"
#include "ui/PagePanel.h"

namespace {

using SegmentContainerTest = SegmentMapFixture;

TEST_F(SegmentContainerTest, StripsStandInTheOrderTheyOpen) {
    QVector<qint64> order;
    for (const ChrSegmentContainer* strip : page->ChrSegmentContainers) order.append(strip->Chr);
    QVector<qint64> expected;
    for (qint64 chr = 1; chr <= 20; ++chr) expected.append(chr);
    expected += {23, 22, 21};
    EXPECT_EQ(order, expected);
}

TEST_F(SegmentContainerTest, ALoadCollectsTheStripsSegmentsOnceInStripOrder) {
    AddStored(21, 5, 10);
    AddStored(23, 5, 10);
    AddStored(1, 5, 10);
    EXPECT_FALSE(page->isMapVisible());
    page->OnPageChange();
    EXPECT_FALSE(page->FirstTimeThru);
    EXPECT_TRUE(page->isMapVisible());
    page->LoadSegmentMap();
    QVector<qint64> chromosomes;
    for (const auto& segment : page->MapSegments) chromosomes.append(segment->Chr);
    EXPECT_EQ(chromosomes, (QVector<qint64>{1, 23, 21}));
    EXPECT_EQ(Strip(1)->PaternalSegments.size(), 1);
    EXPECT_EQ(page->grpList, QStringList{"Lee-Doe"});
    EXPECT_EQ(platform.cursors.last(), Platform::Cursor::Pointer);
}

TEST_F(SegmentContainerTest, WithoutAProfileNothingIsLoaded) {
    Main bare;
    MainLink::Install(&bare);
    AddStored(1, 5, 10);
    SegmentContainer& empty = *bare.SegmentPage();
    empty.OnPageChange();
    EXPECT_TRUE(empty.MapSegments.isEmpty());
    EXPECT_TRUE(empty.FirstTimeThru);
    EXPECT_FALSE(empty.isMapVisible());
    EXPECT_EQ(platform.cursors.last(), Platform::Cursor::Pointer);
    MainLink::Install(window.get());
}

TEST_F(SegmentContainerTest, AProfileChangeRebuildsTheMapAndASwitchClearsIt) {
    AddStored(1, 5, 10);
    page->OnPageChange();
    const qint64 other = App::db->InsertRow("Profiles", {"Name"}, {"Quinn"});
    window->SetCurrentProfile(other);
    page->OnProfileChange();
    EXPECT_TRUE(page->MapSegments.isEmpty());
    EXPECT_TRUE(Strip(1)->PaternalSegments.isEmpty());

    window->SetCurrentProfile(profile);
    page->OnProfileChange();
    page->ClearForm();
    EXPECT_TRUE(Strip(1)->PaternalSegments.isEmpty());
    EXPECT_TRUE(Strip(1)->MapSegments.isEmpty());
}

}  // namespace
