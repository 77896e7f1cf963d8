#include "ancestors/ui/ImportAhnentafel.h"

#include "ui/Fonts.h"

ImportAhnentafel::ImportAhnentafel(QWidget* parent) : QDialog(parent) {
    setObjectName("ImportAhnentafel");
    setFont(Fonts::Georgia());
    resize(700, 500);
}
