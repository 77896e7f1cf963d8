#pragma once

#include <QColor>
#include <QHash>
#include <QPair>
#include <QString>

class MapSegment;

// The group colours of one map load: each group and palette index is read
// once, when first asked for, so that painting reads nothing.
class GroupColorCache {
  public:
    QColor Of(const QString& group, qint64 paletteIndex);
    // The segment's colour, as MapSegment::SegmentColor gives it.
    QColor Of(const MapSegment& segment);
    void Clear() { m_colors.clear(); }

  private:
    QHash<QPair<QString, qint64>, QColor> m_colors;
};
