#pragma once

#include <QColor>
#include <QHash>
#include <QPair>
#include <QString>

class MapSegment;

// The group colours of one map load, read without writing: each group is
// looked up once, and a group without a stored colour shows the palette colour
// of the first index asked for it, so that its tiles and swatch agree. No
// group, the empty name, shows the colour of each index.
class GroupColorCache {
  public:
    QColor Of(const QString& group, qint64 paletteIndex);
    // The segment's colour, as MapSegment::SegmentColor gives it.
    QColor Of(const MapSegment& segment);
    void Clear() { m_colors.clear(); }

  private:
    QHash<QPair<QString, qint64>, QColor> m_colors;
};
