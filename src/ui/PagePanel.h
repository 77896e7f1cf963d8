#pragma once

#include <QVector>
#include <QWidget>

#include "ui/PageContainer.h"
#include "ui/ProportionalResizer.h"

// The main window's page panel: its pages lie in one place and one is shown at
// a time. Selecting another page raises Change; selecting the page shown, or a
// page that does not exist, raises nothing.
class PagePanel : public QWidget {
    Q_OBJECT

public:
    explicit PagePanel(QWidget* parent = nullptr);

    // Places the next page at its design position inside the panel.
    void AddPage(PageContainer* page, const QRect& design, Qt::Edges anchors);
    int PanelCount() const { return m_pages.size(); }
    PageContainer* Page(int index) const { return m_pages.value(index); }
    int SelectedPanelIndex() const { return m_selected; }
    void SetSelectedPanelIndex(int index);

signals:
    void Change();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QVector<PageContainer*> m_pages;
    QVector<Qt::Edges> m_anchors;
    int m_selected = 0;
    ProportionalResizer m_resizer;
};
