#pragma once

#include <QStringList>
#include <QWidget>

class Pedigree;

// One person's box of the pedigree chart. It shows the person of its number as
// the tree's list on screen shows it; a click shows the person's details in
// the chart's panel, and its menu roots the chart at it or back at person 1.
class PedigreeContainer : public QWidget {
    Q_OBJECT

  public:
    PedigreeContainer(Pedigree& chart, QWidget* parent);

    qint64 Sequence = 0;
    QString GivenName;
    bool isRelative = true;
    QString Surname;
    QString Born;
    QString Died;
    QString BirthPlace;
    QString DeathPlace;
    // The listed row's tag: the Id of the stored row; -1 for an empty box.
    qint64 Id = -1;

    // The shown name; empty for an empty box.
    const QString& pname() const { return m_pname; }
    // Stores the number and the tree kind, then fills the box from the first
    // row of that number in the tree's list (relativeTree: the relative tree
    // tab's list, else the Ancestors list); no such row empties it.
    void SetName(qint64 seq, bool relativeTree);

    // Offered only while the box shows a name.
    QStringList Event_ConstructContextualMenu() const;
    // Re-roots the chart; true when the item was handled.
    bool Event_ContextualMenuAction(const QString& item);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void Clear();
    void FillFromRelativeRow(int row);
    void FillFromAncestorRow(int row);

    Pedigree& m_chart;
    QString m_pname;
};
