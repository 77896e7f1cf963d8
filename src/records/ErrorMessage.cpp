/*
 * Tallies import outcome words in a caller's list by a linear search that ignores letter case, and
 * renders one tally as text.
 */
#include "records/ErrorMessage.h"

#include <QLocale>

void ErrorMessage::AddError(QVector<ErrorMessage>& counters, const QString& desc) {
    for (ErrorMessage& counter : counters) {
        if (counter.Desc.compare(desc, Qt::CaseInsensitive) == 0) {
            ++counter.Qty;
            return;
        }
    }
    // The first spelling met is the one kept: "Added" followed by "added" leaves one counter,
    // shown as "Added: 2".
    counters.append(ErrorMessage(desc));
}

QString ErrorMessage::FormatErr() const {
    return Desc + ": " + QLocale().toString(Qty);
}
