#pragma once

#include <QList>
#include <QStringList>
#include <QStringView>

#include "import/gedcom/Family.h"
#include "import/gedcom/Individual.h"

// The first pass of a GEDCOM load: classifies each line as it comes and builds
// the person and family records. Only names, sex, birth, death, residences,
// marriages and the family pointers are taken; every other line is skipped
// and ends the event it follows.
class GedcomLineReader {
  public:
    // The line's kind: 0 any other line, 1 family header, 2 person header,
    // 3 HUSB, 4 WIFE, 5 MARR, 6 CHIL, 7 NAME, 8 SEX, 9 BIRT, 10 DEAT, 11 RESI,
    // 12 DATE, 13 PLAC, 14 GIVN, 15 SURN. Letter case and surrounding blanks
    // are ignored.
    static qint64 GetType(QStringView line);

    // Takes the next line of the file.
    void ReadLine(QStringView line);
    // Reads every line and empties the list.
    void ReadLines(QStringList& lines);

    // The records read so far, in file order.
    QList<Individual>& Persons() { return m_persons; }
    QList<Family>& Families() { return m_families; }

  private:
    enum class Mode { None, Person, Family };

    void ReadPersonLine(qint64 type, QStringView line);
    void ReadFamilyLine(qint64 type, QStringView line);
    // The fact that DATE and PLAC lines fill, or nullptr under no event.
    Fact* PersonEventFact();

    Mode m_mode = Mode::None;
    Globals::eEventType m_event = Globals::eEventType::NoFact;
    QList<Individual> m_persons;
    QList<Family> m_families;
};
