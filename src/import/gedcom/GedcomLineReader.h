#pragma once

#include <QList>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>
#include <QVector>
#include <functional>
#include <optional>

#include "import/gedcom/Family.h"
#include "import/gedcom/GedcomIds.h"
#include "import/gedcom/GedcomText.h"
#include "import/gedcom/Individual.h"

// The number and parents of a person handed on by the reader, known once the
// whole file has been read.
struct PersonLinks {
    qint64 key = -1;  // what the hand-on gave for the person
    qint64 GedcomId = -1;
    qint64 FatherId = -1;
    qint64 MotherId = -1;
};

// The first pass of a GEDCOM load: reads the lines as they come and builds
// the person and family records. Only names, sex, birth, death, residences,
// marriages and the family links are taken. A record, and each structure in
// it, ends at the next line of its own level or above; a line that is not
// taken is skipped with all the lines below it.
class GedcomLineReader {
  public:
    // Takes a finished person and gives the key it is known by, -1 when it
    // was not kept. The person's GedcomId is the number its id holds, or -1.
    using TakePerson = std::function<qint64(Individual& person)>;

    // Without a hand-on the persons are kept in Persons(), keyed by their place.
    explicit GedcomLineReader(TakePerson take = {});

    // The line's kind by its tag: 0 any other line, 1 family header, 2 person
    // header, 3 HUSB, 4 WIFE, 5 MARR, 6 CHIL, 7 NAME, 8 SEX, 9 BIRT, 10 DEAT,
    // 11 RESI, 12 DATE, 13 PLAC, 14 GIVN, 15 SURN, 16 FAMC, 17 PEDI. Letter
    // case and surrounding blanks are ignored; a tag with more letters
    // ("BIRTH") is of the same kind.
    static qint64 GetType(QStringView line);

    // Takes the next line of the file.
    void ReadLine(QStringView line);
    // Reads every line, empties the list and finishes.
    void ReadLines(QStringList& lines);
    // Ends the last record, numbers the ids and gives every person handed on
    // whose number or parents differ from what was handed on. A person's
    // parents are those of its birth family: the first family it is linked to
    // (FAMC lines first, then the families naming it a child) whose pedigree
    // is birth or not given. Call once, after the last line.
    QVector<PersonLinks> Finish();

    // The persons kept without a hand-on, in file order.
    QList<Individual>& Persons() { return m_persons; }
    // The families in file order; their numbers are set by Finish.
    QList<Family>& Families() { return m_families; }
    // The persons kept by the hand-on.
    int PersonsKept() const { return m_personsKept; }
    // The ids of records left out because an earlier record had the same id.
    const QStringList& RepeatedIds() const { return m_repeatedIds; }
    // Whether any line opened a person record, read or not.
    bool hasPersonRecord() const { return m_hasPersonRecord; }
    // The first line that opened a person record that could not be read.
    const QString& FirstUnreadPerson() const { return m_firstUnreadPerson; }

  private:
    enum class Record { None, Person, Family, Other };
    struct OpenLine {
        int depth;
        qint64 type;
    };
    struct FamilyLinks {
        int place;
        int husband = -1;  // places in the person ids
        int wife = -1;
        QVector<int> children;
    };
    struct ChildLink {
        int person;
        int family;  // place in the family ids
        bool isBirth = true;
    };

    void StartRecord(const GedcomText::Line& line, qint64 type);
    void EndRecord();
    void NoteUnreadPerson(QStringView text, const GedcomText::Line& line);
    void ReadPersonLine(QStringView text, const GedcomText::Line& line, qint64 type, qint64 parent);
    void ReadFamilyLine(const GedcomText::Line& line, qint64 type, qint64 parent);
    Fact* PersonEventFact();
    int PersonPlace(QStringView pointer);
    QVector<int> BirthFamilies() const;

    TakePerson m_take;
    Record m_record = Record::None;
    int m_base = 0;  // the level of the record's first line
    QVarLengthArray<OpenLine, 8> m_open;
    Globals::eEventType m_event = Globals::eEventType::NoFact;
    std::optional<Individual> m_person;
    int m_personPlace = -1;
    int m_openChildLink = -1;  // the FAMC link whose PEDI line may follow

    GedcomIds m_personIds;
    GedcomIds m_familyIds;
    QVector<bool> m_personRead;
    QVector<bool> m_familyRead;
    QVector<qint64> m_personKeys;
    QVector<ChildLink> m_childLinks;
    QVector<FamilyLinks> m_familyLinks;

    QList<Individual> m_persons;
    QList<Family> m_families;
    int m_personsKept = 0;
    QStringList m_repeatedIds;
    bool m_hasPersonRecord = false;
    QString m_firstUnreadPerson;
};
