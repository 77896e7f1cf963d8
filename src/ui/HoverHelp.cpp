/*
 * Puts a control's help text in the status line and takes it out again.
 */
#include "ui/HoverHelp.h"

#include <QWidget>

#include "app/App.h"
#include "app/MainLink.h"

namespace HoverHelp {

void Enter(const QString& help) {
    if (!help.isEmpty()) MainLink::Current().SetStatus(help);
}

void Leave(const QString& help) {
    // With an empty help Enter wrote nothing, so the line is left alone.
    if (!help.isEmpty()) MainLink::Current().SetStatus(App::CreditLine());
}

void SetBold(QWidget* control, bool bold) {
    QFont font = control->font();
    if (font.bold() == bold) return;
    font.setBold(bold);
    control->setFont(font);
}

}  // namespace HoverHelp
