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
    // A text the program sets leaves the field unmodified; typing modifies it.
    QObject::connect(field, &QLineEdit::textChanged, field, [field] {
        if (!field->isModified()) field->setCursorPosition(0);
    });
}
