#pragma once

#include <QWidget>

// One painted chromosome strip of the segment map; the main window shows one
// above its tab bar for the chromosome browser.
class SegmentMapContainer : public QWidget {
    Q_OBJECT

public:
    explicit SegmentMapContainer(QWidget* parent = nullptr);

    // Redraws the strip for its chromosome.
    void AddMapSegments();

    float ratio = 1.0f;
    qint64 Chr = -1;
    int StartingWidth = 0;
};
