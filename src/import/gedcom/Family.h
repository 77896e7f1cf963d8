#pragma once

#include <QList>

#include "import/gedcom/Fact.h"

// One GEDCOM family record (FAM) of a file load: the couple by their person
// numbers, the marriage and the children. The reader fills it.
class Family {
  public:
    qint64 FamilyId = -1;
    qint64 FatherId = -1;
    qint64 MotherId = -1;
    Fact Marriage{Globals::eEventType::Marriage};
    QList<qint64> ChildIds;
};
