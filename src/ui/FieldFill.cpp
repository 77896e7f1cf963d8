#include "ui/FieldFill.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

void FillAsField(QWidget* field) {
    QPalette fill = field->palette();
    fill.setColor(QPalette::Base, QColor(0xEC, 0xEC, 0xEC));
    field->setPalette(fill);
}
