#pragma once

#include <QVector>
#include <QWidget>

// A panel of the relative list page's sub-pages that analyses the relatives
// handed to it: it keeps them, shows its sub-page and brings the relative
// list page forward, and leads back to the page it was started from.
class AnalysisPanel : public QWidget {
    Q_OBJECT

  public:
    explicit AnalysisPanel(const QString& name, QWidget* parent = nullptr);

    // The main window's page shown before the panel; -1 before its first showing.
    qint64 LastPage = -1;
    // The relatives handed over, in the order of the list.
    QVector<qint64> RelativeIds;

  protected:
    void ShowFor(const QVector<qint64>& relativeIds);
    // The relative list page shows its list again and the main window the
    // page the analysis was started from.
    void ReturnToLastPage();
};
