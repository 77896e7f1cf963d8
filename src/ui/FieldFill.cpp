#include "ui/FieldFill.h"

#include <QColor>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

void FillAsField(QWidget* field) {
    QPalette fill = field->palette();
    fill.setColor(QPalette::Base, QColor(0xEC, 0xEC, 0xEC));
    field->setPalette(fill);
}

void ShowFilledTextFromItsBeginning(QLineEdit* field) {
    QObject::connect(field, &QLineEdit::textChanged, field, [field] {
        if (!field->hasFocus()) field->setCursorPosition(0);
    });
}
