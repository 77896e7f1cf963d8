// The Ancestors page's import of a pasted ahnentafel into the profile's tree.

#include "ancestors/PastedAhnentafel.h"
#include "ancestors/ui/AncestorContainer.h"
#include "ancestors/ui/ImportAhnentafel.h"
#include "app/App.h"
#include "app/Dialogs.h"
#include "common/Names.h"
#include "common/ProfileLookups.h"
#include "common/RecordAccess.h"
#include "ui/ListBox.h"
#include "ui/Main.h"
#include "ui/Windows.h"

// Finds the name for the import question: the profile's own for number 1, then the selected row's
// if it carries the number, then the stored tree's. With no result, ImportAncestorAhnentafel ends
// before asking.
std::optional<QString> AncestorContainer::QuestionName(qint64 profileId, qint64 seq) const {
    if (seq == 1) return Globals::ToPrivitizedName(Globals::ToProfileName(profileId));
    // The selected row's name as the list shows it.
    const int row = AncestorList->ListIndex();
    if (row >= 0 && row < AncestorList->RowCount() && SeqOf(row) == seq)
        return AncestorList->Cell(row, TreeListRow::Name);
    const std::optional<QString> person = PastedAhnentafel::ProfilePersonName(profileId, seq);
    if (!person) return std::nullopt;
    return Globals::ToPrivitizedName(*person);
}

void AncestorContainer::ImportAncestorAhnentafel(qint64 seq) {
    const std::optional<qint64> profileId = Globals::CurrentProfileId();
    if (!profileId || seq < 1) return;
    const std::optional<QString> name = QuestionName(*profileId, seq);
    if (!name) return;
    if (!Globals::YesNo("Import Ancestors?",
                        "Do you want to import an ahnentafel for " + *name + "?",
                        "If yes, it will replace all of their current ancestors."))
        return;
    // The tree is replaced only by an import that reads persons, never on Yes alone.
    Globals::ShutDown(App::AhnentafelWindow);
    ImportAhnentafel importWindow(window(), ImportAhnentafel::Target::ProfileTree,
                                  ImportAhnentafel::PasteKind::Text, Main::CurrentResizeRatio());
    App::AhnentafelWindow = &importWindow;
    // These fields must be set before the window is shown: LoadAhnentafel refuses a starting
    // number below 1, and it fails without an AncestorPage to save through.
    importWindow.StartingSeq = seq;
    importWindow.setWindowTitle("Add Ahnentafel");
    importWindow.RelativeId = -1;
    importWindow.AncestorPage = this;
    Globals::ShowWindow(&importWindow);
    // The window is a local of this method, so the shared pointer must be cleared before the
    // method returns or it would point at a destroyed object.
    App::AhnentafelWindow = nullptr;
}

// Called back by the import window's LoadAhnentafel, which turns false into Outcome::Failed.
bool AncestorContainer::SaveAhnentafel(const QVector<PastedAhnentafel::Person>& persons,
                                       qint64 startingSeq) {
    const std::optional<qint64> profileId = Globals::CurrentProfileId();
    if (!profileId) return false;
    Globals::SetWaitCursor();
    const bool stored = PastedAhnentafel::StoreProfileTree(*profileId, startingSeq, persons);
    // The page follows only a tree that was really stored; after a failure the list and the names
    // stay as they were. The pointer cursor comes back for either result.
    if (stored) {
        SetGroupNames(*profileId);
        UpdateDropDownList();
        UpdateNewProfileSurnames();
        LoadAncestors();
    }
    Globals::SetPointerCursor();
    return stored;
}
