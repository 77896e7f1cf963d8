#include <gtest/gtest.h>

#include <QFontMetrics>

#include "ui/Pictures.h"

TEST(PicturesTest, TheBannersTextsFitBesideTheTilesAtEveryShape) {
    // Banner sizes of the main window at its design size, maximised on a
    // 1600 x 1000 screen, and at 1300 x 850, where it grows more in height.
    for (const QSize banner : {QSize(362, 77), QSize(467, 107), QSize(379, 91), QSize(300, 120)}) {
        SCOPED_TRACE(banner.width());
        const qreal width = banner.width() - (8 + banner.height() * 1.1) - 18;
        const QFont title = Pictures::BannerTitleFont(banner.height(), width);
        const QFont subtitle = Pictures::BannerSubtitleFont(banner.height(), width - 2);
        EXPECT_LE(QFontMetrics(title).horizontalAdvance(Pictures::kBannerTitle), width);
        EXPECT_LE(QFontMetrics(subtitle).horizontalAdvance(Pictures::kBannerSubtitle), width - 2);
        EXPECT_LE(title.pixelSize(), int(banner.height() * 0.46));
        EXPECT_GE(subtitle.pixelSize(), 1);
    }
    const QFont roomy = Pictures::BannerSubtitleFont(77, 1000);
    EXPECT_EQ(roomy.pixelSize(), int(77 * 0.17)) << "the height's size where the text fits";
}
