#include "ancestors/ui/PedigreeChart.h"

#include "ui/Fonts.h"

PedigreeChart::PedigreeChart(QWidget* parent) : QDialog(parent) {
    setObjectName("PedigreeChart");
    setWindowTitle("Pedigree Chart");
    setFont(Fonts::Georgia());
    resize(1020, 513);
}
