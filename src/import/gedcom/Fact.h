#pragma once

#include <QString>

#include "import/gedcom/EventType.h"

// One event of a GEDCOM person or family: its kind, date as written and place.
class Fact {
  public:
    explicit Fact(Globals::eEventType kind = Globals::eEventType::NoFact) : Fact_Type(kind) {}

    // One line describing the fact, such as "-Birth: 1 JAN 1900 in Boston".
    QString ToString() const;

    Globals::eEventType Fact_Type;
    QString Place;
    qint64 SpouseId = -1;  // GEDCOM number of a marriage's spouse; -1 for none
    QString Fact_Date_Text;
};
