#pragma once

#include <QList>
#include <QStringView>

#include "import/gedcom/Fact.h"

// One GEDCOM family record (FAM) of a file load: the couple by their person
// numbers, the marriage and the children.
class Family {
  public:
    // The number from a header line such as "0 @F3@ FAM".
    void SetFamilyId(QStringView line);
    // FatherId from a HUSB line; a line without an id leaves it as it is.
    void SetHusband(QStringView line);
    // MotherId from a WIFE line; a line without an id leaves it as it is.
    void SetWife(QStringView line);
    // Appends the child's number from a CHIL line; 0 for a line without an id.
    void SetChild(QStringView line);

    qint64 FamilyId = -1;
    qint64 FatherId = -1;
    qint64 MotherId = -1;
    Fact Marriage{Globals::eEventType::Marriage};
    QList<qint64> ChildIds;
};
