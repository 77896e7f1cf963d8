#include "analysis/ui/AnalysisPanel.h"

#include <QStackedWidget>

#include "ui/Main.h"
#include "ui/PagePanel.h"

AnalysisPanel::AnalysisPanel(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    setAutoFillBackground(true);
    QPalette fill = palette();
    fill.setColor(QPalette::Window, QColor(0xA5, 0xD6, 0xC6));
    setPalette(fill);
}

void AnalysisPanel::ShowFor(const QVector<qint64>& relativeIds) {
    RelativeIds = relativeIds;
    Main& main = Main::Instance();
    LastPage = main.myPagePanel()->SelectedPanelIndex();
    if (auto* pages = qobject_cast<QStackedWidget*>(parentWidget())) pages->setCurrentWidget(this);
    main.ShowRelativeList();
}
