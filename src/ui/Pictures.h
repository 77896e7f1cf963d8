#pragma once

#include <QFont>

class QIcon;
class QPainter;
class QRect;

// The application's pictures, drawn rather than stored.
namespace Pictures {
// The product picture at the top left of the main window (362 x 77).
void PaintBanner(QPainter& painter, const QRect& area);
inline constexpr char kBannerTitle[] = "Tesselkin";
inline constexpr char kBannerSubtitle[] = "DNA matches and shared ancestors";
// The banner's fonts: sized by its height, smaller where the text would not
// fit the width beside the tiles.
QFont BannerTitleFont(int bannerHeight, qreal width);
QFont BannerSubtitleFont(int bannerHeight, qreal width);
// The pale tree behind the Help page's texts.
void PaintTree(QPainter& painter, const QRect& area);
// The face of the Help page's donation button (76 x 22).
void PaintDonate(QPainter& painter, const QRect& area);
// The magnifying glass of the relative page's search button.
void PaintSearch(QPainter& painter, const QRect& area);
// The research-profile window's picture: a couple above the tested relatives
// whose shared segments make up the couple's profile.
void PaintResearchProfile(QPainter& painter, const QRect& area);
// The magnifying glass as a 20 x 20 button icon.
QIcon SearchIcon();
}  // namespace Pictures
