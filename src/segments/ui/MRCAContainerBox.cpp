// The DNA Comparison tab's MRCA box: the chosen segment's side, MRCA choices
// from its profile's tree, group, note and hidden flag.

#include <QButtonGroup>
#include <QLabel>

#include "app/Dialogs.h"
#include "common/Conversions.h"
#include "common/GroupNames.h"
#include "common/RecordLookups.h"
#include "common/ShownNames.h"
#include "segments/MRCATexts.h"
#include "segments/ProfileTreeReader.h"
#include "segments/ui/MRCAContainer.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomComboBox.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomRadioButton.h"
#include "ui/CustomTextField.h"
#include "ui/ListBox.h"

namespace {

// Fills the box's controls from the stored row of the chosen segment and tells whether the user
// has changed them since. A new selection runs through MatchList_Change to LoadMRCABox, which
// reads the row, refreshes plist and mlist when the profile differs, and turns on the side's
// button. That button's handler refills the two MRCA popups and notes the side in SideSet; only
// then can FindGroup pick rows in them. The resulting state of the controls is kept in m_shown,
// the measure for HasSegmentEdits.
const QString kMalePrompt = "Select Male MRCA";
const QString kFemalePrompt = "Select Female MRCA";

void ResetPopup(CustomPopupMenu* popup, const QString& prompt) {
    popup->clear();
    popup->addItem(prompt);
    popup->setCurrentIndex(0);
}

// Rows whose stored text equals the row above, letter case aside, go; the prompt stays.
void RemoveAdjacentDuplicates(CustomPopupMenu* popup) {
    // Going from the bottom up keeps the numbers of the rows still to be checked valid after a
    // removal. The stop at row 2 means that row 1, the first ancestor, is never compared with the
    // prompt in row 0.
    for (int row = popup->count() - 1; row >= 2; --row) {
        if (MRCAContainer::StoredChoice(popup, row)
                .compare(MRCAContainer::StoredChoice(popup, row - 1), Qt::CaseInsensitive) == 0)
            popup->removeItem(row);
    }
}

// The first row from 0 whose stored text equals the text, letter case aside; 0 for none.
int RowWithText(const CustomPopupMenu* popup, const QString& text) {
    // Row 0 is the prompt, so a segment without an MRCA, or with one that the popup doesn't offer,
    // shows the prompt.
    if (text.isEmpty()) return 0;
    for (int row = 0; row < popup->count(); ++row) {
        if (MRCAContainer::StoredChoice(popup, row).compare(text, Qt::CaseInsensitive) == 0)
            return row;
    }
    return 0;
}

}  // namespace

void MRCAContainer::MatchList_Change() {
    const int selected = MatchList->ListIndex();
    // The question comes before SelectedMatch moves, because agreeing makes MayDropSegmentEdits
    // reload the old row. After a refusal the list goes back to that row; a change reported for it
    // finds selected equal to SelectedMatch and asks nothing.
    if (!m_listingSegments && selected != SelectedMatch && !MayDropSegmentEdits()) {
        MatchList->SetListIndex(int(SelectedMatch));
        return;
    }
    ShowBoldRow();
    const bool isValid = selected >= 0 && selected < MatchList->RowCount();
    SetBoxesEnabled(isValid);
    // The AllICW list doesn't depend on a segment, so choosing a row goes back to the mode that
    // does. It must precede LoadMRCABox, which passes SelectBy to ShowRelatives.
    if (isValid && SelectBy == AllICW) SelectBy = ICWOnSegment;
    if (selected == SelectedMatch) return;
    SelectedMatch = selected;
    LoadMRCABox();
}

void MRCAContainer::LoadMRCABox() {
    if (SelectedMatch < 0 || SelectedMatch >= MatchList->RowCount()) return;
    const int row = int(SelectedMatch);
    // The row's tag holds the segment's id, so the data come from the stored record and not from
    // the list's cells, which may be older.
    std::optional<RowSet> match = Globals::GetMatch(MatchList->RowTag(row).toLongLong());
    if (!match) {
        ShowNoSegment();
        return;
    }
    Globals::SetWaitCursor();
    DNAComparison->setText(SegmentTitleOf(row, *match));
    const qint64 profileId = match->Integer("ProfileId");
    // The tree is read again only for another profile or another form of names. Emptying SideSet
    // is part of this: going from a P segment of one profile to a P segment of another,
    // btnP_Action would otherwise return early and leave the first profile's ancestors in the
    // popups.
    if (profileId != MatchProfileId || ShownNames::Form() != m_choiceNameForm) {
        LoadAncestorList(profileId);
        MatchProfileId = profileId;
        m_choiceNameForm = ShownNames::Form();
        SideSet = "";
    }
    MatchNote->setText(match->Text("Notes"));
    Hidden->setChecked(match->Boolean("isHidden"));
    const QString side = match->Text("Side").toUpper();
    if (SideButton(side))
        TurnOnSide(side);
    else
        TurnOffSides();
    // Must follow the side button, whose handler resets both popups to their prompts and would
    // undo the rows chosen here.
    FindGroup(*match);
    // Taken from the controls after all are set, not from the record. A stored MRCA missing from
    // the popup shows as index 0, and a snapshot of what is shown keeps that from counting as an
    // edit.
    m_shown = {match->Integer("Id"),         CheckedSide(),
               GroupName->currentText(),     PaternalMRCA->currentIndex(),
               MaternalMRCA->currentIndex(), MatchNote->text(),
               Hidden->isChecked()};
    ShowRelatives(SelectBy);
    Globals::SetPointerCursor();
}

// The row's segment is gone (deleted elsewhere since the list was read): the
// box shows no segment, so that nothing shown or saved is another segment's.
void MRCAContainer::ShowNoSegment() {
    // The default id of -1 makes HasSegmentEdits answer false, so leaving this state asks nothing.
    m_shown = {};
    DNAComparison->setText("No Segment Selected");
    TurnOffSides();
    GroupName->setCurrentIndex(-1);
    GroupName->setEditText({});
    MatchNote->setText({});
    Hidden->setChecked(false);
    OverlappingSegmentList->DeleteAllRows();
    SetBoxesEnabled(false);
}

// Popup choices are compared by index, and changing the side refills the popups. Going from P to M
// and back to P therefore still counts as an edit if an MRCA had been chosen, since the popup is
// back at its prompt.
bool MRCAContainer::HasSegmentEdits() const {
    if (m_shown.id < 0) return false;
    return MatchNote->text() != m_shown.notes || GroupName->currentText() != m_shown.group ||
           CheckedSide() != m_shown.side || PaternalMRCA->currentIndex() != m_shown.paternalIndex ||
           MaternalMRCA->currentIndex() != m_shown.maternalIndex ||
           Hidden->isChecked() != m_shown.hidden;
}

bool MRCAContainer::MayDropSegmentEdits() {
    if (!HasSegmentEdits()) return true;
    if (!Globals::YesNo("DNA Segment Changed",
                        "The DNA segment has changed.  Do you want to go on without saving?"))
        return false;
    // Dropped: the box shows the stored segment again, so that nothing asks twice.
    LoadMRCABox();
    return true;
}

// The SNP count has no column in the list, so it alone comes from the stored record.
QString MRCAContainer::SegmentTitleOf(int row, const RowSet& match) const {
    const auto cell = [this, row](int column) { return MatchList->Cell(row, column); };
    return "Matches " + cell(kProfileColumn) + " on Chr " +
           Globals::ChromosomeName(Globals::LeadingInteger(cell(kChrColumn))) + " from " +
           cell(kStartColumn) + " to " + cell(kEndColumn) + " (" + cell(kCMsColumn) + " cMs " +
           QString::number(match.Integer("SNPs")) + " SNPs)";
}

void MRCAContainer::LoadAncestorList(qint64 profileId) {
    const QVector<ProfileTreePerson> tree = ProfileTreeReader::ReadProfileTree(profileId);
    mlist.clear();
    plist.clear();
    // Both lists are empty by now, so a profile without a tree offers nothing but the prompts.
    if (tree.isEmpty()) return;
    for (QWidget* control : std::initializer_list<QWidget*>{MaternalMRCA, PaternalMRCA, GroupName})
        control->setEnabled(true);
    for (const ProfileTreePerson& person : tree) {
        // The profile person (generation 0) is no common ancestor.
        if (person.Generation < 1) continue;
        // Maternal alone gives M, both flags give B, and everything else gives P. A B ancestor
        // goes into both lists below, so it is offered for either side.
        const QString side = !person.isMaternal ? "P" : person.isPaternal ? "B" : "M";
        const AncestorList ancestor(person.Id, person.Name, person.Generation, side, person.GrpName,
                                    person.Sex);
        if (side != "P") mlist.append(ancestor);
        if (side != "M") plist.append(ancestor);
    }
    MatchNote->setFocus();
}

void MRCAContainer::AddAncestorsToList(const QVector<AncestorList>& first,
                                       const QVector<AncestorList>& second) {
    ResetPopup(PaternalMRCA, kMalePrompt);
    ResetPopup(MaternalMRCA, kFemalePrompt);
    PaternalMRCA->setEnabled(true);
    MaternalMRCA->setEnabled(true);
    ShownNames shown;
    for (const QVector<AncestorList>* list : {&first, &second}) {
        for (const AncestorList& person : *list) {
            // The popup follows the ancestor's sex, not the side: a man on the maternal side is
            // offered in PaternalMRCA. A person whose sex is neither F nor M is left out.
            CustomPopupMenu* popup =
                person.Sex.compare("F", Qt::CaseInsensitive) == 0   ? MaternalMRCA
                : person.Sex.compare("M", Qt::CaseInsensitive) == 0 ? PaternalMRCA
                                                                    : nullptr;
            if (!popup) continue;
            popup->addItem(MRCATexts::ChoiceText(shown.Of(person.Name), person.Generation),
                           person.Id);
            // The row carries a second text with the unaltered name, because the visible one may
            // follow the privacy option. Lookups and the removal of duplicates go by this stored
            // text.
            popup->setItemData(popup->count() - 1,
                               MRCATexts::ChoiceText(person.Name, person.Generation),
                               kStoredChoiceRole);
        }
    }
    RemoveAdjacentDuplicates(PaternalMRCA);
    RemoveAdjacentDuplicates(MaternalMRCA);
}

void MRCAContainer::ClearPopups() {
    ResetPopup(PaternalMRCA, kMalePrompt);
    ResetPopup(MaternalMRCA, kFemalePrompt);
}

void MRCAContainer::ClearAncestors() {
    // SelectedMatch stays: the box still shows that row, and reloads of it must go on working.
    ClearPopups();
    // An empty SideSet matches no side, so the next P or M handler refills the popups.
    SideSet = "";
}

void MRCAContainer::FindGroup(const RowSet& row) {
    pMRCA = row.Text("Paternal_MRCA");
    mMRCA = row.Text("Maternal_MRCA");
    const QString stored = row.Text("Grp");
    // The cleaned name serves only to find the list entry; the field shows the group as stored.
    const QString group = Globals::CleanGroupName(stored);
    int listed = -1;
    for (int at = 0; !group.isEmpty() && at < GroupName->count(); ++at) {
        if (GroupName->itemText(at).compare(group, Qt::CaseInsensitive) != 0) continue;
        listed = at;
        break;
    }
    GroupName->setCurrentIndex(listed);
    // Has to come after setCurrentIndex, which changes the edit text itself: index -1 would leave
    // the field empty for a group that isn't listed.
    GroupName->setEditText(stored);
    PaternalMRCA->setCurrentIndex(RowWithText(PaternalMRCA, pMRCA));
    MaternalMRCA->setCurrentIndex(RowWithText(MaternalMRCA, mMRCA));
}

// Side buttons

void MRCAContainer::btnP_Action() {
    // Popups that already hold this side's ancestors are left alone, along with the rows chosen in
    // them.
    if (!btnP->isChecked() || SideSet.compare("P", Qt::CaseInsensitive) == 0) return;
    SideSet = "P";
    AddAncestorsToList(plist);
}

void MRCAContainer::btnM_Action() {
    if (!btnM->isChecked() || SideSet.compare("M", Qt::CaseInsensitive) == 0) return;
    SideSet = "M";
    AddAncestorsToList(mlist);
}

// Unlike P and M, this refills on every run, maternal ancestors first, so a chosen MRCA falls back
// to the prompt.
void MRCAContainer::btnBoth_Action() {
    if (!btnBoth->isChecked()) return;
    ClearAncestors();
    SideSet = "B";
    AddAncestorsToList(mlist, plist);
}

// No ancestors are added, so both popups offer only their prompts.
void MRCAContainer::btnIBS_Action() {
    if (!btnIBS->isChecked()) return;
    ClearAncestors();
    SideSet = "I";
}

void MRCAContainer::btnUnknown_Action() {
    if (!btnUnknown->isChecked()) return;
    ClearAncestors();
    SideSet = "?";
}

// Codes must be upper case, as LoadMRCABox makes them. Anything else, an empty side included,
// gives nullptr, which callers have to check before TurnOnSide.
CustomRadioButton* MRCAContainer::SideButton(const QString& side) const {
    if (side == "P") return btnP;
    if (side == "M") return btnM;
    if (side == "B") return btnBoth;
    if (side == "I") return btnIBS;
    if (side == "?") return btnUnknown;
    return nullptr;
}

QString MRCAContainer::CheckedSide() const {
    for (const char* side : {"P", "M", "B", "I", "?"}) {
        if (SideButton(side)->isChecked()) return side;
    }
    return {};
}

void MRCAContainer::TurnOnSide(const QString& side) {
    CustomRadioButton* button = SideButton(side);
    // Turning on a button that is on already emits nothing.
    if (!button->isChecked()) {
        button->setChecked(true);
        return;
    }
    RunSideHandler(button);
}

void MRCAContainer::RunSideHandler(const CustomRadioButton* button) {
    if (button == btnP) btnP_Action();
    if (button == btnM) btnM_Action();
    if (button == btnBoth) btnBoth_Action();
    if (button == btnIBS) btnIBS_Action();
    if (button == btnUnknown) btnUnknown_Action();
}

// A stored side outside the codes: no button on, and no ancestors offered.
void MRCAContainer::TurnOffSides() {
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for the
    // loop and restored after it.
    m_sides->setExclusive(false);
    for (QAbstractButton* button : m_sides->buttons()) button->setChecked(false);
    m_sides->setExclusive(true);
    ClearAncestors();
}

