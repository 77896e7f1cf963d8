/*
 * Checks the strip that draws one chromosome's stored segments as tiles in a paternal and a
 * maternal row. Two combo boxes of the browser choose chromosome and generation, and
 * AddMapSegments then builds the tiles from the database. Painting and resizing must work from the
 * tiles already built, which the tests prove by counting database statements. The expected
 * geometry follows from three pixels per unit of position at ratio 1, with fractions cut off.
 */
#include <QImage>

#include "SegmentMapFixture.h"
#include "common/GroupNames.h"
#include "segments/ui/MatchGridContainer.h"
#include "segments/ui/PlainSegment.h"
#include "segments/ui/SegmentMapContainer.h"
#include "support/StatementCounter.h"
#include "ui/CustomPopupMenu.h"

namespace {

// The browser's strip over stored segments of chromosomes 1 and X.
class SegmentMapContainerTest : public SegmentMapFixture {
  protected:
    void SetUp() override {
        SegmentMapFixture::SetUp();
        App::db->Execute(
            "INSERT INTO GroupNames (GroupName, ColorMe) VALUES ('Lee-Doe', '#0000FF'), "
            "('False_Positive_Region', '#FF0000')");
        Globals::ClearGroupColors();
        // The fractional ends exercise the rounding: 10.5 * 3 = 31.5 gives left 31, and 9.75 * 3 =
        // 29.25 gives width 29.
        AddStored(1, 10.5, 20.25, "M", "Lee-Doe", 2);
        // The side is a small "p" on purpose: the segment must still land in the paternal row.
        AddStored(1, 30, 40, "p", "Ann", 3);
        AddStored(1, 50, 60, "M", "False_Positive_Region", 3);
        // Side "I" belongs to neither row, so this segment must not appear in any expected list,
        // even with all generations shown.
        AddStored(1, 70, 80, "I", "Dan", 2);
        AddStored(23, 10, 20, "P", "Lee-Doe", 4);
        strip = window->ChrMap();
        browser = window->MatchPage();
    }
    // The combo boxes must be set first, because AddMapSegments takes the chromosome and the
    // generation from them.
    void Show(int chromosomeRow, int generationRow) {
        browser->btnChr->setCurrentIndex(chromosomeRow);
        browser->ShowGen->setCurrentIndex(generationRow);
        strip->AddMapSegments();
    }
    // Each tile as "group left+width", the bar first.
    static QStringList Tiles(const QVector<std::shared_ptr<SegmentControl>>& tiles) {
        // The bar is the tile without a segment, so a null mSegment is a normal case here and is
        // told apart before Grp is read.
        QStringList shown;
        for (const auto& tile : tiles)
            shown.append(QString("%1 %2+%3x%4")
                             .arg(tile->mSegment ? tile->mSegment->Grp : "bar")
                             .arg(tile->face.rect.left())
                             .arg(tile->face.rect.width())
                             .arg(tile->face.rect.height()));
        return shown;
    }
    static QImage Rendered(QWidget& row) {
        QImage image(row.size(), QImage::Format_RGB32);
        // Black marks the pixels that nothing painted. DrawChildren alone leaves out the row's own
        // background, so what differs from black comes from the tiles.
        image.fill(Qt::black);
        row.render(&image, {}, {}, QWidget::DrawChildren);
        return image;
    }

    // Both pointers come from the window in SetUp and are not deleted here.
    SegmentMapContainer* strip = nullptr;
    MatchGridContainer* browser = nullptr;
};

TEST_F(SegmentMapContainerTest, TheBrowsersChromosomeAndGenerationChooseTheTiles) {
    page->CurrentGroup = {"Other"};  // the segment map's group filter is not the browser's
    // Generation row 0 shows every generation, and rows 2 to 4 show just the generation of that
    // number. Chromosome rows count from 0, so row 22 is chromosome 23, whose bar is 465 pixels
    // wide. Row -1 means no choice: Chr becomes 0 and even the bars go away, while a chromosome
    // without matching segments keeps its bars.
    struct Case {
        int chromosomeRow, generationRow;
        qint64 chr;
        QStringList paternal, maternal;
    } cases[] = {
        {0,
         0,
         1,
         {"bar 0+750x20", "Ann 90+30x20"},
         {"bar 0+750x20", "Lee-Doe 31+29x20", "False_Positive_Region 150+30x20"}},
        {0, 2, 1, {"bar 0+750x20"}, {"bar 0+750x20", "Lee-Doe 31+29x20"}},
        {0,
         3,
         1,
         {"bar 0+750x20", "Ann 90+30x20"},
         {"bar 0+750x20", "False_Positive_Region 150+30x20"}},
        {0, 4, 1, {"bar 0+750x20"}, {"bar 0+750x20"}},
        {22, 0, 23, {"bar 0+465x20", "Lee-Doe 30+30x20"}, {"bar 0+465x20"}},
        {1, 0, 2, {"bar 0+729x20"}, {"bar 0+729x20"}},
        {-1, 0, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "chromosome row " << c.chromosomeRow << ", generation " << c.generationRow);
        Show(c.chromosomeRow, c.generationRow);
        EXPECT_EQ(strip->Chr, c.chr);
        EXPECT_EQ(Tiles(strip->PaternalSegments), c.paternal);
        EXPECT_EQ(Tiles(strip->MaternalSegments), c.maternal);
        if (c.chr == 0) {
            EXPECT_TRUE(strip->MapSegments.isEmpty());
        }
    }
}

TEST_F(SegmentMapContainerTest, TheRowsPaintBarsAndTilesWithoutReading) {
    Show(22, 0);
    for (const auto* tiles : {&strip->PaternalSegments, &strip->MaternalSegments})
        for (const auto& tile : *tiles) EXPECT_TRUE(tile->toolTip.isEmpty());
    EXPECT_EQ(strip->Paternal->toolTip(), "Paternal Map Segments");
    EXPECT_EQ(strip->Maternal->toolTip(), "Maternal Map Segments");

    // The counter starts after Show, so it sees just the statements that painting itself would
    // run.
    StatementCounter counter(*App::db);
    const QImage row = Rendered(*strip->Paternal);
    EXPECT_EQ(counter.Count(), 0);
    EXPECT_EQ(row.pixelColor(5, 10), App::ColorGreyBackground);
    // The segment from 10 to 20 covers pixels 30 to 59. Both edges are probed, since pixel 60 must
    // already show the bar again.
    EXPECT_EQ(row.pixelColor(30, 10), QColor(0, 0, 0xFF));
    EXPECT_EQ(row.pixelColor(59, 19), QColor(0, 0, 0xFF));
    EXPECT_EQ(row.pixelColor(60, 10), App::ColorGreyBackground);
    EXPECT_EQ(row.pixelColor(464, 10), App::ColorGreyBackground);
    EXPECT_EQ(row.pixelColor(465, 10), QColor(Qt::black)) << "the row itself is transparent";
}

TEST_F(SegmentMapContainerTest, AWiderStripScalesTheKeptTilesOnceADatabaseIsLoaded) {
    window->show();  // a hidden strip gets its resizes only when shown
    strip->show();
    Show(0, 2);
    ASSERT_EQ(strip->StartingWidth, 820);
    // While no database is loaded, a resize must leave the tiles at their old scale.
    App::AppLoaded = false;
    strip->resize(1230, 45);
    EXPECT_EQ(Tiles(strip->MaternalSegments), (QStringList{"bar 0+750x20", "Lee-Doe 31+29x20"}));

    App::AppLoaded = true;
    // Going back to 820 first makes the next resize a real change of size; Qt sends no resize
    // event for a size that the widget already has.
    strip->resize(820, 45);
    StatementCounter counter(*App::db);
    strip->resize(1230, 45);
    EXPECT_EQ(counter.Count(), 0) << "a resize lays out the kept tiles";
    // 1230 / 820 = 1.5, so a unit of position takes 4.5 pixels: 10.5 * 4.5 = 47.25 gives left 47,
    // and 9.75 * 4.5 = 43.875 gives width 43. The height grows by the same ratio, from 20 to 30.
    EXPECT_EQ(strip->ratio(), 1.5);
    EXPECT_EQ(Tiles(strip->MaternalSegments), (QStringList{"bar 0+1125x30", "Lee-Doe 47+43x30"}));
}

}  // namespace
