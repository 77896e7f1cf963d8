#pragma once

#include <QString>

// One import outcome word with the number of times the running import met it.
struct ErrorMessage {
    QString Message;
    qint64 Count = 0;
};
