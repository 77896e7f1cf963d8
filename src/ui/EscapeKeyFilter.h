#pragma once

#include <QObject>

// Watches the whole application for presses of the Escape key. A press made
// while a dialog or a popup is open belongs to it and is not counted; held
// keys count once.
class EscapeKeyFilter : public QObject {
    Q_OBJECT

public:
    explicit EscapeKeyFilter(QObject* parent = nullptr);

    // True once for the presses since the last call.
    bool TakePress();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_pressed = false;
};
