/*
 * Carries out the form's save, delete, mark and unmark commands. Save gathers the controls into a
 * MapSegmentEdit, which CheckForm partly fills while it validates, and then stores it; the other
 * commands ask the user first. A command that succeeds reloads the page's segment map and closes
 * the window through CloseAgreed, while one that is refused, declined or fails returns early and
 * leaves the form as it stands. The text in Id links the form to the stored segment, and m_loaded
 * supplies what the controls show only in rounded or privacy form.
 */
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>

#include "app/App.h"
#include "app/Dialogs.h"
#include "common/CascadingDeletes.h"
#include "common/Colors.h"
#include "common/Conversions.h"
#include "common/GroupNames.h"
#include "segments/MapSegmentEdit.h"
#include "segments/PermanentSegments.h"
#include "segments/ui/SegmentContainer.h"
#include "segments/ui/SegmentDetails.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomRadioButton.h"
#include "ui/CustomTextField.h"

namespace {

const QString kContext = "Segment Details";

// The chromosome's length in whole megabases; 0 for one without a size.
qint64 ChromosomeSize(int index) {
    // The index is the chromosome menu's, so 0 is chromosome 1 and 22 is X. A size of 0 makes
    // CheckForm refuse every end point, as an end must be above 0 and no more than the size.
    return index < App::ChrSize.size() ? App::ChrSize.at(index) : 0;
}

}  // namespace

void SegmentDetails::btnSave_MouseUp(int, int) {
    MapSegmentEdit edit;
    if (const std::optional<QString> fault = CheckForm(edit)) {
        Globals::ShowMsg(*fault);
        return;
    }
    edit.id = Globals::LeadingInteger(Id->text());
    edit.permanent = Permanent->isChecked();
    edit.confirmed = Confirmed->isChecked();
    // Group and generation are filled in by CheckForm, so the colour can be worked out only after
    // the checks have passed.
    edit.color = StoredColor(edit.group, edit.generation);
    edit.notes = NotesToStore();
    // A new segment keeps the MRCAs of the segment the form was loaded with.
    edit.paternalMRCA = m_loaded.PaternalMRCA;
    edit.maternalMRCA = m_loaded.MaternalMRCA;
    // The same test by which EnableFormFields unlocks the place, group and side.
    edit.placeEditable = MRCAs->text().isEmpty();
    const std::optional<qint64> stored = edit.Save(kContext);
    if (!stored) return;
    Id->setText(QString::number(*stored));
    Globals::ShowMsg("Segment Saved");
    Repaint();
    CloseAgreed();
}

QString SegmentDetails::NotesToStore() const {
    // Read-only notes show a text that differs from the stored one, so saving the shown text would
    // overwrite the stored names with their privacy form.
    return ResearchNotes->isReadOnly() ? m_loaded.Notes : ResearchNotes->toPlainText();
}

std::optional<QString> SegmentDetails::CheckForm(MapSegmentEdit& edit) {
    edit.side = ChosenSide();
    if (edit.side.isEmpty()) return "Select either Maternal or Paternal";
    const int index = btnChr->currentIndex();
    if (index < 0 || index > 22) return "Select Chromosome";
    edit.chr = index + 1;
    edit.group = Globals::CleanGroupName(GroupName->currentText());
    // The cleaned name goes back into the box even when a later check fails, so the user sees the
    // name that would be stored.
    GroupName->setEditText(edit.group);
    if (edit.group.isEmpty()) return "Must enter a group name";
    if (Globals::LeadingNumber(Generation->text().trimmed()) <= 0) return "Invalid Generation";
    edit.generation = Globals::LeadingInteger(Generation->text().trimmed());
    const qint64 size = ChromosomeSize(index);
    edit.start = Position(*StartPoint, m_loadedStartText, m_loaded.StartPoint);
    // Blank is tested by itself because 0 is a valid start. With a size of 100, 0 to 100 passes,
    // while 40 to 40 fails the last check.
    if (StartPoint->text().trimmed().isEmpty() || edit.start < 0 || edit.start > size)
        return "Invalid Start Point";
    edit.end = Position(*EndPoint, m_loadedEndText, m_loaded.EndPoint);
    if (edit.end <= 0 || edit.end > size) return "Invalid End Point";
    if (edit.start >= edit.end) return "Start must be below End";
    return std::nullopt;
}

double SegmentDetails::Position(const CustomTextField& field, const QString& loadedText,
                                double loadedValue) const {
    // Keeps the precision that the display drops: a loaded 12.3456 shown as "12.3" is saved as
    // 12.3456 while the text stays "12.3", but typing "12.4" gives 12.4. An empty loadedText means
    // that no position was loaded.
    if (!loadedText.isEmpty() && field.text() == loadedText) return loadedValue;
    return Globals::LeadingNumber(field.text().trimmed());
}

QString SegmentDetails::ChosenSide() const {
    if (btnM->isChecked()) return "M";
    if (btnP->isChecked()) return "P";
    return {};
}

// A stored segment goes only after a question; a declined or failed delete
// leaves the window open.
void SegmentDetails::btnDelete_MouseUp(int, int) {
    const qint64 id = Globals::LeadingInteger(Id->text());
    if (id < 1) return;
    // The question names the group as loaded, not the one now typed in GroupName.
    if (!Globals::YesNo("Delete Segment?",
                        "Delete the permanent segment of the group named " + m_loaded.Grp + "?",
                        "Note that a temporary segment may replace it."))
        return;
    if (!Globals::DeleteSegment(id)) return;
    Repaint();
    // The edits went with the segment.
    CloseAgreed();
}

// Mark and UnMark end the window: after their own question they ask about
// what was typed and they do not store (Mark stores the typed group only), and
// act only once both were agreed to.
void SegmentDetails::btnMark_MouseUp(int, int) {
    const QString group = GroupName->currentText();
    if (!PermanentSegments::AskMarkGroup(group)) return;
    if (!MayDropTypedTexts(true)) return;
    Globals::SetWaitCursor();
    if (!PermanentSegments::MarkGroup(m_page.MapSegments, group, Confirmed->isChecked(),
                                      Globals::ColorToText(ShownColor()), kContext)) {
        // The window stays open after a failure, so the wait cursor has to be taken back here.
        Globals::SetPointerCursor();
        return;
    }
    Globals::ShowMsg("Segments Marked Permanent");
    Repaint();
    CloseAgreed();
}

void SegmentDetails::btnUnMark_MouseUp(int, int) {
    const qint64 id = Globals::LeadingInteger(Id->text());
    if (id < 0) return;
    // The group is looked up by id among the page's segments, so a name edited in GroupName cannot
    // turn the command on another group. Without a match nothing happens.
    std::optional<QString> group;
    for (const auto& segment : m_page.MapSegments)
        if (segment->Id == id) group = segment->Grp;
    if (!group) return;
    if (!PermanentSegments::AskUnMarkGroup(*group)) return;
    if (!MayDropTypedTexts(false)) return;
    Globals::SetWaitCursor();
    if (!PermanentSegments::UnMarkGroup(m_page.MapSegments, *group)) {
        Globals::SetPointerCursor();
        return;
    }
    Globals::ShowMsg("Permanent Segments Removed");
    Repaint();
    CloseAgreed();
}

void SegmentDetails::Repaint() { m_page.LoadSegmentMap(); }
