#pragma once

#include <QApplication>

// The platform's application: it forwards activation changes and turns any
// error that escapes an event handler into the last-resort shut-down.
class TskApplication : public QApplication {
    Q_OBJECT

public:
    TskApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
