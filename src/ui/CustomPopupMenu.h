#pragma once

#include <QComboBox>

// The popup menu of the windows. A popup whose change reloads data can be set
// to take the mouse wheel without changing its row.
class CustomPopupMenu : public QComboBox {
    Q_OBJECT

  public:
    explicit CustomPopupMenu(QWidget* parent = nullptr);

    void SetConsumesWheel(bool consumes) { m_consumesWheel = consumes; }

  protected:
    void wheelEvent(QWheelEvent* event) override;

  private:
    bool m_consumesWheel = false;
};
