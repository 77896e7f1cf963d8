// The ICW lists of the relative list, the top relationships of a relative and
// the hand-over of the listed relatives to the analysis panels.

#include <algorithm>

#include "analysis/ui/GroupAnalysisContainer.h"
#include "analysis/ui/SurnameAnalysisContainer.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "common/FieldAccess.h"
#include "common/Names.h"
#include "common/Triangulations.h"
#include "relatives/RelativeListSets.h"
#include "relatives/ui/RelativeListContainer.h"
#include "relatives/ui/RelativeListPageCommands.h"
#include "ui/ListBox.h"

using namespace RelativeList;

// Works from the list's current row. A plain call lists everyone ToICW gives; a mutual call
// narrows that to the ids kept from the step before, so repeated calls shrink the list.
void RelativeListContainer::ShowRelativesICW(bool mutual) {
    const int selected = RelativeListBox->ListIndex();
    if (selected < 0) return;
    const QString name = RelativeListBox->Cell(selected, kName);
    MainLink::Current().SetStatus("Relatives in common with " + name);
    const qint64 relativeId = RelativeListBox->RowTag(selected).toLongLong();
    QVector<qint64> shown = Globals::ToICW(relativeId);
    if (!mutual) {
        // A new ICW list starts the mutual steps afresh.
        ResetMutualICW();
    } else {
        MutualrIds.append(relativeId);
        // The first step keeps the partners that are listed, later ones those kept before.
        const bool firstStep = MutuallyICWs.isEmpty();
        // Say 1, 2, 3, 4 are listed and ToICW gives 2, 3, 4, 7: the first step drops 7 and keeps
        // 2, 3, 4. If the next relative gives 3, 4, 9, only 3 and 4 remain.
        const QSet<qint64> kept =
            firstStep ? ListedAmong(shown) : QSet<qint64>(MutuallyICWs.begin(), MutuallyICWs.end());
        shown.removeIf([&kept](qint64 id) { return !kept.contains(id); });
        // A single id left counts as nobody in common: the list stays as it is, and a later step
        // also leaves MutuallyICWs unchanged.
        if (shown.size() == 1) {
            // The rows still shown are what the next step keeps from.
            if (firstStep) MutuallyICWs = ListedIds();
            Globals::ShowMsg(name + " is not ICW with others listed");
            return;
        }
        MutuallyICWs = shown;
    }
    ShowRelatives(shown);
    RelativeListBox->Sort();
}

void RelativeListContainer::ShowRelativeRelationships(qint64 relativeId) {
    const QString name = Globals::ToRelativeField(relativeId, "Relative_Name");
    // Neither way out restores the cursor here; TopRelationships returns true, and the
    // dispatcher's common end then sets it.
    Globals::SetWaitCursor();
    QVector<Partner> partners = TriangulationPartners(relativeId);
    if (partners.isEmpty()) {
        Globals::ShowMsg("No triangulation data found");
        return;
    }
    // The partners' names are replaced in place before the text is built, so the message shows
    // them in the same form as the relative's own name.
    for (Partner& partner : partners) partner.name = Globals::ToPrivitizedName(partner.name);
    Globals::ShowMsg(TopRelationshipsText(Globals::ToPrivitizedName(name), partners));
}

namespace {

bool RelativesIcw(RelativeListContainer& page, const QString&) {
    page.ShowRelativesICW(false);
    return true;
}

bool MutuallyIcw(RelativeListContainer& page, const QString&) {
    // Set before the call, so the flag already holds while ShowRelativesICW changes the list.
    page.MutuallyICW = true;
    page.ShowRelativesICW(true);
    return true;
}

bool TopRelationships(RelativeListContainer& page, const QString&) {
    page.ShowRelativeRelationships(page.FirstSelectedId());
    return true;
}

// Serves two menu items and tells them apart by their text: "Show Profile Ahnentafel Groups"
// passes true, "Show Common Ahnentafel Groups" false. Rewording an item can therefore change what
// it does.
bool AhnentafelGroups(RelativeListContainer& page, const QString& text) {
    page.GroupAnalysis->LoadRelatives(page.ListedIds(),
                                      text.contains("Profile", Qt::CaseInsensitive));
    return true;
}

bool AhnentafelSurnames(RelativeListContainer& page, const QString&) {
    page.SurnameAnalysis->LoadSurnames(page.ListedIds());
    return true;
}

}  // namespace

namespace RelativeListPageCommands {

const QVector<RelativeListCommand>& Analysis() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const QVector<RelativeListCommand> commands = {
        {"Show Relatives ICW", &RelativesIcw},
        {"Show Mutually ICW for Selected", &MutuallyIcw},
        {"Show Relative's Top Relationships", &TopRelationships},
        {"Show Common Ahnentafel Groups", &AhnentafelGroups},
        {"Show Profile Ahnentafel Groups", &AhnentafelGroups},
        {"Show Common Ahnentafel Surnames", &AhnentafelSurnames},
    };
    return commands;
}

}  // namespace RelativeListPageCommands
