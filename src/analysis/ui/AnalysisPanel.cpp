#include "analysis/ui/AnalysisPanel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QStackedWidget>

#include "ui/CustomButton.h"
#include "ui/Main.h"
#include "ui/PagePanel.h"

AnalysisPanel::AnalysisPanel(const QString& name, QWidget* parent)
    : QWidget(parent), btnBack(new CustomButton(this)), lblNotice(new QLabel(this)) {
    setObjectName(name);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    QPalette fill = palette();
    fill.setColor(QPalette::Window, QColor(0xA5, 0xD6, 0xC6));
    setPalette(fill);
    btnBack->setObjectName("btnBack");
    btnBack->SetCaption("Back to Relative List");
    btnBack->setToolTip("Click here or press Escape to return to the relative list");
    btnBack->setGeometry(15, 14, 169, 22);
    lblNotice->setGeometry(200, 14, 700, 22);
    connect(btnBack, &CustomButton::MouseUp, this, &AnalysisPanel::btnBack_MouseUp);
}

void AnalysisPanel::btnBack_MouseUp(int, int) {
    if (auto* pages = qobject_cast<QStackedWidget*>(parentWidget())) pages->setCurrentIndex(0);
}

void AnalysisPanel::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape) {
        QWidget::keyPressEvent(event);
        return;
    }
    btnBack_MouseUp(0, 0);
}

void AnalysisPanel::ShowFor(const QVector<qint64>& relativeIds) {
    RelativeIds = relativeIds;
    lblNotice->setText(QString("%1 relatives handed over.  This analysis is not available yet.")
                           .arg(relativeIds.size()));
    Main& main = Main::Instance();
    LastPage = main.myPagePanel()->SelectedPanelIndex();
    if (auto* pages = qobject_cast<QStackedWidget*>(parentWidget())) pages->setCurrentWidget(this);
    main.ShowRelativeList();
    setFocus();
}
