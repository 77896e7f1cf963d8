#pragma once

#include "ui/RectangleShape.h"

// The face of one tab of the main window's tab bar: a 120 x 25 rectangle with
// a double border; the main window changes its fill to mark the page shown.
class CustomTab : public RectangleShape {
    Q_OBJECT

public:
    explicit CustomTab(QWidget* parent = nullptr);
};
