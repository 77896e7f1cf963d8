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
    // The surname lies between the first two slashes, as GEDCOM has it ("Grelod / Gruaidh
    // Dungadsdotter / inghen Donnchaidh /? same as below/"); with an odd number of three or
    // more, the first slash belongs to the given name ("George (10th/11th Earl of) /DUNBAR/"),
    // so the surname is the last pair. A single slash starts a surname to the end.
    const qsizetype slashes = value.count(u'/');
    const bool lastPair = slashes >= 3 && slashes % 2 == 1;
    const qsizetype closing = lastPair ? value.lastIndexOf(u'/')
                              : slashes == 1 ? value.size()
                                             : value.indexOf(u'/', value.indexOf(u'/') + 1);
    const qsizetype opening = lastPair ? value.lastIndexOf(u'/', closing - 1) : value.indexOf(u'/');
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
