/*
 * Gives a tile its status text, its context menu and its click on the two pages that offer
 * commands for it. The shown page decides what is offered: on the segment map a tile can be
 * edited, shown in the browser or deleted, while on the Chromosomes page a click shows its matches
 * and the menu only deletes. ShowMatches moves the chromosome browser to the segment's range and
 * side, and has it reload if it is already on show.
 */
#include "segments/ui/SegmentControl.h"

#include <QMenu>

#include "app/App.h"
#include "app/Dialogs.h"
#include "common/Conversions.h"
#include "common/Names.h"
#include "records/MapSegment.h"
#include "segments/PermanentSegments.h"
#include "segments/ui/SegmentContainer.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomPopupMenu.h"
#include "ui/Main.h"
#include "ui/PagePanel.h"

namespace {

const QString kEdit = "Edit Map Segment";
const QString kShow = "Show DNA Segments";
const QString kDelete = "Delete Map Segment";

int ShownPage() { return Main::Instance().myPagePanel()->SelectedPanelIndex(); }

// Sets the box, which reloads the browser when its value changes; true when it did.
bool SetBox(QCheckBox* box, bool ticked) {
    if (box->isChecked() == ticked) return false;
    box->setChecked(ticked);
    return true;
}

}  // namespace

QString SegmentControl::StatusText(const MapSegment& segment) {
    QString text = "Chr " + Globals::ChromosomeName(segment.Chr) + " - " +
                   QString::number(segment.StartPoint, 'f', 1) + " to " +
                   QString::number(segment.EndPoint, 'f', 1) + ":  " +
                   Globals::ToPrivitizedName(segment.PaternalMRCA) + " and " +
                   Globals::ToPrivitizedName(segment.MaternalMRCA);
    // With one name missing, the five characters of the joining word and its spaces go: "45.6:
    // and Eve Doe" becomes "45.6:  Eve Doe".
    if (segment.PaternalMRCA.isEmpty() || segment.MaternalMRCA.isEmpty())
        text.remove(text.indexOf(" and "), 5);
    if (!segment.Grp.isEmpty()) text += " [" + segment.Grp + "]";
    return text;
}

void SegmentControl::MouseEnter() const {
    if (mSegment) Main::Instance().SetStatus(StatusText(*mSegment));
}

void SegmentControl::MouseExit() const {
    if (mSegment) Main::Instance().SetStatus(App::CreditLine());
}

void SegmentControl::MouseUp() {
    if (ShownPage() == Main::kChromosomesPage) ShowMatches();
}

void SegmentControl::ConstructContextualMenu(QMenu& menu) const {
    switch (ShownPage()) {
        case Main::kSegmentMapPage:
            menu.addAction(kEdit);
            menu.addAction(kShow);
            menu.addSeparator();
            menu.addAction(kDelete);
            break;
        case Main::kChromosomesPage:
            menu.addSeparator();
            menu.addAction(kDelete);
            break;
        default:
            break;
    }
}

bool SegmentControl::ContextualMenuAction(const QString& item) {
    if (!mSegment) return false;
    // shared_from_this needs the tile to be owned by a shared_ptr already.
    const std::shared_ptr<SegmentControl> keepAlive = shared_from_this();
    if (item == kEdit) {
        SegmentContainer* page = Main::Instance().SegmentPage();
        page->CurrentSegment = mSegment;
        page->OpenSegmentWindow(false, mSegment);
    } else if (item == kShow) {
        ShowMatches();
    } else if (item == kDelete) {
        return DeleteMapSegment();
    }
    return false;
}

bool SegmentControl::DeleteMapSegment() {
    // A negative id is a temporary segment, which has no row in Segments to delete. The caller has
    // already checked mSegment.
    if (mSegment->Id < 0) return false;
    if (!PermanentSegments::AskDeleteMapSegment()) return false;
    // A failed statement has been reported; the tile stays, since its row does.
    if (!App::dbExecute("DELETE FROM Segments WHERE Id = ?", {mSegment->Id})) return false;
    // The map is not reloaded here: the tile is hidden and disabled, and the true result tells the
    // caller of the deletion.
    face.isVisible = false;
    isEnabled = false;
    return true;
}

void SegmentControl::ShowMatches() {
    if (!mSegment) return;
    const std::shared_ptr<SegmentControl> keepAlive = shared_from_this();
    // A second owner, so the segment stays available below even if a reload closes the tile and
    // empties mSegment.
    const std::shared_ptr<MapSegment> segment = mSegment;
    Main& main = Main::Instance();
    main.SetStatus(StatusText(*segment));
    main.TellPageOfProfile(Main::kChromosomesPage);
    MatchGridContainer* browser = main.MatchPage();
    // The selector's own reload resets the range, so it comes first.
    if (browser->btnChr->currentIndex() + 1 != segment->Chr)
        browser->btnChr->setCurrentIndex(int(segment->Chr - 1));
    browser->Chr = segment->Chr;
    browser->StartPoint = segment->StartPoint;
    browser->EndPoint = segment->EndPoint;
    browser->DisplayOption = Globals::eSelectBy::Overlapping;
    browser->ScrollIndex = -1;
    const bool isPaternal = segment->Side.compare("P", Qt::CaseInsensitive) == 0;
    const bool isMaternal = segment->Side.compare("M", Qt::CaseInsensitive) == 0;
    bool isReloaded = false;  // with the range above
    // A side other than P or M leaves both boxes as they are.
    if (isPaternal || isMaternal) {
        QCheckBox* off = isPaternal ? browser->btnMaternal : browser->btnPaternal;
        QCheckBox* on = isPaternal ? browser->btnPaternal : browser->btnMaternal;
        isReloaded = SetBox(off, false);
        // SetBox stands before the || so that it runs even when the first box has already changed;
        // the other order would then skip ticking the second.
        isReloaded = SetBox(on, true) || isReloaded;
    }
    // A hidden browser is brought forward. One already on show needs AddMatches only if neither
    // box changed, because a changed box has already reloaded it with the new range.
    if (main.myPagePanel()->SelectedPanelIndex() != Main::kChromosomesPage)
        main.myPagePanel()->SetSelectedPanelIndex(Main::kChromosomesPage);
    else if (!isReloaded)
        browser->AddMatches();
}
