#pragma once

#include <QString>

// A Relatives column and the label under which the relative merge page shows it.
struct FieldData {
    FieldData(const QString& fieldName, const QString& displayName)
        : FieldName(fieldName), DisplayName(displayName) {}

    QString FieldName;
    QString DisplayName;
};
