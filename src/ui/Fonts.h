#pragma once

#include <QFont>

// The two type faces of the designs. Georgia falls back to the system's serif
// face; Calibri falls back to Carlito, which has the same metrics.
namespace Fonts {
// A point size of 0 keeps the application's default size.
QFont Georgia(qreal pointSize = 0);
QFont Calibri(qreal pointSize = 0);
}  // namespace Fonts

class QWidget;

namespace Fonts {
// Sets only the weight of a control's font; size and face keep following its
// parent, so a caption inside a composite control scales with that control.
void SetOwnBold(QWidget* control, bool bold);
}  // namespace Fonts
