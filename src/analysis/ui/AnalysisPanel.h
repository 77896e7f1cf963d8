#pragma once

#include <QVector>
#include <QWidget>

class CustomButton;
class QLabel;

// A panel of the relative list page's sub-pages that analyses the relatives
// handed to it. The analyses themselves are still to come: the panel keeps the
// relatives, shows its sub-page and brings the relative list page forward,
// and its button or Escape leads back to the list.
class AnalysisPanel : public QWidget {
    Q_OBJECT

  public:
    explicit AnalysisPanel(const QString& name, QWidget* parent = nullptr);

    // The main window's page shown before the panel; -1 before its first showing.
    qint64 LastPage = -1;
    // The relatives handed over, in the order of the list.
    QVector<qint64> RelativeIds;

    CustomButton* const btnBack;
    QLabel* const lblNotice;

    // Shows the relative list again.
    void btnBack_MouseUp(int x, int y);

  protected:
    void ShowFor(const QVector<qint64>& relativeIds);
    void keyPressEvent(QKeyEvent* event) override;
};
