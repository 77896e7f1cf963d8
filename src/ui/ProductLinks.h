#pragma once

#include <QString>

// The product's web pages that the Help page opens in the browser.
namespace ProductLinks {
inline const QString WebSite = QStringLiteral("https://www.tesselkin.org/");
inline const QString UserGuide = QStringLiteral("https://www.tesselkin.org/user-guide");
inline const QString Videos = QStringLiteral("https://www.tesselkin.org/videos");
inline const QString UsersGroup = QStringLiteral("https://www.facebook.com/groups/tesselkin");
inline const QString Download = QStringLiteral("https://www.tesselkin.org/download");
inline const QString Donation = QStringLiteral("https://www.tesselkin.org/donate");
}  // namespace ProductLinks
