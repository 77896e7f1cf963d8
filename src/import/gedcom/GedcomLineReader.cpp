#include "import/gedcom/GedcomLineReader.h"

#include "common/FieldAccess.h"
#include "common/TextHelpers.h"
#include "import/gedcom/GedcomText.h"

using Globals::eEventType;

namespace {

struct LineKind {
    QStringView prefix;
    QStringView alsoContains;  // or, for a family header, what the line ends with
    qint64 type;
};

// Tested in order; the first prefix that matches decides.
constexpr LineKind kKinds[] = {
    {u"0 @F", u"FAM", 1},  {u"0 @I", u"INDI", 2}, {u"0 @P", u"INDI", 2}, {u"1 @P", u"INDI", 2},
    {u"1 NAME", {}, 7},    {u"2 NAME", {}, 7},    {u"1 SEX", {}, 8},     {u"2 SEX", {}, 8},
    {u"1 BIRT", {}, 9},    {u"1 DEAT", {}, 10},   {u"1 RESI", {}, 11},   {u"2 BIRT", {}, 9},
    {u"2 DEAT", {}, 10},   {u"2 RESI", {}, 11},   {u"1 HUSB @I", {}, 3}, {u"1 HUSB @P", {}, 3},
    {u"1 WIFE @I", {}, 4}, {u"1 WIFE @P", {}, 4}, {u"1 MARR", {}, 5},    {u"1 CHIL @I", {}, 6},
    {u"1 CHIL @P", {}, 6}, {u"2 DATE", {}, 12},   {u"2 PLAC", {}, 13},   {u"3 DATE", {}, 12},
    {u"3 PLAC", {}, 13},   {u"2 GIVN", {}, 14},   {u"2 SURN", {}, 15},
};

QString KeptValue(const QString& held, QStringView line) {
    return Globals::UpdateValueIfEmpty(held, GedcomText::LineValue(line).toString(), false);
}

}  // namespace

qint64 GedcomLineReader::GetType(QStringView line) {
    const QStringView trimmed = line.trimmed();
    for (const LineKind& kind : kKinds) {
        if (!trimmed.startsWith(kind.prefix, Qt::CaseInsensitive)) continue;
        if (kind.alsoContains.isEmpty()) return kind.type;
        const bool matches = kind.type == 1
                                 ? trimmed.endsWith(kind.alsoContains, Qt::CaseInsensitive)
                                 : trimmed.contains(kind.alsoContains, Qt::CaseInsensitive);
        // A header that fails its second test falls through the rest to 0.
        return matches ? kind.type : 0;
    }
    return 0;
}

void GedcomLineReader::ReadLines(QStringList& lines) {
    for (const QString& line : std::as_const(lines)) ReadLine(line);
    lines.clear();
}

void GedcomLineReader::ReadLine(QStringView line) {
    const qint64 type = GetType(line);
    if (type == 0) {
        m_event = eEventType::NoFact;
        return;
    }
    if (type == 2) m_mode = Mode::Person;
    if (type == 1) m_mode = Mode::Family;
    if (m_mode == Mode::Person) ReadPersonLine(type, line);
    if (m_mode == Mode::Family) ReadFamilyLine(type, line);
}

Fact* GedcomLineReader::PersonEventFact() {
    Individual& person = m_persons.last();
    switch (m_event) {
        case eEventType::Birth:
            return &person.Birth;
        case eEventType::Death:
            return &person.Death;
        case eEventType::Residence:
            return &person.Residences.last();
        default:
            return nullptr;
    }
}

void GedcomLineReader::ReadPersonLine(qint64 type, QStringView line) {
    if (type == 2) {
        m_event = eEventType::NoFact;
        m_persons.append(Individual());
        m_persons.last().SetGedcomId(line);
        return;
    }
    Individual& person = m_persons.last();
    switch (type) {
        case 7:
            if (person.Given_Name.isEmpty() && person.Surname.isEmpty()) person.SetNameFields(line);
            break;
        case 8:
            person.SetSexField(line);
            break;
        case 9:
            m_event = eEventType::Birth;
            if (person.Birth.Fact_Type == eEventType::NoFact)
                person.Birth = Fact(eEventType::Birth);
            break;
        case 10:
            m_event = eEventType::Death;
            if (person.Death.Fact_Type == eEventType::NoFact)
                person.Death = Fact(eEventType::Death);
            break;
        case 11:
            m_event = eEventType::Residence;
            person.Residences.append(Fact(eEventType::Residence));
            break;
        case 12:
            if (Fact* fact = PersonEventFact())
                fact->Fact_Date_Text = KeptValue(fact->Fact_Date_Text, line);
            break;
        case 13:
            if (Fact* fact = PersonEventFact()) fact->Place = KeptValue(fact->Place, line);
            break;
        case 14:
            person.Given_Name =
                KeptValue(person.Given_Name, Globals::RemoveDoubleSpaces(line.toString()));
            break;
        case 15:
            person.Surname =
                KeptValue(person.Surname, Globals::RemoveDoubleSpaces(line.toString()));
            break;
        default:
            break;
    }
}

void GedcomLineReader::ReadFamilyLine(qint64 type, QStringView line) {
    if (type == 1) {
        m_event = eEventType::NoFact;
        m_families.append(Family());
        m_families.last().SetFamilyId(line);
        return;
    }
    Family& family = m_families.last();
    switch (type) {
        case 3:
            family.SetHusband(line);
            break;
        case 4:
            family.SetWife(line);
            break;
        case 6:
            family.SetChild(line);
            break;
        case 5:
            m_event = eEventType::Marriage;
            family.Marriage = Fact(eEventType::Marriage);
            break;
        case 12:
            if (m_event == eEventType::Marriage)
                family.Marriage.Fact_Date_Text = GedcomText::LineValue(line).toString();
            break;
        case 13:
            if (m_event == eEventType::Marriage)
                family.Marriage.Place = GedcomText::LineValue(line).toString();
            break;
        default:
            break;
    }
}
