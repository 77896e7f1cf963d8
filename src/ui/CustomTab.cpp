/*
 * Sets up a rectangle with the application's border colours and light grey fill.
 */
#include "ui/CustomTab.h"

#include "app/App.h"

CustomTab::CustomTab(QWidget* parent) : RectangleShape(parent) {
    SetBorderWidth(2);
    SetTopLeftColor(App::ColorTopLeft);
    SetBottomRightColor(App::ColorBottomRight);
    SetFillColor(App::ColorLightGrey);
    resize(120, 25);
}
