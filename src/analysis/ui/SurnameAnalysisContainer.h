#pragma once

#include <QKeyEvent>
#include <QLabel>
#include <QStackedWidget>

#include "analysis/ui/AnalysisPanel.h"
#include "ui/CustomButton.h"

// The surnames of the trees of a set of relatives. Still to come: the panel
// keeps the relatives, and its button or Escape leads back to the list.
class SurnameAnalysisContainer : public AnalysisPanel {
    Q_OBJECT

  public:
    explicit SurnameAnalysisContainer(QWidget* parent = nullptr)
        : AnalysisPanel("SurnameAnalysis", parent),
          btnBack(new CustomButton(this)),
          lblNotice(new QLabel(this)) {
        btnBack->setObjectName("btnBack");
        btnBack->SetCaption("Back to Relative List");
        btnBack->setToolTip("Click here or press Escape to return to the relative list");
        btnBack->setGeometry(15, 14, 169, 22);
        lblNotice->setGeometry(200, 14, 700, 22);
        connect(btnBack, &CustomButton::MouseUp, this, &SurnameAnalysisContainer::btnBack_MouseUp);
    }

    void LoadSurnames(const QVector<qint64>& relativeIds) {
        lblNotice->setText(QString("%1 relatives handed over.  This analysis is not available yet.")
                               .arg(relativeIds.size()));
        ShowFor(relativeIds);
    }

    // Shows the relative list again.
    void btnBack_MouseUp(int, int) {
        if (auto* pages = qobject_cast<QStackedWidget*>(parentWidget())) pages->setCurrentIndex(0);
    }

    CustomButton* const btnBack;
    QLabel* const lblNotice;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() != Qt::Key_Escape) {
            QWidget::keyPressEvent(event);
            return;
        }
        btnBack_MouseUp(0, 0);
    }
};
