#pragma once

#include <QComboBox>

// The popup menu of the windows; it adds nothing to the toolkit's own.
class CustomPopupMenu : public QComboBox {
    Q_OBJECT

public:
    explicit CustomPopupMenu(QWidget* parent = nullptr);
};
