#pragma once

#include <QHash>
#include <QPair>
#include <QString>
#include <QVector>

#include "ancestors/ProfileTreeRow.h"

// A person that a GEDCOM import left in the staging table Ancestors.
struct StagedPerson : PersonFacts {
    qint64 Id = -1;
    qint64 ProfileId = -1;
    qint64 GedcomId = -1;
    qint64 FatherId = -1;  // a GedcomId of the same profile; negative for none
    qint64 MotherId = -1;
    qint64 Generation = 0;  // 0 the profile person, negative for no ancestor
    QString Surname;
    QString Given_Name;
};

// Turns the staged persons of every profile into the profiles' ahnentafel
// trees and empties the staging table.
namespace StagedTreeConversion {

// Staged generations above this one are dropped.
constexpr qint64 kTopGeneration = 15;

// Builds tree rows from staged persons, tidying each place once: a file
// names the same places again and again.
class RowBuilder {
  public:
    // The tree row of a staged person numbered seq, not yet stored: the name
    // "Surname, Given_Name", short dates, tidied places, the generation of the number.
    ProfileTreeRow Build(const StagedPerson& person, qint64 seq);

  private:
    const QString& Tidy(const QString& place);
    QHash<QString, QString> m_tidied;
};

ProfileTreeRow SetRowValues(const StagedPerson& person, qint64 seq);
// Every staged person of generation 15 or below, by profile, generation and
// Id. A database error passes to the caller.
QVector<StagedPerson> ReadStaged();
// The same with the rows of profileId given: the rows that profile has just
// stored, by Id, as they would be read.
QVector<StagedPerson> ReadStaged(qint64 profileId, QVector<StagedPerson> stored);

using PersonKey = QPair<qint64, qint64>;  // ProfileId, GedcomId
// Where each profile's GEDCOM number stands among the staged persons; of two
// rows with one number the lower Id wins.
QHash<PersonKey, int> IndexByGedcomId(const QVector<StagedPerson>& staged);
// Numbers the staged persons from each profile person (generation 0) along
// the parent links, in the order of profile and generation, each person once,
// and replaces the trees of those profiles with them, in one transaction.
// Nothing staged: no message and no change. A database error is reported and
// leaves the trees and the staging as they were.
void UpgradeAncestors();

}  // namespace StagedTreeConversion
