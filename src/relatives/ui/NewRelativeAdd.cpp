#include "relatives/ui/NewRelativeAdd.h"

#include <QLabel>

#include "ui/CustomTextField.h"
#include "ui/Fonts.h"

NewRelativeAdd::NewRelativeAdd(QWidget* parent)
    : QDialog(parent), RelativeId(new QLabel("-1", this)), RelativeName(new CustomTextField(this)) {
    setObjectName("NewRelativeAdd");
    setWindowTitle("Add/Update Relative ICWs");
    setFont(Fonts::Georgia());
    resize(600, 400);
    RelativeId->setObjectName("RelativeId");
    RelativeId->setGeometry(10, 10, 80, 20);
    RelativeName->setObjectName("RelativeName");
    RelativeName->setGeometry(100, 10, 300, 20);
    RelativeName->setPlaceholderText("Relative Name");
}
