/*
 * Checks that a chromosome strip turns stored segments into tiles on a paternal and a maternal
 * row. AddMapSegments fills MapSegments and builds tiles for those that pass the page's filters;
 * painting and resizing then work from the kept tiles without a database statement. Positions are
 * scaled by twice the strip's width over its StartingWidth, which lets the tests expect exact
 * pixels. The App flags and chromosome lengths are global, so they are set before the step that
 * depends on them.
 */
#include <QImage>
#include <QLabel>

#include "SegmentMapFixture.h"
#include "segments/ui/PlainSegment.h"
#include "support/StatementCounter.h"
#include "ui/CustomPopupMenu.h"
#include "ui/PagePanel.h"

namespace {

using ChrSegmentContainerTest = SegmentMapFixture;

// Starting from black makes an unpainted spot show up as black instead of passing for one of the
// grey row backgrounds.
QImage Rendered(QWidget& row) {
    QImage image(row.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    row.render(&image);
    return image;
}

TEST_F(ChrSegmentContainerTest, TilesStandAtTheScaleOfTheStripAndFollowItsWidth) {
    App::db->Execute("INSERT INTO GroupNames (GroupName, ColorMe) VALUES ('Lee-Doe', '&h0000FF')");
    AddStored(1, 10.5, 20.25);
    ChrSegmentContainer& strip = *Strip(1);
    ASSERT_EQ(strip.StartingWidth, 524);
    window->show();  // a hidden strip gets its resizes only when shown
    window->myPagePanel()->SetSelectedPanelIndex(Main::kSegmentMapPage);
    ASSERT_EQ(strip.PaternalSegments.size(), 1);
    // At width 524 the scale is 2 * 524 / 524 = 2 pixels per unit: the start 10.5 gives 21, and
    // the length 9.75 gives 19.5, cut to 19. The tile covers the pixels 21 to 39, and the colour
    // checks below probe both edges.
    EXPECT_EQ(strip.PaternalSegments[0]->face.rect, QRect(21, 0, 19, 10));
    EXPECT_EQ(strip.PaternalSegments[0]->toolTip, "stored Lee-Doe");
    EXPECT_EQ(strip.Paternal->width(), 500);
    EXPECT_EQ(strip.Maternal->width(), 500);

    {
        StatementCounter counter(*App::db);
        const QImage row = Rendered(*strip.Paternal);
        EXPECT_EQ(counter.Count(), 0) << "painting reads nothing";
        EXPECT_EQ(row.pixelColor(20, 5), QColor(0xE1, 0xE1, 0xE1));
        EXPECT_EQ(row.pixelColor(21, 5), QColor(0, 0, 0xFF));
        EXPECT_EQ(row.pixelColor(39, 9), QColor(0, 0, 0xFF));
        EXPECT_EQ(row.pixelColor(40, 5), QColor(0xE1, 0xE1, 0xE1));
    }

    App::AppLoaded = false;
    strip.resize(786, 24);  // before a database is loaded: nothing changes
    EXPECT_EQ(strip.PaternalSegments[0]->face.rect, QRect(21, 0, 19, 10));

    App::AppLoaded = true;
    StatementCounter counter(*App::db);
    // The width is already 786 from the ignored resize, so the height must change, as Qt sends no
    // resize event for an unchanged size. The scale is now 3: 10.5 gives 31.5, cut to 31, and 9.75
    // gives 29.25, cut to 29.
    strip.resize(786, 36);
    EXPECT_EQ(counter.Count(), 0) << "a resize lays out the kept tiles";
    EXPECT_EQ(strip.Paternal->width(), 750);
    EXPECT_EQ(strip.PaternalSegments[0]->face.rect,
              QRect(31, 0, 29, int(strip.Paternal->height() * 1.5)));
}

TEST_F(ChrSegmentContainerTest, EveryStripDrawsItsRowsAtEverySizeWithOrWithoutTiles) {
    // As at program start: the window is built before the chromosome lengths are set.
    const QVector<qint64> lengths = App::ChrSize;
    App::ChrSize.clear();
    window = std::make_unique<Main>();
    // The assignment destroyed the fixture's window, so the link and the page pointer have to move
    // to the new one before they are used.
    MainLink::Install(window.get());
    App::ChrSize = lengths;
    window->SetCurrentProfile(profile);
    page = window->SegmentPage();
    AddStored(1, 10, 20);
    App::AppLoaded = true;
    App::UseResizeMyControls = true;
    for (const QSize contents : {QSize(1600, 1000), QSize(1280, 720), QSize(2000, 1100)}) {
        ResizeContents(contents);
        window->myPagePanel()->SetSelectedPanelIndex(Main::kSegmentMapPage);
        QApplication::processEvents();
        for (ChrSegmentContainer* strip : page->ChrSegmentContainers) {
            // A chromosome of length 250 on a strip with StartingWidth 524 gets the ratio 3 at
            // width 786, and so rows of 750 pixels.
            const double ratio = 2.0 * strip->width() / strip->StartingWidth;
            const int length = int(lengths.at(int(strip->Chr - 1)) * ratio);
            EXPECT_EQ(strip->Paternal->width(), length) << strip->Chr;
            EXPECT_EQ(strip->Maternal->width(), length) << strip->Chr;
            const QImage paternal = Rendered(*strip->Paternal);
            const QImage maternal = Rendered(*strip->Maternal);
            // This point near the right end lies beyond the one stored tile, so it shows whether
            // the background reaches the end of the row.
            EXPECT_EQ(paternal.pixelColor(length - 2, 2), QColor(0xE1, 0xE1, 0xE1)) << strip->Chr;
            EXPECT_EQ(maternal.pixelColor(length - 2, 2), QColor(0xEA, 0xEA, 0xEA)) << strip->Chr;
        }
    }
}

TEST_F(ChrSegmentContainerTest, OnlySegmentsPassingTheFiltersGetTiles) {
    AddStored(2, 10, 20, "P", "Lee-Doe", 3);
    AddStored(2, 30, 40, "M", "lee-doe", 4);
    AddStored(2, 50, 60, "P", "Other-Group", 1);
    AddStored(2, 70, 70, "P", "Other-Group", 1);            // no length: a tile of width 0
    AddStored(2, 80, 90, "P", "False_Positive_Region", 1);  // never drawn
    AddStored(2, 100, 110, "B", "Lee-Doe", 1);              // no row for side B
    struct Case {
        int generationRow;
        QStringList groups;
        // Row 0 sets no generation limit. Row 3 drops the segment stored with 4 and row 4 lets it
        // in again, so the row acts as an upper limit. Groups match in any letter case, and
        // choosing the false positive group still draws nothing.
        QStringList drawn;
    } cases[] = {
        {0, {}, {"P 10-20", "P 50-60", "P 70-70", "M 30-40"}},
        {3, {}, {"P 10-20", "P 50-60", "P 70-70"}},
        {4, {}, {"P 10-20", "P 50-60", "P 70-70", "M 30-40"}},
        {0, {"LEE-DOE"}, {"P 10-20", "M 30-40"}},
        {0, {"False_Positive_Region"}, {}},
    };
    ChrSegmentContainer& strip = *Strip(2);
    for (const Case& c : cases) {
        page->numGenerations->setCurrentIndex(c.generationRow);
        page->CurrentGroup = c.groups;
        strip.AddMapSegments();
        EXPECT_EQ(Drawn(strip), c.drawn)
            << c.generationRow << " " << c.groups.join(",").toStdString();
        EXPECT_EQ(strip.MapSegments.size(), 6) << "every selected segment is kept";
        EXPECT_TRUE(page->isMapVisible());
    }
}

TEST_F(ChrSegmentContainerTest, ClearingDropsTilesAndSegmentsOnlyWhenThereAreTiles) {
    AddStored(3, 10, 20);
    ChrSegmentContainer& strip = *Strip(3);
    strip.AddMapSegments();
    // Holding a shared pointer keeps the tile alive after the strip drops it, so that its released
    // segment can be checked.
    const std::shared_ptr<SegmentControl> tile = strip.PaternalSegments.value(0);
    ASSERT_TRUE(tile);
    strip.ClearMap();
    EXPECT_TRUE(strip.PaternalSegments.isEmpty());
    EXPECT_TRUE(strip.MapSegments.isEmpty());
    EXPECT_TRUE(strip.Paternal->Tiles().isEmpty());
    EXPECT_FALSE(tile->mSegment) << "a closed tile lets its segment go";

    page->CurrentGroup = {"Nobody"};
    strip.AddMapSegments();
    strip.ClearMap();
    EXPECT_EQ(strip.MapSegments.size(), 1) << "without tiles the strip keeps its list";
}

TEST_F(ChrSegmentContainerTest, LabelsNameTheChromosomes) {
    EXPECT_EQ(Strip(1)->ChrLabel->text(), "1");
    EXPECT_EQ(Strip(23)->ChrLabel->text(), "X");
    EXPECT_EQ(Strip(23)->StartingWidth, 335);
}

}  // namespace
