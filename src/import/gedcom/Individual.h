#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include "import/gedcom/Fact.h"

// One GEDCOM person record (INDI) of a file load, filled from its lines.
class Individual {
  public:
    // Takes the current profile's Id, -1 while there is none.
    Individual();

    // Given_Name and Surname from a NAME line: "John /Smith/ Jr" gives John and
    // Smith, "Édouard" the given name alone; the surname is the last part between
    // slashes; a part the line does not give is empty.
    void SetNameFields(QStringView line);
    // Sex from a SEX line, as written.
    void SetSexField(QStringView line);
    // Files the fact by its kind; a residence equal to one already held is dropped.
    void AddFact(const Fact& fact);

    qint64 Id = -1;
    qint64 MotherId = -1;
    qint64 FatherId = -1;
    qint64 ProfileId = -1;
    qint64 Generation = -1;
    QString Surname;
    QString Given_Name;
    QString Sex;
    qint64 FamilyId = -1;
    bool isMaternal = false;
    bool isPaternal = false;
    bool isXM = false;
    bool isXP = false;
    QString Event_Summary;
    qint64 SpouseId = -1;
    Fact Birth;
    Fact Death;
    QList<Fact> Marriage;
    QList<Fact> Residences;
    qint64 GedcomId = -1;
};
