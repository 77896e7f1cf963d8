// Saving the relative page's edits, and adding and deleting relatives.

#include <QLabel>
#include <QPlainTextEdit>
#include <QScopedValueRollback>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "common/CascadingDeletes.h"
#include "common/Dates.h"
#include "common/Lists.h"
#include "common/Names.h"
#include "common/ProfileLookups.h"
#include "common/RecordLookups.h"
#include "common/RelativeSearch.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/Transaction.h"
#include "relatives/ui/LinkControl.h"
#include "relatives/ui/MergeContainer.h"
#include "relatives/ui/NewRelativeAdd.h"
#include "relatives/ui/NotesContainer.h"
#include "relatives/ui/RelativeContainer.h"
#include "relatives/ui/RelativeListContainer.h"
#include "segments/ui/MRCAContainer.h"
#include "ui/CustomButton.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomComboBox.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomTextField.h"
#include "ui/ListBox.h"
#include "ui/Main.h"
#include "ui/PagePanel.h"
#include "ui/Windows.h"

namespace {

// The Relatives columns that the page writes, in the order of their write.
const QStringList kSavedColumns{
    "Relative_Name",    "Contact_Name",         "Contact_Phone",       "Sex",
    "Ethnicity",        "Paternal_Haplogroup",  "Maternal_Haplogroup", "Short_Note",
    "Family_Locations", "Contact_Email",        "Surname_List",        "Status",
    "Status_Date",      "Ahnentafel_is_Locked", "FamilyGroup",         "UserDefined"};
// Shown in a disguised form under the privacy option, so never written then.
const QStringList kPrivatisedColumns{"Relative_Name", "Contact_Name", "Contact_Email"};
const QStringList kTrimmedColumns{"Relative_Name", "Contact_Name",        "Contact_Phone",
                                  "Sex",           "Paternal_Haplogroup", "Maternal_Haplogroup"};
// The check box that says whose MRCA note the note box shows.
const QString kProfileNote = "ProfileMRCA";

const QString kNoRecord =
    "Relative data not saved.  The relative's record is no longer in the database.";
const QString kNoProfileLink =
    "Relative data not saved.  The relative has no DNA match with the current profile to keep a "
    "Profile Specific MRCA note.~Uncheck Profile Specific to save the note as the relative's "
    "MRCA note.";

// How a column keeps what the form shows.
QVariant StoredValue(const QString& column, const QVariant& shown) {
    if (kTrimmedColumns.contains(column)) return shown.toString().trimmed();
    if (column == "Family_Locations")
        return QString(shown.toString()).replace("\r\n", ":").replace('\n', ':').replace('\r', ':');
    if (column == "Surname_List") return QString(shown.toString()).replace(",", "; ");
    if (column == "Status_Date") return Globals::ToYYYYMMDD(shown.toString());
    return shown;
}

void RenameSegments(qint64 relativeId, const QString& name) {
    App::db->Execute("UPDATE Matches SET Relative_Name = ? WHERE RelativeId = ?",
                     {name, relativeId});
}

}  // namespace

QHash<QString, QVariant> RelativeContainer::ShownValues() const {
    return {{"Relative_Name", Relative_Name->text()},
            {"Contact_Name", Contact->text()},
            {"Contact_Phone", Phone->text()},
            {"Sex", Sex->text()},
            {"Ethnicity", Ethnicity->toPlainText()},
            {"Paternal_Haplogroup", Paternal_Haplogroup->text()},
            {"Maternal_Haplogroup", Maternal_Haplogroup->text()},
            {"Short_Note", NoteText()},
            {kProfileNote, ProfileMRCA->isChecked()},
            {"Family_Locations", FamilyLocations->toPlainText()},
            {"Contact_Email", Links->Email->text()},
            {"Surname_List", SurnameList->toPlainText()},
            {"Status", qint64(btnStatusSelect->currentIndex())},
            {"Status_Date", StatusDate->text()},
            {"Ahnentafel_is_Locked", isLocked},
            {"FamilyGroup", FamilyGroup->currentText()},
            {"UserDefined", UserDefined->text()}};
}

QStringList RelativeContainer::EditedColumns() const {
    const QHash<QString, QVariant> shown = ShownValues();
    QStringList edited;
    for (const QString& column : kSavedColumns) {
        if (App::Options.Privatize && kPrivatisedColumns.contains(column)) continue;
        if (column == "Short_Note") {
            // The general note, while the box shows it, when it is not the stored one.
            if (!ProfileMRCA->isChecked() && NoteText() != RelativeRecord->Text("Short_Note"))
                edited.append(column);
        } else if (shown.value(column) != m_loaded.value(column)) {
            edited.append(column);
        }
    }
    return edited;
}

bool RelativeContainer::SaveRelative() {
    const std::optional<qint64> profileId = MainLink::Current().CurrentProfileId();
    if (!profileId) {
        Globals::ShowMsg("Add Profile first");
        return false;
    }
    if (isDataChanged && !SaveEditedFields(*profileId)) return false;
    bool linksSaved = true;
    if (Links->FTChanged) linksSaved = Links->SaveTreeLink(false);
    if (Links->ProfileLinkChanged) linksSaved = Links->SaveProfileLink(false) && linksSaved;
    return linksSaved;
}

bool RelativeContainer::SaveEditedFields(qint64 profileId) {
    if (!RelativeRecord || m_loaded.isEmpty()) {
        Globals::ShowMsg(kNoRecord);
        return false;
    }
    if (SurnameList->toPlainText() != m_loaded.value("Surname_List")) {
        const QScopedValueRollback<bool> filling(m_isFilling, true);
        SurnameList->setPlainText(
            Globals::ToFormatedSurnameList(SurnameList->toPlainText(), ",").replace(";", ", "));
    }
    const QStringList columns = EditedColumns();
    QString refusal;
    try {
        Transaction transaction(*App::db);
        if (App::db->Query("SELECT Id FROM Relatives WHERE Id = ?", {RelativeId}).AfterLastRow())
            refusal = kNoRecord;
        else if (!WriteMRCANote(profileId))
            refusal = kNoProfileLink;
        if (refusal.isEmpty()) {
            WriteRelative(columns);
            transaction.Commit();
        }
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException({}, error, false);
        return false;
    }
    if (!refusal.isEmpty()) {
        Globals::ShowMsg(refusal);
        return false;
    }
    if (columns.contains("Relative_Name")) RelativeName->setText(Relative_Name->text());
    AssignMRCAs->LoadMRCABox();
    isDataChanged = false;
    if (std::optional<RowSet> row = Globals::ToRelative(RelativeId))
        RelativeRecord.emplace(std::move(*row));
    UpdateRelativeList(*RelativeRecord);
    m_loaded = ShownValues();
    return true;
}

void RelativeContainer::WriteRelative(const QStringList& columns) {
    if (columns.isEmpty()) return;
    const QHash<QString, QVariant> shown = ShownValues();
    QStringList assignments;
    QVariantList values;
    for (const QString& column : columns) {
        assignments.append(column + " = ?");
        values.append(StoredValue(column, shown.value(column)));
    }
    values.append(RelativeId);
    App::db->Execute("UPDATE Relatives SET " + assignments.join(", ") + " WHERE Id = ?", values);
    // The segments carry the name as typed.
    if (columns.contains("Relative_Name")) RenameSegments(RelativeId, Relative_Name->text());
}

bool RelativeContainer::WriteMRCANote(qint64 profileId) {
    const bool isProfileNote = ProfileMRCA->isChecked();
    const QString note = NoteText();
    // Only what the user changed here is written: a save of another field
    // keeps a note that the relative list has moved since the load.
    if (isProfileNote == m_loaded.value(kProfileNote).toBool() &&
        note == m_loaded.value("Short_Note"))
        return true;
    // Compared with what is stored, not with the load: the relative list may
    // have moved the note since.
    const RowSet link = App::db->Query(
        "SELECT Id, Specific_Note, MRCA_Note FROM RelativeToProfile WHERE RelativeId = ? AND "
        "ProfileId = ? ORDER BY Id LIMIT 1",
        {RelativeId, profileId});
    if (link.AfterLastRow()) {
        // Without the link only a profile note left as loaded goes unstored.
        return !isProfileNote ||
               (m_loaded.value(kProfileNote).toBool() && note == m_loaded.value("Short_Note"));
    }
    const bool wasProfileNote = link.Boolean("Specific_Note");
    if (isProfileNote && (!wasProfileNote || note != link.Text("MRCA_Note")))
        App::db->Execute(
            "UPDATE RelativeToProfile SET MRCA_Note = ?, Specific_Note = 1 WHERE Id = ?",
            {note, link.Integer("Id")});
    else if (!isProfileNote && wasProfileNote)
        App::db->Execute("UPDATE RelativeToProfile SET Specific_Note = 0 WHERE Id = ?",
                         {link.Integer("Id")});
    return true;
}

bool RelativeContainer::CheckForChange(bool flag) {
    if (!App::AppLoaded) return true;
    // The DNA Comparison tab's segment is saved by its own button, not with the page.
    if (!flag && !AssignMRCAs->MayDropSegmentEdits()) return false;
    const bool pagePending = isDataChanged || Links->FTChanged || Links->ProfileLinkChanged;
    if (!pagePending && !RelativeResearch->hasDataChanged) return true;
    auto dropEdits = [this] {
        isDataChanged = false;
        Links->FTChanged = false;
        Links->ProfileLinkChanged = false;
        RelativeResearch->hasDataChanged = false;
    };
    if (App::Options.ShowRelativeSaveMsg && !flag &&
        !Globals::YesNo("Relative Data Changed",
                        "Relative data changed.  Do you want save changes?",
                        "If no, data may be lost.")) {
        dropEdits();
        if (m_isStale) ReloadShownRelative();
        return true;
    }
    if (RelativeId < 0) {
        // No relative to store them for.
        dropEdits();
        return true;
    }
    bool saved = true;
    if (RelativeResearch->hasDataChanged) saved = RelativeResearch->SaveNotes();
    if (pagePending) saved = SaveRelative() && saved;
    // After a failure, reported where it happened, the edits stay pending.
    if (!saved) return false;
    dropEdits();
    // The Merge tab's grid shows what is stored now, so no old value is ticked over it.
    MergeRelatives->ReloadToValues();
    MainLink::Current().SetStatus(Relative_Name->text() + " data updated");
    if (m_isStale) ReloadShownRelative();
    return true;
}

void RelativeContainer::btnSave_MouseUp(int, int) { CheckForChange(true); }

void RelativeContainer::UpdateRelativeName(qint64 relativeId, const QString& name) {
    if (relativeId == RelativeId) RelativeName->setText(Globals::ToPrivitizedName(name));
    try {
        RenameSegments(relativeId, name);
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException({}, error, false);
    }
}

void RelativeContainer::UpdateRelativeList(const RowSet& row) {
    RelativeListContainer* listPage = Main::Instance().DetailedList();
    ListBox* list = listPage->RelativeListBox;
    int replaced = 0;
    for (int each = list->RowCount() - 1; each >= 0; --each) {
        if (list->RowTag(each).toLongLong() != RelativeId) continue;
        list->RemoveRow(each);
        ++replaced;
    }
    if (replaced == 0) return;
    for (int each = 0; each < replaced; ++each) listPage->AddRelativeListRow(row);
    list->Sort();
}

// Adding and deleting

void RelativeContainer::btnAdd_MouseUp(int, int) {
    if (!CheckForChange(true)) return;
    Globals::ShutDown(App::AddRelativeWindow);
    NewRelativeAdd window(*this, this->window());
    App::AddRelativeWindow = &window;
    window.ShowPageRelative();
    Globals::ShowWindow(&window);
    App::AddRelativeWindow = nullptr;
}

void RelativeContainer::btnDeleteRelative_MouseUp(int, int) {
    if (RelativeId < 0 || Globals::IsProfileRelative(RelativeId, true)) return;
    const QString name = RelativeName->text();
    if (!Globals::YesNo("Delete Relative?",
                        "Delete " + name + " and all associated data from the database?",
                        "This will permanently remove DNA match segments, ICWs and "
                        "Triangulations for this relative as well."))
        return;
    // A failed delete was reported and changed nothing: the page keeps the relative.
    if (!Globals::DeleteRelative(RelativeId)) return;
    RelativeId = -1;
    btnDeleteRelative->setEnabled(false);
    Globals::ShowMsg(name + " records deleted");
    ClearRelativeForm();
    isDataChanged = false;
}
