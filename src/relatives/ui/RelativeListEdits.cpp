// In-place edits of the relative list: the side, family group, relationship
// and MRCA note of a relative, and which of its two notes the row shows.

#include "app/MainLink.h"
#include "common/FieldAccess.h"
#include "common/RecordAccess.h"
#include "common/RecordLookups.h"
#include "common/Sides.h"
#include "common/TextHelpers.h"
#include "relatives/ui/RelativeContainer.h"
#include "relatives/ui/RelativeListContainer.h"
#include "ui/ListBox.h"
#include "ui/Main.h"

using namespace RelativeList;

// Answers true when the click was used up by opening an editor or switching the note, and false
// when the row is out of range, the note is disguised or the column has no action of its own.
bool RelativeListContainer::RelativeListBox_CellClick(int row, int column) {
    ListBox* list = RelativeListBox;
    if (row < 0 || row >= list->RowCount()) return false;
    switch (column) {
        case kSide:
        case kFamilyGroup:
        case kMaternalHaplogroup:
        case kRelationship:
        case kMRCANote:
            // A note whose names the cell shows disguised is not edited there.
            if (column == kMRCANote && NoteCell(list->Model().CellEditText(row, column)) !=
                                           FlattenNote(list->Model().CellEditText(row, column)))
                return false;
            // The text is kept before the editor opens, because RelativeListBox_CellAction sees
            // only the new text and needs the old one to put back when the store fails.
            m_edited.insert({row, column}, list->Cell(row, column));
            list->EditCell(row, column);
            return true;
        case kSpecificNote:
            ToggleNote(row, list->RowTag(row).toLongLong());
            return true;
        default:
            // A click on a column without an action shows the row's profiles text in the status
            // line.
            MainLink::Current().SetStatus(list->Cell(row, kProfiles));
            return false;
    }
}

// Takes over after a cell was changed: it stores the new text, restores the old one if that fails,
// and tells the rest of the program only about a stored change.
void RelativeListContainer::RelativeListBox_CellAction(int row, int column) {
    ListBox* list = RelativeListBox;
    if (row < 0 || row >= list->RowCount() || column >= list->ColumnCount()) return;
    const qint64 relativeId = list->RowTag(row).toLongLong();
    if (column == kSpecificNote) {
        // A tick from the keyboard: the row's note follows it as a click's would.
        list->SetCellCheck(row, column, !list->CellCheck(row, column));
        // ToggleNote reads the check box as the state before the change and sets the new state
        // itself once the store worked. A box just ticked is therefore flipped back to off above,
        // and ToggleNote then turns it on.
        ToggleNote(row, relativeId);
        return;
    }
    if (column != kSide && column != kFamilyGroup && column != kRelationship && column != kMRCANote)
        return;
    // Without a remembered start text the cell's present text is taken, and a failed store then
    // leaves the cell as it is.
    const auto started = m_edited.constFind({row, column});
    const QString before = started != m_edited.cend() ? *started : list->Cell(row, column);
    // Removed whether or not the store succeeds, so a later edit of the same cell cannot pick up
    // an outdated text.
    m_edited.remove({row, column});
    // On success StoreEdit has already put the stored form in the cell, so only the failure needs
    // the cell set here.
    if (!StoreEdit(row, column, relativeId, list->Cell(row, column))) {
        list->SetCell(row, column, before);
        return;
    }
    RecordChanges{.kinds = RecordChanges::Fields | RecordChanges::Notes,
                  .relativeIds = {relativeId},
                  .writer = this}
        .Tell();
}

// A store gives the empty text after a database error; an empty text asked
// for is no failure.
bool RelativeListContainer::StoreEdit(int row, int column, qint64 relativeId, const QString& text) {
    ListBox* list = RelativeListBox;
    // For a typed "Cousin" an empty answer means failure, but for a cleared cell an empty answer
    // is the expected one.
    auto failed = [&text](const QString& stored) { return stored.isEmpty() && !text.isEmpty(); };
    switch (column) {
        case kSide: {
            const QString stored = Globals::SetRelativeSide(relativeId, text.toUpper());
            // Sides are stricter than the other columns: an empty answer is a failure even when
            // the text asked for was empty.
            if (stored.isEmpty()) return false;
            list->SetCell(row, column, stored);
            return true;
        }
        case kFamilyGroup: {
            const QString stored = Globals::SetRelativeField(relativeId, "FamilyGroup", text);
            if (failed(stored)) return false;
            // The cell and the relative page show the text as NoQuote returns it, not the raw
            // stored value.
            const QString shown = Globals::NoQuote(stored);
            list->SetCell(row, column, shown);
            RelativeContainer* page = Main::Instance().RelativePage();
            // The relative page is touched only while it shows this same relative; otherwise it
            // would display another one's group.
            if (page->RelativeId == relativeId) page->UpdateFamilyGroup(shown);
            return true;
        }
        case kRelationship: {
            const QString stored = Globals::SetRTPField(relativeId, "Relationship", text);
            if (failed(stored)) return false;
            list->SetCell(row, column, stored);
            return true;
        }
        // RelativeListBox_CellAction lets four columns through, and three have their own case, so
        // this one is the MRCA note.
        default: {
            // The row's check box decides where the text goes: ticked, to the note kept for this
            // relative in the profile; unticked, to the relative's general note.
            const bool specific = list->CellCheck(row, kSpecificNote);
            const QString stored = specific
                                       ? Globals::SetRTPField(relativeId, "MRCA_Note", text)
                                       : Globals::SetRelativeField(relativeId, "Short_Note", text);
            if (failed(stored)) return false;
            Globals::SetRTPField(relativeId, "Specific_Note", specific ? "True" : "False");
            // Goes through ShowNote rather than SetCell, so that the text used for editing changes
            // together with the one displayed.
            ShowNote(row, stored);
            return true;
        }
    }
}

// Ticking shows the profile's own note: the one stored, or else a copy of the
// general note. Unticking shows the general note again and keeps the
// profile's own note stored for a later tick.
void RelativeListContainer::ToggleNote(int row, qint64 relativeId) {
    ListBox* list = RelativeListBox;
    // Called only at the end of the two successful paths; a failed store returns earlier and
    // announces nothing.
    const auto tell = [this, relativeId] {
        RecordChanges{.kinds = RecordChanges::Notes, .relativeIds = {relativeId}, .writer = this}
            .Tell();
    };
    // The check box still holds the old state here, so a ticked box means the general note is
    // wanted now.
    if (list->CellCheck(row, kSpecificNote)) {
        // The stored text "False" is not empty, so an empty answer can only mean failure, and the
        // row is then left alone.
        if (Globals::SetRTPField(relativeId, "Specific_Note", "False").isEmpty()) return;
        ShowNote(row, Globals::ToRelativeField(relativeId, "Short_Note"));
        list->SetCellCheck(row, kSpecificNote, false);
        tell();
        return;
    }
    // While the box is off, the cell's edit text is the general note in full. It is the starting
    // value if the profile has no note of its own.
    QString note = list->Model().CellEditText(row, kMRCANote);
    const std::optional<qint64> profileId = Globals::CurrentProfileId();
    if (const std::optional<RowSet> link =
            profileId ? Globals::ToProfileToRelative(relativeId, *profileId) : std::nullopt) {
        // With a general note "A" and an own note "B", "B" is shown again; with an empty own note,
        // "A" is stored as the profile's copy.
        if (!link->Text("MRCA_Note").isEmpty()) note = link->Text("MRCA_Note");
    }
    const QString stored = Globals::SetRTPField(relativeId, "MRCA_Note", note);
    // Two empty notes are a valid case, so only a lost non-empty text stops the switch.
    if (stored.isEmpty() && !note.isEmpty()) return;
    Globals::SetRTPField(relativeId, "Specific_Note", "True");
    ShowNote(row, stored);
    // The box is ticked last, after the note is stored and shown, so a failed note store leaves it
    // unticked.
    list->SetCellCheck(row, kSpecificNote, true);
    tell();
}

// A note cell holds two texts: the one displayed, as NoteCell makes it, and the full note for
// editing. Both must be set together, because a click compares forms of the edit text to decide
// whether the cell may be edited, and ToggleNote copies from it.
void RelativeListContainer::ShowNote(int row, const QString& note) {
    RelativeListBox->SetCell(row, kMRCANote, NoteCell(note));
    RelativeListBox->SetCellEditText(row, kMRCANote, note);
}
