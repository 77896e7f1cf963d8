// The commands of the relative list that choose which relatives it shows, and
// the two on the selected relative: opening it and capitalising its name.

#include <QDate>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "common/FieldAccess.h"
#include "common/Names.h"
#include "common/RecordAccess.h"
#include "common/TextHelpers.h"
#include "relatives/RelativeListSets.h"
#include "relatives/ui/RelativeContainer.h"
#include "relatives/ui/RelativeListContainer.h"
#include "relatives/ui/RelativeListPageCommands.h"
#include "ui/ListBox.h"
#include "ui/Main.h"

using namespace RelativeList;

namespace {

// Keeps the rows whose relative is in the set, or those that are not; the
// rows that stay keep their order.
void Narrow(RelativeListContainer& page, const QSet<qint64>& ids, bool keepMembers) {
    // The predicate below only reads row tags, so it goes through a const pointer while the list
    // box itself removes the rows.
    const ListBox* list = page.RelativeListBox;
    // The predicate names the rows to remove. With keepMembers true, a relative in the set gives
    // true != true, so its row stays, and one outside the set goes. With false the two cases swap.
    page.RelativeListBox->RemoveRowsWhere(
        [&](int row) { return ids.contains(list->RowTag(row).toLongLong()) != keepMembers; });
}

// With no current profile the id is -1, so the set readers below are handed a plain number in
// either case.
qint64 CurrentProfile() { return Globals::CurrentProfileId().value_or(-1); }

// A relative counts as without ICW when it is missing from the set of those with triangulations.
// Like the other filters built on Narrow, this takes rows away from what is listed now and reads
// nothing back in, so two filters run in turn leave the rows that pass both.
bool WithoutIcw(RelativeListContainer& page, const QString&) {
    Globals::SetWaitCursor();
    Narrow(page, RelativesWithTriangulations(), false);
    return true;
}

// Takes away the relatives that are also linked elsewhere, which leaves those linked to no other
// profile.
bool UniqueToProfile(RelativeListContainer& page, const QString&) {
    Globals::SetWaitCursor();
    Narrow(page, RelativesLinkedToOtherProfiles(CurrentProfile()), false);
    return true;
}

// The counterpart of UniqueToProfile: it asks for the relatives linked to this profile alone and
// removes them.
bool OnMultipleProfiles(RelativeListContainer& page, const QString&) {
    Globals::SetWaitCursor();
    Narrow(page, RelativesLinkedOnlyTo(CurrentProfile()), false);
    return true;
}

// Uses the same set as WithoutTreeUrls with the opposite flag, so a listed relative passes exactly
// one of the two filters.
bool WithTreeUrls(RelativeListContainer& page, const QString&) {
    Globals::SetWaitCursor();
    Narrow(page, RelativesWithTreeLinks(), true);
    return true;
}

bool WithoutTreeUrls(RelativeListContainer& page, const QString&) {
    Globals::SetWaitCursor();
    Narrow(page, RelativesWithTreeLinks(), false);
    return true;
}

// Serves two menu items and tells them apart by the item's own text: "Show Relatives without an
// Ahnentafel" contains "without", so members of the set are removed, and the other item keeps
// them. Rewording either item can change what it does.
bool WithAhnentafel(RelativeListContainer& page, const QString& text) {
    const bool with = !text.contains("without", Qt::CaseInsensitive);
    Narrow(page, RelativesWithAhnentafel(), with);
    return true;
}

bool RecentAdds(RelativeListContainer& page, const QString&) {
    ListBox* list = page.RelativeListBox;
    const qint64 days = App::Options.ShowNewDays;
    list->RemoveRowsWhere([&](int row) {
        // A row stays only if it passes both tests. With a limit of 30 days, a "New" row at 30
        // stays and one at 31 goes, as does a row at 5 days with another status. A day cell that
        // is not a number reads as 0 and so passes the first test.
        return qint64(list->Cell(row, kDays).toDouble()) > days ||
               list->Cell(row, kStatus).compare("New", Qt::CaseInsensitive) != 0;
    });
    return true;
}

// Unlike the filters above, this replaces the list with the relatives found for the addresses, so
// it can bring in relatives that were not listed before.
bool SameEmail(RelativeListContainer& page, const QString&) {
    const QStringList addresses =
        EmailAddresses(Globals::ToRelativeField(page.FirstSelectedId(), "Contact_Email"));
    // The list is left as it was, and the false result tells the menu dispatch that nothing was
    // done.
    if (addresses.isEmpty()) {
        Globals::ShowMsg("Email blank or missing");
        return false;
    }
    page.ShowRelatives(RelativesWithEmails(addresses));
    return true;
}

bool OpenRelativePage(RelativeListContainer& page, const QString&) {
    page.ShowRelativeRecord({});
    return true;
}

// The stored name is title-cased, never the disguised one the row may show.
bool CapitalizeName(RelativeListContainer& page, const QString&) {
    // The id comes from the row at ListIndex, the same row whose cell is rewritten further down.
    const qint64 id = page.FirstSelectedId();
    const QString name = Globals::TitleCase(Globals::ToRelativeField(id, "Relative_Name"));
    // A blank name leaves nothing to capitalise and counts as done.
    if (name.isEmpty()) return true;
    // A failed save is reported where it happened; nothing else changes then.
    if (Globals::SetRelativeField(id, "Relative_Name", name) != name) return false;
    page.RelativeListBox->SetCell(page.RelativeListBox->ListIndex(), kName,
                                  Globals::ToPrivitizedName(name));
    // The relative page gets the plain name, while the list cell above gets the form meant for
    // display.
    Main::Instance().RelativePage()->UpdateRelativeName(id, name);
    // Told only after the save succeeded, so whoever reads the record in response finds the new
    // name. The page names itself as the writer of the change.
    RecordChanges{.kinds = RecordChanges::Fields | RecordChanges::Segments,
                  .relativeIds = {id},
                  .writer = &page}
        .Tell();
    return true;
}

}  // namespace

namespace RelativeListPageCommands {

// The menu looks a command up by comparing its item text with these texts, ignoring case, so a
// text changed here must be changed in the menu entries too. The table is built on first use and
// lives until the program ends, which keeps pointers to its commands valid.
const QVector<RelativeListCommand>& Display() {
    static const QVector<RelativeListCommand> commands = {
        {"Open the Relative's page", &OpenRelativePage},
        {"Capitalize Relative Name", &CapitalizeName},
        {"Show Relatives Without ICW", &WithoutIcw},
        {"Show Relatives Unique to this Profile", &UniqueToProfile},
        {"Show Relatives on Multiple Profiles", &OnMultipleProfiles},
        {"Show Relatives without Tree URLs", &WithoutTreeUrls},
        {"Show Relatives with Tree URLs", &WithTreeUrls},
        {"Show Relatives with Ahnentafel", &WithAhnentafel},
        {"Show Relatives without an Ahnentafel", &WithAhnentafel},
        {"Show Recent Relative Adds", &RecentAdds},
        {"Show Relatives with same Email", &SameEmail},
    };
    return commands;
}

}  // namespace RelativeListPageCommands
