#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>

#include <QPainter>

#include "app/App.h"
#include "app/Dialogs.h"
#include "common/Colors.h"
#include "ui/ContextMenus.h"
#include "ui/CustomButton.h"
#include "ui/ListBox.h"
#include "ui/RectangleShape.h"

// The framed panels and buttons of the options page's sub-pages.
namespace OptionsControls {

inline const QColor kBevelTopLeft{64, 128, 128};
inline const QColor kBevelBottomRight{170, 213, 213};
inline const QColor kButtonBottomRight{44, 88, 88};

inline RectangleShape* MakeBox(const QString& name, const QColor& fill,
                               const QColor& bottomRight = kBevelBottomRight) {
    auto* box = new RectangleShape;
    box->setObjectName(name);
    box->SetFillColor(fill);
    box->SetTopLeftColor(kBevelTopLeft);
    box->SetBottomRightColor(bottomRight);
    box->SetBorderWidth(5);
    return box;
}

inline CustomButton* MakeButton(const QString& name, const QString& caption,
                                const QString& tooltip) {
    auto* button = new CustomButton;
    button->setObjectName(name);
    button->SetCaption(caption);
    button->setToolTip(tooltip);
    button->SetTopLeft(kBevelTopLeft);
    button->SetBottomRight(kButtonBottomRight);
    return button;
}

template <class Control>
Control* Place(Control* control, QWidget* parent, const QRect& place) {
    control->setParent(parent);
    control->setGeometry(place);
    return control;
}

// The list's context menu: built from the items its page gives for the
// point, and the chosen item handed back to the page.
template <class Page, class Build, class Act>
void ConnectMenu(Page* page, ListBox* list, Build build, Act act) {
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(list, &QWidget::customContextMenuRequested, page,
                     [page, list, build, act](QPoint at) {
                         const QString chosen = ContextMenus::Choose(
                             list, build(at), list->viewport()->mapToGlobal(at));
                         if (!chosen.isEmpty()) (page->*act)(chosen);
                     });
}

// A list whose first column is a swatch in the colour text that a hidden
// column of its row holds, on rows of light grey and white.
inline void PaintSwatches(ListBox& list, int colorColumn) {
    list.PaintRowBackground = [](QPainter& painter, const QRect& area, int row, int, bool) {
        painter.fillRect(area, row % 2 == 0 ? App::ColorLightGrey : App::ColorWhite);
    };
    list.CellBackgroundPaint = [&list, colorColumn](QPainter& painter, const QRect& area, int row,
                                                    int column) {
        if (column != 0) return false;
        painter.fillRect(area, Globals::TextToColor(list.Cell(row, colorColumn)));
        return true;
    };
}

// The wait cursor for a command's run; the pointing hand again at its end.
struct BusyCursor {
    BusyCursor() { Globals::SetWaitCursor(); }
    ~BusyCursor() { Globals::SetPointerCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace OptionsControls
