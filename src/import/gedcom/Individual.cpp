#include "import/gedcom/Individual.h"

#include "app/MainLink.h"
#include "common/TextHelpers.h"
#include "import/gedcom/GedcomText.h"

using Globals::eEventType;

Individual::Individual() : ProfileId(MainLink::Current().CurrentProfileId().value_or(-1)) {}

void Individual::SetNameFields(QStringView line) {
    const QString value = Globals::RemoveDoubleSpaces(GedcomText::LineValue(line).toString());
    if (!value.contains(u'/')) {
        Given_Name = value;
        Surname.clear();
        return;
    }
    // The surname is the last part between slashes: a given part may hold a slash of its own
    // ("George (10th/11th Earl of) /DUNBAR/"). A single slash starts a surname to the end.
    const qsizetype last = value.lastIndexOf(u'/');
    const qsizetype before = last > 0 ? value.lastIndexOf(u'/', last - 1) : -1;
    const qsizetype opening = before >= 0 ? before : last;
    const qsizetype closing = before >= 0 ? last : value.size();
    Given_Name = value.left(opening).trimmed();
    Surname = value.mid(opening + 1, closing - opening - 1).trimmed();
}

void Individual::SetSexField(QStringView line) { Sex = GedcomText::LineValue(line).toString(); }

void Individual::AddFact(const Fact& fact) {
    switch (fact.Fact_Type) {
        case eEventType::Birth:
            Birth = fact;
            break;
        case eEventType::Death:
            Death = fact;
            break;
        case eEventType::Marriage:
            Marriage.append(fact);
            break;
        case eEventType::Residence:
            for (const Fact& held : Residences) {
                if (held.Fact_Date_Text.compare(fact.Fact_Date_Text, Qt::CaseInsensitive) == 0 &&
                    held.Place.compare(fact.Place, Qt::CaseInsensitive) == 0)
                    return;
            }
            Residences.append(fact);
            break;
        default:
            break;
    }
}
