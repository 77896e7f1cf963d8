#pragma once

#include <QDialog>

class CustomTextField;
class QLabel;

// The window that adds a relative by hand or updates one, with its ICW list.
class NewRelativeAdd : public QDialog {
    Q_OBJECT

  public:
    explicit NewRelativeAdd(QWidget* parent = nullptr);

    // The Id of the relative to update as decimal text; "-1" for a new relative.
    QLabel* const RelativeId;
    CustomTextField* const RelativeName;
};
