/*
 * Looks up the painting colour of a group or segment once and answers later requests from the kept
 * value.
 */
#include "segments/GroupColorCache.h"

#include "common/GroupNames.h"
#include "records/MapSegment.h"

QColor GroupColorCache::Of(const QString& group, qint64 paletteIndex) {
    // For a named group indexes 3 and 7 share one entry; the empty name has one for each.
    const QPair<QString, qint64> key(group, group.isEmpty() ? paletteIndex : 0);
    auto color = m_colors.constFind(key);
    if (color == m_colors.constEnd())
        color = m_colors.insert(key, Globals::GroupColorForPainting(group, paletteIndex));
    return *color;
}

QColor GroupColorCache::Of(const MapSegment& segment) {
    return Of(segment.Grp, segment.Generation);
}
