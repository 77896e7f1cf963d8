/*
 * Builds the one-line text of a fact: a dash, a prefix chosen by its kind, the date as written
 * and, where there is one, the place. Only a marriage needs a lookup, which fetches the spouse's
 * name.
 */
#include "import/gedcom/Fact.h"

#include "common/RecordLookups.h"

using Globals::eEventType;

namespace {

// "Marriage: Given Surname on " for a spouse stored in the current profile's tree.
QString SpousePart(qint64 spouseId) {
    if (spouseId <= 0) return {};
    std::optional<RowSet> spouse = Globals::ToAncestor(spouseId, false);
    if (!spouse || spouse->AfterLastRow()) return {};
    return "Marriage: " + spouse->Text("Given_Name") + " " + spouse->Text("Surname") + " on ";
}

}  // namespace

QString Fact::ToString() const {
    if (Fact_Type == eEventType::NoFact) return "no fact";
    QString text = "-";
    switch (Fact_Type) {
        case eEventType::Birth:
            text += "Birth: ";
            break;
        case eEventType::Residence:
            text += "Residence: ";
            break;
        case eEventType::Death:
            text += "Death: ";
            break;
        case eEventType::Marriage:
            // The part is empty when no spouse is given or found, so such a marriage reads "-1 JAN
            // 1900 in Boston", without a label.
            text += SpousePart(SpouseId);
            break;
        default:
            break;
    }
    text += Fact_Date_Text;
    if (!Place.isEmpty()) text += " in " + Place;
    return text;
}
