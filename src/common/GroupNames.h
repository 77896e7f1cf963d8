#pragma once

#include <QColor>
#include <QString>

namespace Globals {
// Writes the group's GroupNames row: edits it when one exists, else inserts it.
void UpdateGroup(const QString& groupName, const QColor& color, const QString& surnameList,
                 const QString& paternalMRCA, const QString& maternalMRCA);
}  // namespace Globals
