/*
 * Keeps the relatives to analyse and switches between the panel and the page it was started from.
 * ShowFor must run before ReturnToLastPage for there to be a page to go back to.
 */
#include "analysis/ui/AnalysisPanel.h"

#include <QStackedWidget>

#include "relatives/ui/RelativeListContainer.h"
#include "ui/Main.h"
#include "ui/PagePanel.h"

AnalysisPanel::AnalysisPanel(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    QPalette fill = palette();
    fill.setColor(QPalette::Window, QColor(0xA5, 0xD6, 0xC6));
    setPalette(fill);
}

void AnalysisPanel::ShowFor(const QVector<qint64>& relativeIds) {
    RelativeIds = relativeIds;
    Main& main = Main::Instance();
    // Read before ShowRelativeList, which brings another page forward and would hide where the
    // user came from.
    LastPage = main.myPagePanel()->SelectedPanelIndex();
    if (auto* pages = qobject_cast<QStackedWidget*>(parentWidget())) pages->setCurrentWidget(this);
    main.ShowRelativeList();
    setFocus();
}

void AnalysisPanel::ReturnToLastPage() {
    Main& main = Main::Instance();
    RelativeListContainer* list = main.DetailedList();
    list->rlistPanel->setCurrentIndex(0);
    list->LastListPage = 0;
    if (LastPage >= 0) main.myPagePanel()->SetSelectedPanelIndex(int(LastPage));
}
