#pragma once

#include <QWidget>

class ListBox;
class RelativeContainer;

// The Ahnentafel tab of the relative page: the shown relative's own tree.
class AhnentafelContainer : public QWidget {
    Q_OBJECT

  public:
    AhnentafelContainer(RelativeContainer& page, QWidget* parent);

    // Lists the tree of the page's relative by ahnentafel number; nothing for no relative.
    void LoadListBox();

    // Column 1 the name as shown, column 7 the group name.
    ListBox* const RelativeListBox;
    QString ImportType;

  private:
    RelativeContainer& m_page;
};
