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
    const QStringList parts = value.split(u'/');
    Given_Name = parts[0].trimmed();
    Surname = parts[1].trimmed();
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
