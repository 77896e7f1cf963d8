#pragma once

#include <QString>
#include <QVector>

// One import outcome word with the number of times the running import met it.
struct ErrorMessage {
    explicit ErrorMessage(const QString& desc) : Desc(desc), Qty(1) {}

    // Counts the word in the counters: the first counter of the same word
    // (letter case ignored) goes up by one, else a new counter is appended.
    static void AddError(QVector<ErrorMessage>& counters, const QString& desc);
    // The word, ": " and the count with the digit grouping of the user's number format.
    QString FormatErr() const;

    QString Desc;
    qint64 Qty;
};
