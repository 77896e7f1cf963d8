/*
 * Builds person and family records from GEDCOM lines given one at a time, then settles numbers and
 * parents after the last line. Each line gets a numeric kind, and a stack of open lines gives its
 * parent; the two together decide what it may fill in the current record. A person leaves as soon
 * as its record ends, through the hand-on or into the kept list, while families and links wait for
 * the end. Ids are held as places in two tables, so a pointer may come before the record it names.
 * Finishing must come last, because the numbers depend on all the ids met.
 */
#include "import/gedcom/GedcomLineReader.h"

#include <QSet>

#include "common/FieldAccess.h"
#include "common/TextHelpers.h"

using Globals::eEventType;

namespace {

// Pairs the opening letters of a tag with its kind. No tag in the table begins with another one,
// so their order does not matter.
struct TagKind {
    QStringView tag;
    qint64 type;
};

constexpr TagKind kKinds[] = {
    {u"HUSB", 3},  {u"WIFE", 4},  {u"MARR", 5},  {u"CHIL", 6},  {u"NAME", 7},
    {u"SEX", 8},   {u"BIRT", 9},  {u"DEAT", 10}, {u"RESI", 11}, {u"DATE", 12},
    {u"PLAC", 13}, {u"GIVN", 14}, {u"SURN", 15}, {u"FAMC", 16}, {u"PEDI", 17},
};

// The kind of the line that a record's own lines stand under.
constexpr qint64 kRecordLine = -1;

constexpr int kUnreadShown = 80;

// INDI and FAM must match whole, the other tags only by their first letters: FAMC begins with FAM
// too, and a prefix test would mix them up. A line without a level or with isIdOpen set gets 0 and
// so opens no record.
qint64 TypeOf(const GedcomText::Line& line) {
    if (line.level < 0 || line.isIdOpen) return 0;
    const bool isPerson = line.tag.compare(u"INDI", Qt::CaseInsensitive) == 0;
    const bool isFamily = line.tag.compare(u"FAM", Qt::CaseInsensitive) == 0;
    if (line.level == 0 && isPerson) return 2;
    if (line.level == 0 && isFamily) return 1;
    // Some programs write persons one level down.
    if (line.level == 1 && line.hasId && isPerson) return 2;
    // Past the record headers an id rules a line out, so 0 @N1@ NAME is not read as a person's
    // name.
    if (line.hasId) return 0;
    for (const TagKind& kind : kKinds)
        if (line.tag.startsWith(kind.tag, Qt::CaseInsensitive)) return kind.type;
    return 0;
}

// MARR is not among them, because ReadFamilyLine deals with it by itself.
bool IsEvent(qint64 type) { return type == 9 || type == 10 || type == 11; }

// The first non-empty value wins, its double quotes removed.
QString KeptValue(const QString& held, QStringView value) {
    return Globals::UpdateValueIfEmpty(held, value.toString(), false);
}

// The first non-empty place wins, as the file writes it.
QString KeptPlace(const QString& held, QStringView value) {
    return held.isEmpty() ? value.toString() : held;
}

// Whether a line that could not be read looks like the start of a person record.
bool NamesPersonRecord(QStringView text) {
    // Three words are enough for level, id and tag: in "0 @I1 INDI" the tag is the third word and
    // counts, while INDI as the fifth word of a note does not.
    int words = 0;
    for (const QStringView word : text.split(u' ', Qt::SkipEmptyParts)) {
        if (word.contains(u"INDI", Qt::CaseInsensitive)) return true;
        if (++words == 3) break;
    }
    return false;
}

}  // namespace

GedcomLineReader::GedcomLineReader(TakePerson take) : m_take(std::move(take)) {}

qint64 GedcomLineReader::GetType(QStringView line) { return TypeOf(GedcomText::Parse(line)); }

void GedcomLineReader::ReadLines(QStringList& lines) {
    for (const QString& line : std::as_const(lines)) ReadLine(line);
    lines.clear();
    // Without a hand-on the result is not needed, as Finish has then written the numbers and
    // parents into the kept persons.
    Finish();
}

void GedcomLineReader::ReadLine(QStringView text) {
    const GedcomText::Line line = GedcomText::Parse(text);
    const qint64 type = TypeOf(line);
    // Headers are tested before levels, so 1 @I2@ INDI starts a person even below an open level 0
    // line.
    if (type == 1 || type == 2) {
        StartRecord(line, type);
        return;
    }
    // Has to come before the returns below, since a line without a level may still be a broken
    // person header.
    if (line.level < 0 || line.level <= m_base || m_record == Record::None)
        NoteUnreadPerson(text, line);
    if (line.level < 0) return;  // no level: skipped, nothing ends
    if (line.level <= m_base || m_record == Record::None) {
        EndRecord();
        m_record = Record::Other;
        m_base = line.level;
        return;
    }
    if (m_record == Record::Other) return;

    // Under a level 0 person, 1 BIRT has depth 1 and parent kRecordLine, and 2 DATE has depth 2
    // and parent 9. A following 1 DEAT closes both and has parent kRecordLine again.
    const int depth = line.level - m_base;
    // A line stands under the nearest open line above its level, also when levels are skipped.
    while (!m_open.isEmpty() && m_open.last().depth >= depth) m_open.removeLast();
    const qint64 parent = m_open.isEmpty() ? kRecordLine : m_open.last().type;
    // Lines of kind 0 are pushed as well, so the lines directly below them get parent 0, which no
    // branch takes.
    m_open.append({depth, type});
    if (parent == kRecordLine) {
        // Cleared before the line is read, so that a PEDI below a FAMC without an id cannot change
        // the link of an earlier FAMC.
        m_event = eEventType::NoFact;
        m_openChildLink = -1;
    }
    if (m_record == Record::Person) ReadPersonLine(text, line, type, parent);
    if (m_record == Record::Family) ReadFamilyLine(line, type, parent);
}

void GedcomLineReader::StartRecord(const GedcomText::Line& line, qint64 type) {
    // Must run before anything is overwritten, as it still needs the old m_person and
    // m_personPlace.
    EndRecord();
    m_open.clear();
    m_base = line.level;
    m_event = eEventType::NoFact;
    // Stays Other when the id is a repeated one, so the lines of the second record are dropped and
    // the first keeps its data.
    m_record = Record::Other;
    const bool isPerson = type == 2;
    m_hasPersonRecord = m_hasPersonRecord || isPerson;
    GedcomIds& ids = isPerson ? m_personIds : m_familyIds;
    const int place = line.id.trimmed().isEmpty() ? ids.AddUnnamed() : ids.Add(line.id);
    QVector<bool>& read = isPerson ? m_personRead : m_familyRead;
    // A HUSB, CHIL or FAMC pointer may have put the id in the table already, so only these flags
    // tell whether its record was read.
    read.resize(ids.Count());
    if (read[place]) {
        m_repeatedIds.append(ids.Text(place));
        return;
    }
    read[place] = true;
    if (isPerson) {
        m_record = Record::Person;
        m_person.emplace();
        // The final number is known only in Finish, which reports every kept person whose number
        // turns out different.
        m_person->GedcomId = ids.HeldNumberAt(place).value_or(-1);
        m_personPlace = place;
    } else {
        m_record = Record::Family;
        m_families.append(Family());
        // Appended together with m_families, so one index serves both lists.
        m_familyLinks.append(FamilyLinks{place, -1, -1, {}});
    }
}

// A second call does nothing, because the person is gone after the first.
void GedcomLineReader::EndRecord() {
    if (m_record != Record::Person || !m_person) return;
    if (!m_take) m_persons.append(*m_person);
    const qint64 key = m_take ? m_take(*m_person) : m_persons.size() - 1;
    m_person.reset();
    // A person that was not kept has no key, so Finish passes over it, though its id is still
    // numbered.
    if (key < 0) return;
    ++m_personsKept;
    if (m_personKeys.size() <= m_personPlace) m_personKeys.resize(m_personIds.Count(), -1);
    m_personKeys[m_personPlace] = key;
}

void GedcomLineReader::NoteUnreadPerson(QStringView text, const GedcomText::Line& line) {
    if (line.level > 0 || !m_firstUnreadPerson.isEmpty() || !NamesPersonRecord(text)) return;
    m_hasPersonRecord = true;
    m_firstUnreadPerson = text.trimmed().left(kUnreadShown).toString();
}

// The id gets a place even when its record comes later or not at all. The result is -1 when the
// pointer names no id.
int GedcomLineReader::PersonPlace(QStringView pointer) {
    const QStringView id = GedcomText::PointerId(pointer);
    return id.trimmed().isEmpty() ? -1 : m_personIds.Add(id);
}

// The pointer leads into m_person, so it must be used before another residence is appended or the
// record ends. In 1 NOTE, 2 BIRT, 3 DATE the parent is BIRT but m_event is NoFact, so the date is
// not taken.
Fact* GedcomLineReader::PersonEventFact() {
    switch (m_event) {
        case eEventType::Birth:
            return &m_person->Birth;
        case eEventType::Death:
            return &m_person->Death;
        case eEventType::Residence:
            return &m_person->Residences.last();
        default:
            return nullptr;
    }
}

void GedcomLineReader::ReadPersonLine(QStringView text, const GedcomText::Line& line, qint64 type,
                                      qint64 parent) {
    Individual& person = *m_person;
    if (parent == kRecordLine) {
        switch (type) {
            case 7:
                if (person.Given_Name.isEmpty() && person.Surname.isEmpty())
                    person.SetNameFields(text);
                return;
            case 8:
                person.SetSexField(text);
                return;
            case 9:
                m_event = eEventType::Birth;
                // A second BIRT goes on filling the first fact: when the first had no date and the
                // second has DATE 1850, the birth gets 1850, but a date already held stays.
                if (person.Birth.Fact_Type == eEventType::NoFact)
                    person.Birth = Fact(eEventType::Birth);
                return;
            case 10:
                m_event = eEventType::Death;
                if (person.Death.Fact_Type == eEventType::NoFact)
                    person.Death = Fact(eEventType::Death);
                return;
            case 11:
                m_event = eEventType::Residence;
                person.Residences.append(Fact(eEventType::Residence));
                return;
            case 16: {
                const QStringView id = GedcomText::PointerId(line.value);
                if (id.trimmed().isEmpty()) return;
                m_openChildLink = int(m_childLinks.size());
                // The family record may not have been read yet, so only its place is kept, for
                // BirthFamilies to look up.
                m_childLinks.append(ChildLink{m_personPlace, m_familyIds.Add(id)});
                return;
            }
            default:
                break;
        }
    }
    // GIVN and SURN count directly below the record as well as below NAME, and fill only a part
    // that is still empty.
    if ((parent == kRecordLine || parent == 7) && (type == 14 || type == 15)) {
        QString& part = type == 14 ? person.Given_Name : person.Surname;
        part = KeptValue(part, Globals::RemoveDoubleSpaces(line.value.toString()));
        return;
    }
    Fact* fact = IsEvent(parent) ? PersonEventFact() : nullptr;
    if (fact && (type == 12 || type == 13)) {
        if (type == 12) fact->Fact_Date_Text = KeptValue(fact->Fact_Date_Text, line.value);
        if (type == 13) fact->Place = KeptPlace(fact->Place, line.value);
        return;
    }
    if (parent == 16 && type == 17 && m_openChildLink >= 0) {
        // PEDI without a value counts as birth; any other word, such as adopted, keeps this family
        // from being the birth family through this link.
        const bool isBirth =
            line.value.isEmpty() || line.value.compare(u"birth", Qt::CaseInsensitive) == 0;
        m_childLinks[m_openChildLink].isBirth = isBirth;
    }
}

// Later lines win here, unlike for births: another HUSB or WIFE with an id replaces the earlier
// one, and another MARR starts a new fact without the earlier date and place.
void GedcomLineReader::ReadFamilyLine(const GedcomText::Line& line, qint64 type, qint64 parent) {
    Family& family = m_families.last();
    FamilyLinks& links = m_familyLinks.last();
    if (parent == kRecordLine) {
        switch (type) {
            case 3:
                if (const int husband = PersonPlace(line.value); husband >= 0)
                    links.husband = husband;
                return;
            case 4:
                if (const int wife = PersonPlace(line.value); wife >= 0) links.wife = wife;
                return;
            case 6:
                if (const int child = PersonPlace(line.value); child >= 0)
                    links.children.append(child);
                return;
            case 5:
                m_event = eEventType::Marriage;
                family.Marriage = Fact(eEventType::Marriage);
                return;
            default:
                return;
        }
    }
    if (parent != 5 || m_event != eEventType::Marriage) return;
    if (type == 12) family.Marriage.Fact_Date_Text = line.value.toString();
    if (type == 13) family.Marriage.Place = line.value.toString();
}

// For each person place, where its birth family stands in m_families, or -1: the first birth
// or unmarked family that names a parent. A family without parents (some programs write one
// first) does not hide a later family that has them.
QVector<int> GedcomLineReader::BirthFamilies() const {
    QVector<int> familyAt(m_familyIds.Count(), -1);
    // Repeated records were dropped, so no place occurs twice. A family id that is only pointed at
    // keeps -1.
    for (int at = 0; at < m_familyLinks.size(); ++at) familyAt[m_familyLinks[at].place] = at;
    const auto namesParent = [this](int at) {
        return at >= 0 && (m_familyLinks[at].husband >= 0 || m_familyLinks[at].wife >= 0);
    };
    QVector<int> birthFamily(m_personIds.Count(), -1);
    QSet<QPair<int, int>> notBirth;  // person and family places
    // All FAMC links are read before any CHIL, so notBirth is complete by then. If a child has
    // FAMC F1 with PEDI adopted and FAMC F2 without PEDI, F2 is chosen when it names a parent;
    // with F1 alone, a CHIL line in F1 cannot bring F1 back.
    for (const ChildLink& link : m_childLinks) {
        if (!link.isBirth)
            notBirth.insert({link.person, link.family});
        else if (birthFamily[link.person] < 0 && namesParent(familyAt[link.family]))
            birthFamily[link.person] = familyAt[link.family];
    }
    for (int at = 0; at < m_familyLinks.size(); ++at) {
        if (!namesParent(at)) continue;
        for (const int child : m_familyLinks[at].children) {
            if (birthFamily[child] < 0 && !notBirth.contains({child, m_familyLinks[at].place}))
                birthFamily[child] = at;
        }
    }
    return birthFamily;
}

QVector<PersonLinks> GedcomLineReader::Finish() {
    // No line follows the last record to end it.
    EndRecord();
    m_record = Record::None;
    const QVector<qint64> personNumbers = m_personIds.Numbers();
    const QVector<qint64> familyNumbers = m_familyIds.Numbers();
    const auto number = [&](int place) { return place < 0 ? -1 : personNumbers[place]; };
    // Must be done before the loop over persons, which copies the parents' numbers from these
    // families.
    for (int at = 0; at < m_families.size(); ++at) {
        const FamilyLinks& links = m_familyLinks[at];
        Family& family = m_families[at];
        family.FamilyId = familyNumbers[links.place];
        family.FatherId = number(links.husband);
        family.MotherId = number(links.wife);
        family.ChildIds.clear();
        for (const int child : links.children) family.ChildIds.append(number(child));
    }

    const QVector<int> birthFamily = BirthFamilies();
    m_personKeys.resize(personNumbers.size(), -1);
    QVector<PersonLinks> changed;
    for (int place = 0; place < personNumbers.size(); ++place) {
        // Ids that were only pointed at and persons that were not kept have no key to report
        // under.
        if (m_personKeys[place] < 0) continue;
        PersonLinks links{m_personKeys[place], personNumbers[place]};
        if (const int family = birthFamily[place]; family >= 0) {
            links.FatherId = m_families[family].FatherId;
            links.MotherId = m_families[family].MotherId;
        }
        // @I12@ handed on as 12, still 12 and without parents is left out. @FATHER@ was handed on
        // as -1 and has a number by now, so it is reported even without parents.
        const bool isAsHandedOn = links.GedcomId == m_personIds.HeldNumberAt(place).value_or(-1) &&
                                  links.FatherId < 0 && links.MotherId < 0;
        if (!isAsHandedOn) changed.append(links);
    }
    // Holds persons only without a hand-on, and the keys are then indexes into it.
    if (!m_persons.isEmpty()) {
        for (const PersonLinks& links : std::as_const(changed)) {
            Individual& person = m_persons[links.key];
            person.GedcomId = links.GedcomId;
            person.FatherId = links.FatherId;
            person.MotherId = links.MotherId;
        }
    }
    return changed;
}
