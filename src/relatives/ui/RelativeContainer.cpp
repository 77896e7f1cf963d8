/*
 * Loads a relative into the form of the relative page, clears the form and decides when the shown
 * data must be read again. LoadRelativeRecord first asks CheckForChange whether it may leave the
 * current data, then fills the controls while m_isFilling is true, so that their change signals do
 * not count as edits. Once they are filled, ShownValues goes into m_loaded as the baseline.
 * ShowChanges reloads after changes made elsewhere or, while edits are pending, sets m_isStale for
 * OnPageChange. When no record can be read, ShowNoRelative empties and disables the form.
 */
#include "relatives/ui/RelativeContainer.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSet>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <algorithm>

#include "ancestors/ui/AhnentafelContainer.h"
#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "common/Dates.h"
#include "common/GroupNames.h"
#include "common/MRCANotes.h"
#include "common/Names.h"
#include "common/ProfileLookups.h"
#include "common/RecordLookups.h"
#include "common/Relationships.h"
#include "common/RelativeStatus.h"
#include "common/SourceLookups.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "relatives/RelativeCriteria.h"
#include "relatives/RelativeTexts.h"
#include "relatives/ui/LinkControl.h"
#include "relatives/ui/MergeContainer.h"
#include "relatives/ui/NotesContainer.h"
#include "segments/ui/MRCAContainer.h"
#include "ui/ContextMenus.h"
#include "ui/CustomButton.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomComboBox.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomTextField.h"
#include "ui/ListBox.h"
#include "ui/TabContainer.h"

namespace {

// Relative status codes run from 0 to 15.
constexpr qint64 kStatusCount = 16;

// With no current profile this gives -1, so callers can pass it to a lookup without a check of
// their own.
qint64 CurrentProfileId() { return MainLink::Current().CurrentProfileId().value_or(-1); }

}  // namespace

void RelativeContainer::ConnectControls() {
    // These two fields can show disguised names, so they go through NameEdit, which ignores their
    // changes under the privacy option. The other fields go straight to NoteEdit.
    for (CustomTextField* field : {Relative_Name, Contact})
        connect(field, &CustomTextField::textChanged, this, &RelativeContainer::NameEdit);
    for (CustomTextField* field :
         {Phone, Sex, Paternal_Haplogroup, Maternal_Haplogroup, UserDefined})
        connect(field, &CustomTextField::textChanged, this, &RelativeContainer::NoteEdit);
    for (QPlainTextEdit* area : {Ethnicity, Note, SurnameList, FamilyLocations})
        connect(area, &QPlainTextEdit::textChanged, this, &RelativeContainer::NoteEdit);
    ConnectQuoteRemoval();
    connect(FamilyGroup, &CustomComboBox::Change, this, &RelativeContainer::NoteEdit);
    // The signal clicked comes only from the user, not from setChecked, so loading or clearing the
    // form does not run this handler.
    connect(ProfileMRCA, &QCheckBox::clicked, this, &RelativeContainer::ProfileMRCA_MouseUp);
    connect(Links, &LinkControl::EmailChanged, this, &RelativeContainer::NoteEdit);
    connect(btnSave, &CustomButton::MouseUp, this, &RelativeContainer::btnSave_MouseUp);
    connect(btnAdd, &CustomButton::MouseUp, this, &RelativeContainer::btnAdd_MouseUp);
    connect(btnDeleteRelative, &CustomButton::MouseUp, this,
            &RelativeContainer::btnDeleteRelative_MouseUp);
    connect(btnAbout, &TabContainer::MouseUp, this, &RelativeContainer::btnAbout_MouseUp);
    connect(btnCompare, &TabContainer::MouseUp, this, &RelativeContainer::btnCompare_MouseUp);
    connect(btnDNACompare, &TabContainer::MouseUp, this, &RelativeContainer::btnDNACompare_MouseUp);
    connect(btnMergePage, &TabContainer::MouseUp, this, &RelativeContainer::btnMergePage_MouseUp);
    connect(btnAhnentafel, &TabContainer::MouseUp, this, &RelativeContainer::btnAhnentafel_MouseUp);
    // The rows are added in code order from 0, so a row's index is its status code. Inserting or
    // sorting rows would break that match.
    for (qint64 status = 0; status < kStatusCount; ++status)
        btnStatusSelect->addItem(Globals::ToStatusName(status));
    // A stored code without a row shows no row, and this name.
    btnStatusSelect->setPlaceholderText(Globals::ToStatusName(-1));
    // Set before the handler is connected, so that building the form does not look like a choice
    // by the user. Later changes by code, as in ShowNoRelative, do reach the handler.
    btnStatusSelect->setCurrentIndex(0);
    connect(btnStatusSelect, &QComboBox::currentIndexChanged, this,
            &RelativeContainer::btnStatusSelect_Change);
    SourceList->RowTextColor = [this](int row) {
        return Globals::SourceTextColor(SourceList->Cell(row, 1).toLongLong());
    };
    ConnectMenus();
    ConnectListControls();
    ConnectSearchControls();
    ConnectFamilyControls();
}

void RelativeContainer::ConnectMenus() {
    // Gives a control a context menu: entries builds the choices for the clicked point, and action
    // gets the chosen one. The area is the widget whose coordinates the point uses; for a list
    // that is its viewport, not the list itself.
    auto offer = [this](QWidget* control, QWidget* area, auto entries, auto action) {
        control->setContextMenuPolicy(Qt::CustomContextMenu);
        // Captures by copy, because the parameters of offer are gone by the time a menu is
        // requested.
        connect(control, &QWidget::customContextMenuRequested, this, [=](QPoint at) {
            const QString chosen =
                ContextMenus::Choose(control, entries(at), area->mapToGlobal(at));
            // An empty choice means that the menu was closed without a pick.
            if (!chosen.isEmpty()) action(chosen);
        });
    };
    offer(
        SourceList, SourceList->viewport(),
        [this](QPoint at) { return SourceList_ConstructContextualMenu(at); },
        [this](const QString& item) { SourceList_ContextualMenuAction(item); });
    offer(
        FamilyGroup, FamilyGroup, [this](QPoint) { return FamilyGroup_ConstructContextualMenu(); },
        [this](const QString& item) { FamilyGroup_ContextualMenuAction(item); });
    for (CustomTextField* field :
         {Relative_Name, Contact, Paternal_Haplogroup, Maternal_Haplogroup, UserDefined})
        offer(
            field, field, [this, field](QPoint) { return Field_ConstructContextualMenu(field); },
            [this, field](const QString& item) { Field_ContextualMenuAction(field, item); });
}

void RelativeContainer::NoteEdit() {
    // Filling the controls from the database raises the same signals as typing; the flag tells the
    // two apart.
    if (!m_isFilling) isDataChanged = true;
}

void RelativeContainer::NameEdit() {
    // A disguised name is no edit of the stored one.
    if (!App::Options.Privatize) NoteEdit();
}

// Page protocol

void RelativeContainer::OnPageChange() {
    // Only the first visit loads the relative of the last session. Later visits keep the relative
    // shown and read it again only when a change was held back and no edits are pending by now.
    if (RelativeId == -1)
        LoadRelativeRecord(App::Options.LastRelativeId, -1);
    else if (m_isStale && !HasPendingEdits())
        ReloadShownRelative();
}

// Ignores changes that this page wrote itself, kinds of data it does not show, changes that do not
// touch the shown relative, and any change while no record is loaded.
void RelativeContainer::ShowChanges(const RecordChanges& changes) {
    const unsigned shown = RecordChanges::Fields | RecordChanges::Segments | RecordChanges::Notes |
                           RecordChanges::ProfileLinks;
    if (changes.writer == this || !(changes.kinds & shown) || !changes.Touches(RelativeId) ||
        !RelativeRecord)
        return;
    if (HasPendingEdits())
        m_isStale = true;
    else
        ReloadShownRelative();
}

// Edits are tracked in several places: the fields of this page, the links, the notes and the
// segments. A new part with edits of its own must be added here, or a reload could discard them.
bool RelativeContainer::HasPendingEdits() const {
    return isDataChanged || Links->FTChanged || Links->ProfileLinkChanged ||
           RelativeResearch->hasDataChanged || AssignMRCAs->HasSegmentEdits();
}

void RelativeContainer::ReloadShownRelative() {
    m_isStale = false;
    // Loading a relative goes back to the newest notes page, so the page shown is remembered and
    // put back afterwards.
    const qint64 notePage = RelativeResearch->NotesId;
    if (LoadRelativeRecord(RelativeId, -1)) RelativeResearch->LoadNotes(notePage);
}

void RelativeContainer::OnProfileChange() {
    // The main window saved the pending edits before the profile changed, so
    // that a profile's note is stored for its own profile.
    if (!App::AppLoaded || RelativeId < 0) return;
    // Covers the whole refresh, as the calls below change fields such as Contact that would
    // otherwise report edits.
    const QScopedValueRollback<bool> filling(m_isFilling, true);
    ReadRelativeRecord(RelativeId);
    if (!RelativeRecord) {
        ShowNoRelative();
        return;
    }
    try {
        ReadMRCANote();
        LoadRelativeToProfileData();
        Links->LoadRelativeLinks(RelativeId, RelativeRecord->Boolean("ConvertedLinks"));
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException({}, error, false);
    }
    // The note shown now is the new profile's; other edits that a failed save left stay edits.
    const QHash<QString, QVariant> shown = ShownValues();
    // Only these three columns get a new baseline. Taking over all of the shown values would make
    // other unsaved edits look like loaded data.
    for (const char* column : {"Short_Note", "ProfileMRCA", "Contact_Name"})
        m_loaded.insert(column, shown.value(column));
}

// Going to a relative

bool RelativeContainer::LoadRelativeRecord(qint64 relativeId, qint64 segmentId) {
    if (!MainLink::Current().CurrentProfileId()) return true;
    ScrollToKey = -1;
    if (relativeId < 0) return true;
    // Must come before RelativeId changes, because pending edits belong to the relative shown
    // until now.
    if (!CheckForChange(false)) return false;
    Links->LoadSources();
    // Removing the id first keeps it in the list once, at the end: going to 7 with 4, 7, 9 in the
    // list gives 4, 9, 7.
    LastRelative.removeAll(relativeId);
    LastRelative.append(relativeId);
    if (relativeId == RelativeId) {
        // Loading the same relative again without a wanted segment keeps the selected one, whose
        // id is the tag of its row.
        if (segmentId == -1 && AssignMRCAs->MatchList->ListIndex() >= 0)
            segmentId =
                AssignMRCAs->MatchList->RowTag(AssignMRCAs->MatchList->ListIndex()).toLongLong();
    } else {
        // The selection, the overlaps and the comparison text belong to the relative being left.
        AssignMRCAs->SelectedMatch = -1;
        AssignMRCAs->OverlappingSegmentList->DeleteAllRows();
        AssignMRCAs->DNAComparison->setText("No Segment Selected");
        AssignMRCAs->SegmentsLabel->setText("Right click to set Relative's Display Option");
        // Set before the loading starts, since the notes and the links read their data by this id.
        RelativeId = relativeId;
        RelativeKey->setText(QString::number(relativeId));
        App::Options.LastRelativeId = relativeId;
    }
    AssignMRCAs->MutuallyICW = false;
    // Starts only after the check for changes and lasts to the end of the method, so it also
    // covers the clearing after an error.
    const QScopedValueRollback<bool> filling(m_isFilling, true);
    try {
        LoadStoredRelative(relativeId, segmentId);
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException({}, error, false);
        // Nothing of a relative half loaded, or of the one before, may be saved over this one.
        ShowNoRelative();
    }
    return true;
}

// The order matters: the record comes first because the other steps read it, and the baseline is
// taken after the steps that fill the fields. An exception on the way leaves the half-filled form
// to the caller, which clears it.
void RelativeContainer::LoadStoredRelative(qint64 relativeId, qint64 segmentId) {
    m_isStale = false;
    ReadRelativeRecord(relativeId);
    if (!RelativeRecord) {
        ShowNoRelative();
        return;
    }
    aPagePanel->setEnabled(true);
    LoadRelativeBasics();
    // Must follow LoadRelativeBasics: it puts the administrator's name into Contact only if that
    // field is still empty after the stored values are shown.
    LoadRelativeToProfileData();
    Links->LoadRelativeLinks(RelativeId, RelativeRecord->Boolean("ConvertedLinks"));
    AssignMRCAs->btnCalc->setChecked(App::Options.CalcRelationship);
    AssignMRCAs->LoadMatches(relativeId, segmentId);
    AhnentafelPage->LoadListBox();
    isDataChanged = false;
    // Taken from the controls, not from the record, so that values the form changes or adds while
    // loading do not count as edits.
    m_loaded = ShownValues();
    btnDeleteRelative->setEnabled(true);
    MergeRelatives->LoadToRelative(relativeId, ShowRelativeList->currentText(), SelectedRelative);
}

void RelativeContainer::ReadRelativeRecord(qint64 relativeId) {
    // Dropped first, so that a missing row or an exception leaves no record instead of the
    // previous relative's.
    RelativeRecord.reset();
    std::optional<RowSet> row = Globals::ToRelative(relativeId);
    if (row) RelativeRecord.emplace(std::move(*row));
}

// RelativeId keeps its value; the empty RelativeRecord is what marks that nothing is loaded, and
// ShowChanges then ignores further changes.
void RelativeContainer::ShowNoRelative() {
    ClearRelativeFields();
    // What the form clear keeps belongs to the previous relative here.
    const QScopedValueRollback<bool> filling(m_isFilling, true);
    AncestryDetails->clear();
    btnStatusSelect->setCurrentIndex(-1);
    StatusDate->clear();
    ProfileMRCA->setChecked(false);
    isLocked = false;
    RelativeRecord.reset();
    aPagePanel->setEnabled(false);
    btnDeleteRelative->setEnabled(false);
}

// Loading the fields

void RelativeContainer::LoadRelativeBasics() {
    Relative_Name->setFocus();
    ShowStoredFields(*RelativeRecord);
    LockPrivatisedFields();
    RelativeResearch->LoadNotes(-1);
    LoadRelativeAncestors();
    lblCommon->setText("Surnames in Common");
    Summary->clear();
    LoadRelativeKeys(RelativeId);
}

void RelativeContainer::ShowNote(const QString& note) {
    // A note whose lines name persons shows them disguised under the privacy
    // option; the note behind it is the one that is kept and saved.
    m_note = note;
    m_shownNote = MRCANotes::Shown(note);
    // The read-only state does two jobs: it keeps the user from editing a disguised note, and it
    // tells NoteText that the real note is in m_note.
    Note->setReadOnly(m_shownNote != note);
    // Setting an equal text again would only move the caret and raise a change signal.
    if (Note->toPlainText() != m_shownNote) Note->setPlainText(m_shownNote);
}

// Gives the text to be kept, not always the one seen. If "Anna" is shown as "A." and the area
// still holds "A.", the result is "Anna"; in an editable area it is the text as it stands.
QString RelativeContainer::NoteText() const {
    const QString shown = Note->toPlainText();
    return Note->isReadOnly() && shown == m_shownNote ? m_note : shown;
}

void RelativeContainer::LockPrivatisedFields() {
    // What these show under the privacy option is a disguise; the stored
    // values stay in RelativeRecord and are never replaced by it.
    for (CustomTextField* field : {Relative_Name, Contact, Links->Email})
        field->setReadOnly(App::Options.Privatize);
}

void RelativeContainer::LoadGroupNames() {
    // Rebuilding the list empties the edit field, so its text, perhaps typed and not yet saved, is
    // kept and put back at the end.
    const QString shown = FamilyGroup->currentText();
    const QScopedValueRollback<bool> filling(m_isFilling, true);
    FamilyGroup->clear();
    FamilyGroup->setCurrentIndex(-1);
    FamilyGroup->addItems(Globals::GroupNameList());
    // Adding items to an empty combo box can select the first one, so the selection is removed
    // again before the text is restored.
    FamilyGroup->setCurrentIndex(-1);
    FamilyGroup->setEditText(shown);
}

void RelativeContainer::UpdateFamilyGroup(const QString& groupName) {
    // The group is stored already: no edit.
    const QScopedValueRollback<bool> filling(m_isFilling, true);
    FamilyGroup->setEditText(groupName);
    // The baseline moves along with the field, so that the group does not appear as a difference
    // later. An empty map means that no relative is loaded, and a single entry must not make it
    // look filled.
    if (!m_loaded.isEmpty()) m_loaded.insert("FamilyGroup", groupName);
    if (!m_read.isEmpty()) m_read.insert("FamilyGroup", groupName);
}

void RelativeContainer::LoadMRCAGroupNames() { AssignMRCAs->LoadGroupNames(); }

// The DNA summary

void RelativeContainer::LoadRelativeToProfileData() {
    AncestryDetails->clear();
    // Without a link between this relative and the profile the summary stays empty.
    std::optional<RowSet> link = Globals::ToProfileToRelative(RelativeId, CurrentProfileId());
    if (!link) return;
    QString relationship = link->Text("Relationship");
    qint64 segments = link->Integer("Segments");
    double sharedCM = link->Double("DNA_Shared");
    double largestCM = link->Double("Largest_Segment");
    // With segments of 20.5, 12 and 8 cM and no stored total, the query gives 3 segments, 40.5 cM
    // shared and 20.5 cM as the largest. Rows with Chr 23 are left out of all three. If the query
    // gives nothing, the stored numbers stay.
    if (sharedCM == 0) {
        // Totals never counted: shown as the segments give them; storing them
        // is left to the writers, as loading never writes.
        std::optional<RowSet> totals = App::GetData(
            "SELECT count(*) AS Segments, total(cMs) AS Shared, max(cMs) AS Largest FROM Matches "
            "WHERE RelativeId = ? AND ProfileId = ? AND Chr <> 23",
            {RelativeId, link->Integer("ProfileId")});
        if (totals) {
            segments = totals->Integer("Segments");
            sharedCM = totals->Double("Shared");
            largestCM = totals->Double("Largest");
        }
    }
    // A stored relationship takes precedence; one is calculated only when none is stored and there
    // is shared DNA to calculate it from.
    if (relationship.isEmpty() && sharedCM > 0) relationship = Globals::CalcRelationship(sharedCM);
    const QString admin = RelativeRecord ? RelativeRecord->Text("Ancestry_Admin") : QString();
    // Callers hold m_isFilling, so filling Contact here does not count as an edit. A contact that
    // is already there is not replaced.
    if (!admin.isEmpty() && Contact->text().isEmpty())
        Contact->setText(Globals::ToPrivitizedName(admin));
    AncestryDetails->setText(
        RelativeTexts::DNASummary(relationship, segments, sharedCM, largestCM));
}

// Clearing

void RelativeContainer::ClearRelativeForm() {
    // ClearRelativeFields sets the same flag again. A rollback restores the value it found, here
    // true, so the flag stays set for the rest of this method; a plain reset to false would end
    // the protection too early.
    const QScopedValueRollback<bool> filling(m_isFilling, true);
    Search->clear();
    RelativeList->DeleteAllRows();
    ClearRelativeFields();
    ChooseListCriterion(RelativeCriteria::kHideRow);
    isDataChanged = false;
}

// Empties the relative's data but leaves RelativeId, RelativeRecord, the status controls and the
// DNA summary alone; ShowNoRelative deals with the last three as well.
void RelativeContainer::ClearRelativeFields() {
    const QScopedValueRollback<bool> filling(m_isFilling, true);
    AssignMRCAs->ClearMatchForm();
    RelativeName->clear();
    AssignMRCAs->SegmentTitle->setText("DNA Segments");
    for (CustomTextField* field : {Relative_Name, Contact, Phone, Sex, Paternal_Haplogroup,
                                   Maternal_Haplogroup, UserDefined})
        field->clear();
    for (QPlainTextEdit* area : {Ethnicity, Note, FamilyLocations, SurnameList, Summary})
        area->clear();
    SourceList->DeleteAllRows();
    MergeRelatives->ResetMergeForm();
    RelativeAncestorList->DeleteAllRows();
    CommonSurnameList->DeleteAllRows();
    ConnectionList->DeleteAllRows();
    FamilyGroup->setEditText({});
    AhnentafelPage->RelativeListBox->DeleteAllRows();
    Links->ClearLinkControl();
    // A later save must not write these notes as an orphan page, or into another database.
    RelativeResearch->ClearNotes();
    // Without a relative there is no baseline; UpdateFamilyGroup relies on the maps being empty in
    // that case.
    m_loaded.clear();
    m_read.clear();
    isDataChanged = false;
}

// Tabs

void RelativeContainer::SetTabs(qint64 index) {
    // The position in this array is both the tab index and the page index of aPagePanel, so the
    // array, the tab constants and the pages must keep the same order.
    const TabContainer* tabs[] = {btnAbout, btnCompare, btnDNACompare, btnMergePage, btnAhnentafel};
    for (const TabContainer* tab : tabs) {
        QPalette caption = tab->lblCaption->palette();
        caption.setColor(QPalette::WindowText, App::NotSelectedColor);
        tab->lblCaption->setPalette(caption);
    }
    // An index outside the range leaves every tab unselected and the current page in place.
    if (index >= kAboutTab && index <= kAhnentafelTab) {
        QLabel* caption = tabs[index]->lblCaption;
        QPalette selected = caption->palette();
        selected.setColor(QPalette::WindowText, App::SelectedColor);
        caption->setPalette(selected);
        aPagePanel->setCurrentIndex(int(index));
    }
    // Focus goes to the search field after each switch; a handler that wants it elsewhere must set
    // it after this call.
    Search->setFocus();
}

// Selects the first candidate, if there is one, and opens the merge tab in either case. Only the
// two searches for identical entries report an empty result; other criteria just show the empty
// list.
void RelativeContainer::ShowMergeCandidates(const QString& criterion) {
    ListBox* candidates = MergeRelatives->MergeFromList;
    if (candidates->RowCount() > 0) candidates->SetListIndex(0);
    SetTabs(kMergeTab);
    if (candidates->RowCount() > 0) return;
    if (criterion.compare(RelativeCriteria::kIdenticalNames, Qt::CaseInsensitive) == 0)
        Globals::ShowMsg("No relatives of identical names were found");
    else if (criterion.compare(RelativeCriteria::kIdenticalEmails, Qt::CaseInsensitive) == 0)
        Globals::ShowMsg("No relatives of identical e-mail addresses were found");
}

void RelativeContainer::OfferForMerge(const QVector<qint64>& relativeIds) {
    // "Hide Relative List" empties the page's list; the candidates it gave go with it.
    ChooseListCriterion(RelativeCriteria::kHideRow);
    MergeRelatives->MergeFromList->DeleteAllRows();
    AddRelativeListRows(relativeIds);
    // Comes last because it selects the first row and therefore needs the list already filled.
    ShowMergeCandidates({});
}

void RelativeContainer::btnAbout_MouseUp(int, int) {
    SetTabs(kAboutTab);
    // Must follow SetTabs, which puts the focus into the search field.
    RelativeResearch->SetNotesFocus();
}

void RelativeContainer::btnCompare_MouseUp(int, int) { SetTabs(kFamilyTab); }

void RelativeContainer::btnDNACompare_MouseUp(int, int) { SetTabs(kDNATab); }

void RelativeContainer::btnMergePage_MouseUp(int, int) { SetTabs(kMergeTab); }

void RelativeContainer::btnAhnentafel_MouseUp(int, int) {
    SetTabs(kAhnentafelTab);
    // The list is read again on each visit to the tab, in addition to the load that comes with a
    // new relative.
    AhnentafelPage->LoadListBox();
    if (isLocked)
        MainLink::Current().SetStatus(
            "Ahnentafel is locked to prevent changes of data by Imports.");
}
