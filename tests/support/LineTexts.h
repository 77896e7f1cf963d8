#pragma once

#include <QStringList>

#include "import/Utf8Lines.h"

// The texts of import lines, in their order, to compare in tests.
inline QStringList Texts(const Utf8Lines& lines) {
    QStringList texts;
    for (const QString& line : lines) texts.append(line);
    return texts;
}
