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
#include "common/MRCANotes.h"
#include "common/Names.h"
#include "common/ProfileLookups.h"
#include "common/RecordLookups.h"
#include "common/RelativeSearch.h"
#include "common/RelativeStatus.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/Transaction.h"
#include "relatives/RelativeTexts.h"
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

// The Relatives columns that the page writes, in the order of their write,
// with the name that a question about the field gives it.
const QVector<QPair<QString, QString>> kSavedFields{{"Relative_Name", "Relative Name"},
                                                    {"Contact_Name", "Contact's Name"},
                                                    {"Contact_Phone", "Contact's Phone #"},
                                                    {"Sex", "Relative's Gender"},
                                                    {"Ethnicity", "Ethnicity"},
                                                    {"Paternal_Haplogroup", "Paternal Haplogroup"},
                                                    {"Maternal_Haplogroup", "Maternal Haplogroup"},
                                                    {"Short_Note", "MRCA Note"},
                                                    {"Family_Locations", "Family Locations"},
                                                    {"Contact_Email", "Email"},
                                                    {"Surname_List", "Surnames"},
                                                    {"Status", "Status"},
                                                    {"Status_Date", "Status Date"},
                                                    {"Ahnentafel_is_Locked", "Ahnentafel Lock"},
                                                    {"FamilyGroup", "Family Group"},
                                                    {"UserDefined", "User defined field"}};
// Shown in a disguised form under the privacy option, so never written then.
const QStringList kPrivatisedColumns{"Relative_Name", "Contact_Name", "Contact_Email"};
// StoredValue removes blanks around these values. The other columns it does not convert, such as
// Ethnicity and UserDefined, are kept exactly as typed.
const QStringList kTrimmedColumns{"Relative_Name", "Contact_Name",        "Contact_Phone",
                                  "Sex",           "Paternal_Haplogroup", "Maternal_Haplogroup"};
// The check box that says whose MRCA note the note box shows.
const QString kProfileNote = "ProfileMRCA";
// What was read of the note: the profile's own note marked by "~", else the general note.
const QString kReadNote = "MRCA note";

const QString kNoRecord =
    "Relative data not saved.  The relative's record is no longer in the database.";
// Shown when WriteMRCANote returns false: the box for a profile's own note is ticked, but no
// RelativeToProfile row exists to hold it.
const QString kNoProfileLink =
    "Relative data not saved.  The relative has no DNA match with the current profile to keep a "
    "Profile Specific MRCA note.~Uncheck Profile Specific to save the note as the relative's "
    "MRCA note.";

// Status codes from 0 to 15 have a row in the status popup. The list popup in
// RelativeContainerList.cpp keeps the same number for its own rows, so the two change together.
constexpr qint64 kStatusCount = 16;

QString FieldName(const QString& column) {
    for (const auto& [each, name] : kSavedFields)
        if (each == column) return name;
    return column;
}

// How a column keeps what the form shows.
QVariant StoredValue(const QString& column, const QVariant& shown) {
    // The line breaks are replaced with the pair first, so that "Oslo\r\nBergen" becomes
    // "Oslo:Bergen" and not a text with two colons. In the surname list each comma becomes a
    // semicolon and a blank: "Smith,Jones" is kept as "Smith; Jones".
    if (kTrimmedColumns.contains(column)) return shown.toString().trimmed();
    if (column == "Family_Locations")
        return QString(shown.toString()).replace("\r\n", ":").replace('\n', ':').replace('\r', ':');
    if (column == "Surname_List") return QString(shown.toString()).replace(",", "; ");
    if (column == "Status_Date") return Globals::ToYYYYMMDD(shown.toString());
    return shown;
}

// A shown value as a question names it.
QString QuestionText(const QString& column, const QVariant& shown) {
    if (column == "Status") return Globals::ToStatusName(shown.toLongLong());
    if (column == "Ahnentafel_is_Locked") return shown.toBool() ? "Locked" : "Not locked";
    return shown.toString();
}

// Matches holds its own copy of the relative's name, so a rename has to reach every segment of the
// relative or the two tables disagree.
void RenameSegments(qint64 relativeId, const QString& name) {
    App::db->Execute("UPDATE Matches SET Relative_Name = ? WHERE RelativeId = ?",
                     {name, relativeId});
}

}  // namespace

// The form's state at this moment, keyed like kSavedFields. Kept in m_loaded it is the base that
// edits are measured against, so a field added to the save needs an entry here. The profile check
// box has a key of its own and is not a column that is written.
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

// Keeps the values as stored, before any conversion for the form. The note comes separately,
// because the one in effect may belong to the profile's link instead of the Short_Note column.
QHash<QString, QVariant> RelativeContainer::ReadValues(const RowSet& row, const QString& note) {
    QHash<QString, QVariant> read;
    for (const auto& [column, name] : kSavedFields) {
        if (column == "Status")
            read.insert(column, row.Integer(column));
        else if (column == "Ahnentafel_is_Locked")
            read.insert(column, row.Boolean(column));
        else
            read.insert(column, row.Text(column));
    }
    read.insert(kReadNote, note);
    return read;
}

// Turns a stored value into what the form would show for it, so that stored values and typed ones
// can be compared alike. It runs opposite to StoredValue, and a new conversion in one usually
// needs its counterpart in the other.
QVariant RelativeContainer::ShownFromRead(const QString& column,
                                          const QHash<QString, QVariant>& read) {
    const QVariant value = read.value(column);
    if (kPrivatisedColumns.contains(column)) return Globals::ToPrivitizedName(value.toString());
    if (column == "Family_Locations") return RelativeTexts::FamilyLocations(value.toString());
    if (column == "Surname_List") return RelativeTexts::SurnameList(value.toString());
    if (column == "Status_Date") return Globals::ToYYYYMMDD(value.toString());
    if (column == "Status") {
        // A stored code without a row of the popup shows no row.
        const qint64 code = value.toLongLong();
        return code >= 0 && code < kStatusCount ? code : qint64(-1);
    }
    // The shown text comes from the note in effect, without its "~" mark, and not from the
    // Short_Note column.
    if (column == "Short_Note")
        return RelativeTexts::SplitMRCANote(read.value(kReadNote).toString()).text;
    return value;
}

void RelativeContainer::ShowRead(const QString& column, const QHash<QString, QVariant>& read) {
    // Marks the change as the page's own filling and not the user's typing. The former value comes
    // back on return, so a call made while a caller is filling does not end that caller's marking.
    const QScopedValueRollback<bool> filling(m_isFilling, true);
    const QVariant shown = ShownFromRead(column, read);
    const QString text = shown.toString();
    // Setting the text of a QPlainTextEdit discards its undo history and moves the cursor, so an
    // area whose text is already right is left alone.
    auto setArea = [](QPlainTextEdit* area, const QString& areaText) {
        if (area->toPlainText() != areaText) area->setPlainText(areaText);
    };
    if (column == "Relative_Name") {
        Relative_Name->setText(text);
        RelativeName->setText(text);
        AssignMRCAs->SegmentTitle->setText(RelativeTexts::DNASegmentsTitle(text));
    } else if (column == "Contact_Name") {
        Contact->setText(text);
    } else if (column == "Contact_Phone") {
        Phone->setText(text);
    } else if (column == "Sex") {
        Sex->setText(text);
    } else if (column == "Ethnicity") {
        setArea(Ethnicity, text);
    } else if (column == "Paternal_Haplogroup") {
        Paternal_Haplogroup->setText(text);
    } else if (column == "Maternal_Haplogroup") {
        Maternal_Haplogroup->setText(text);
    } else if (column == "Short_Note") {
        ShowNote(text);
        ProfileMRCA->setChecked(
            RelativeTexts::SplitMRCANote(read.value(kReadNote).toString()).isProfileSpecific);
    } else if (column == "Family_Locations") {
        setArea(FamilyLocations, text);
    } else if (column == "Contact_Email") {
        Links->Email->setText(text);
    } else if (column == "Surname_List") {
        setArea(SurnameList, text);
        LoadCommonSurnames(text, true, true);
    } else if (column == "Status") {
        // LastStatus takes the code as stored, even one for which the popup shows no row.
        LastStatus = read.value(column).toLongLong();
        btnStatusSelect->setCurrentIndex(int(shown.toLongLong()));
    } else if (column == "Status_Date") {
        StatusDate->setText(text);
    } else if (column == "Ahnentafel_is_Locked") {
        isLocked = shown.toBool();
    } else if (column == "FamilyGroup") {
        FamilyGroup->setEditText(text);
    } else if (column == "UserDefined") {
        UserDefined->setText(text);
    }
}

// m_read is renewed before the fields are filled, as it is also what a later save compares the
// database with to notice other writers.
void RelativeContainer::ShowStoredFields(const RowSet& row) {
    m_read = ReadValues(row, Globals::GetProfileMRCANote(
                                 MainLink::Current().CurrentProfileId().value_or(-1), RelativeId));
    for (const auto& [column, name] : kSavedFields) ShowRead(column, m_read);
}

// Renews only the note in m_read. The other values keep their earlier state, so edits waiting in
// other fields are still measured against what the page first read.
void RelativeContainer::ReadMRCANote() {
    m_read.insert(kReadNote, Globals::GetProfileMRCANote(
                                 MainLink::Current().CurrentProfileId().value_or(-1), RelativeId));
    ShowRead("Short_Note", m_read);
}

// A field counts as edited when the form differs from m_loaded, the form's own earlier state.
// Comparing with the stored value would report untouched fields too, since a list kept with colons
// is shown in another form. Disguised names and addresses are skipped under the privacy option,
// which keeps the disguise out of the database.
QStringList RelativeContainer::EditedColumns() const {
    const QHash<QString, QVariant> shown = ShownValues();
    QStringList edited;
    for (const auto& [column, name] : kSavedFields) {
        if (App::Options.Privatize && kPrivatisedColumns.contains(column)) continue;
        if (column == "Short_Note") {
            // The general note, while the box shows it, when it is not the one read.
            if (!ProfileMRCA->isChecked() && NoteText() != m_read.value(column))
                edited.append(column);
        } else if (shown.value(column) != m_loaded.value(column)) {
            edited.append(column);
        }
    }
    return edited;
}

// Ticking or clearing the box counts as an edit even with the same text, because it moves the note
// between the profile and the relative.
bool RelativeContainer::NoteEdited() const {
    return ProfileMRCA->isChecked() != m_loaded.value(kProfileNote).toBool() ||
           NoteText() != m_loaded.value("Short_Note");
}

bool RelativeContainer::SaveRelative() {
    const std::optional<qint64> profileId = MainLink::Current().CurrentProfileId();
    if (!profileId) {
        Globals::ShowMsg("Add Profile first");
        return false;
    }
    // A failure here ends the save before the links are tried. The fields are skipped altogether
    // when only a link was changed.
    if (isDataChanged && !SaveEditedFields(*profileId)) return false;
    bool linksSaved = true;
    if (Links->FTChanged) linksSaved = Links->SaveTreeLink(false);
    // SaveProfileLink stands on the left of the && so that it runs even after the tree link
    // failed; the result is true only if both succeeded.
    if (Links->ProfileLinkChanged) linksSaved = Links->SaveProfileLink(false) && linksSaved;
    return linksSaved;
}

// Gives nothing both for a deleted relative and for a database error. Either has been reported by
// then, so the caller just stops.
std::optional<QHash<QString, QVariant>> RelativeContainer::ReadStored(qint64 profileId) const {
    try {
        const RowSet row = App::db->Query("SELECT * FROM Relatives WHERE Id = ?", {RelativeId});
        if (row.AfterLastRow()) {
            Globals::ShowMsg(kNoRecord);
            return std::nullopt;
        }
        return ReadValues(row, Globals::GetProfileMRCANote(profileId, RelativeId));
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException({}, error, false);
        return std::nullopt;
    }
}

// Settles fields that another writer changed since the page read them. Columns whose stored value
// the user keeps are taken out of columns, and writesNote is cleared likewise for the note. False
// means that a question was answered with neither, and the whole save is given up before anything
// is written.
bool RelativeContainer::KeepEdits(const QHash<QString, QVariant>& stored, QStringList& columns,
                                  bool& writesNote) {
    const QHash<QString, QVariant> shown = ShownValues();
    // Answers are remembered by column so that Status_Date can follow Status without a second
    // question. This depends on kSavedFields, and so EditedColumns, naming Status before
    // Status_Date.
    QHash<QString, Globals::Kept> answers;
    // The loop runs over a copy, because columns loses entries inside it.
    for (const QString& column : QStringList(columns)) {
        if (column == "Short_Note" || stored.value(column) == m_read.value(column)) continue;
        const QVariant storedShown = ShownFromRead(column, stored);
        // If the other writer arrived at the same value as the user, there is nothing to choose.
        // It is tested both as shown and as stored, since either form may differ in blanks or
        // separators.
        if (storedShown == shown.value(column) ||
            stored.value(column) == StoredValue(column, shown.value(column)))
            continue;
        // The date goes with the status it dates.
        const Globals::Kept kept = column == "Status_Date" && answers.contains("Status")
                              ? answers.value("Status")
                              : Globals::AskWhichToKeep("relative's " + FieldName(column),
                                               QuestionText(column, storedShown),
                                               QuestionText(column, shown.value(column)));
        if (kept == Globals::Kept::Neither) return false;
        answers.insert(column, kept);
        if (kept == Globals::Kept::Stored) columns.removeAll(column);
    }
    const QString storedNote = stored.value(kReadNote).toString();
    // The shown note gets the same "~" mark as a read one. A ticked box with "aunt" gives "~aunt",
    // which equals a stored "~aunt" but not a general note "aunt", so a move between the two kinds
    // is noticed as well.
    const QString shownNote = (ProfileMRCA->isChecked() ? "~" : "") + NoteText();
    if (!writesNote || storedNote == m_read.value(kReadNote) || storedNote == shownNote)
        return true;
    switch (Globals::AskWhichToKeep("relative's " + FieldName("Short_Note"),
                                    MRCANotes::Shown(ShownFromRead("Short_Note", stored).toString()),
                                    Note->toPlainText())) {
        case Globals::Kept::Mine:
            return true;
        case Globals::Kept::Stored:
            writesNote = false;
            columns.removeAll("Short_Note");
            return true;
        case Globals::Kept::Neither:
            break;
    }
    return false;
}

bool RelativeContainer::SaveEditedFields(qint64 profileId) {
    // Without a record or a snapshot of the loaded form there is nothing to measure the edits
    // against, so nothing is written.
    if (!RelativeRecord || m_loaded.isEmpty()) {
        Globals::ShowMsg(kNoRecord);
        return false;
    }
    // An edited surname list is brought into its regular form before the comparisons, so that the
    // text shown, the text compared and the text stored are the same. An untouched list is not
    // reformatted, which would make it look edited.
    if (SurnameList->toPlainText() != m_loaded.value("Surname_List")) {
        const QScopedValueRollback<bool> filling(m_isFilling, true);
        SurnameList->setPlainText(
            Globals::ToFormatedSurnameList(SurnameList->toPlainText(), ",").replace(";", ", "));
    }
    // What is stored now, against what the page read: only the user's
    // changes are written, and where another writer changed the same field
    // meanwhile the user chooses.
    const std::optional<QHash<QString, QVariant>> stored = ReadStored(profileId);
    if (!stored) return false;
    QStringList columns = EditedColumns();
    bool writesNote = NoteEdited();
    if (!KeepEdits(*stored, columns, writesNote)) return false;
    // The refusal is only noted inside the try block and shown after it, when the transaction
    // object is gone, so no transaction stays open behind a message box.
    QString refusal;
    try {
        Transaction transaction(*App::db);
        // Checked once more inside the transaction, as the relative may have been deleted while
        // the questions were on screen.
        if (App::db->Query("SELECT Id FROM Relatives WHERE Id = ?", {RelativeId}).AfterLastRow())
            refusal = kNoRecord;
        else if (writesNote && !WriteMRCANote(profileId))
            refusal = kNoProfileLink;
        if (refusal.isEmpty()) {
            // The note's link row, written just before, and the relative's columns are committed
            // together, so a failure between them does not leave half a save.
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
    // What the user did not write, or kept as stored, shows what is stored now.
    for (const auto& [column, name] : kSavedFields) {
        if (column != "Short_Note" && !columns.contains(column) &&
            stored->value(column) != m_read.value(column))
            ShowRead(column, *stored);
    }
    // The note is left out of the loop above because its state lies under a key of its own, and
    // its text and check box must be shown together.
    if (!writesNote && stored->value(kReadNote) != m_read.value(kReadNote))
        ShowRead("Short_Note", *stored);
    AssignMRCAs->LoadMRCABox();
    isDataChanged = false;
    if (std::optional<RowSet> row = Globals::ToRelative(RelativeId))
        RelativeRecord.emplace(std::move(*row));
    // The base moves on to what is stored now. Otherwise the next save would take this save's own
    // changes for those of another writer.
    m_read = ReadValues(*RelativeRecord, Globals::GetProfileMRCANote(profileId, RelativeId));
    UpdateRelativeList(*RelativeRecord);
    // Taken after the last field was refreshed; earlier, the fields just filled from the database
    // would count as the user's edits.
    m_loaded = ShownValues();
    if (!columns.isEmpty() || writesNote) {
        // The kinds are flags that add up: a rename together with a note edit tells of Fields,
        // Notes and Segments. Nothing is told when all answers kept the stored values.
        unsigned kinds = RecordChanges::Fields;
        if (writesNote) kinds |= RecordChanges::Notes;
        if (columns.contains("Relative_Name")) kinds |= RecordChanges::Segments;
        RecordChanges{.kinds = kinds, .relativeIds = {RelativeId}, .writer = this}.Tell();
    }
    return true;
}

// The placeholders and the values grow in the same order, with the id last for the WHERE. For Sex
// and Status the text is "UPDATE Relatives SET Sex = ?, Status = ? WHERE Id = ?". Column names are
// put into the text directly and so must come from kSavedFields. It opens no transaction of its
// own and runs in the caller's.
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

// Writes only the profile's side of the note; the general text goes out as Short_Note in
// WriteRelative. False comes back in one case: a profile's own note without a link row to hold it.
bool RelativeContainer::WriteMRCANote(qint64 profileId) {
    const bool isProfileNote = ProfileMRCA->isChecked();
    const QString note = NoteText();
    // Compared with what is stored, not with the load: the relative list may
    // have moved the note since.
    const RowSet link = App::db->Query(
        "SELECT Id, Specific_Note, MRCA_Note FROM RelativeToProfile WHERE RelativeId = ? AND "
        "ProfileId = ? ORDER BY Id LIMIT 1",
        {RelativeId, profileId});
    // Without the link only the general note has a home.
    if (link.AfterLastRow()) return !isProfileNote;
    const bool wasProfileNote = link.Boolean("Specific_Note");
    // A ticked box writes text and mark if either is not yet stored. A cleared box only takes the
    // mark away, and the profile's text stays in MRCA_Note.
    if (isProfileNote && (!wasProfileNote || note != link.Text("MRCA_Note")))
        App::db->Execute(
            "UPDATE RelativeToProfile SET MRCA_Note = ?, Specific_Note = 1 WHERE Id = ?",
            {note, link.Integer("Id")});
    else if (!isProfileNote && wasProfileNote)
        App::db->Execute("UPDATE RelativeToProfile SET Specific_Note = 0 WHERE Id = ?",
                         {link.Integer("Id")});
    return true;
}

// Returns true when the page may move on: nothing was pending, the edits were dropped, or they
// were saved. With flag true, as from the save button, it asks nothing and does not consult the
// segment's edits.
bool RelativeContainer::CheckForChange(bool flag) {
    if (!App::AppLoaded) return true;
    // The DNA Comparison tab's segment is saved by its own button, not with the page.
    if (!flag && !AssignMRCAs->MayDropSegmentEdits()) return false;
    const bool pagePending = isDataChanged || Links->FTChanged || Links->ProfileLinkChanged;
    if (!pagePending && !RelativeResearch->hasDataChanged) return true;
    // Only the marks of pending edits are cleared; the fields keep their text until something
    // reloads or clears them.
    auto dropEdits = [this] {
        isDataChanged = false;
        Links->FTChanged = false;
        Links->ProfileLinkChanged = false;
        RelativeResearch->hasDataChanged = false;
    };
    // With the option off no question comes, and the changes are saved straight away.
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
    // The research notes and the page are saved independently: SaveRelative stands before the &&
    // and so still runs after the notes failed.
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

// The page's heading changes only if this relative is the one shown, and takes the disguised form
// under the privacy option. The segments are renamed for whichever relative was given, with the
// name as passed.
void RelativeContainer::UpdateRelativeName(qint64 relativeId, const QString& name) {
    if (relativeId == RelativeId) RelativeName->setText(Globals::ToPrivitizedName(name));
    try {
        RenameSegments(relativeId, name);
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException({}, error, false);
    }
}

// Replaces the rows of the page's relative on the list page by fresh ones, as many as were
// removed. The sort afterwards puts them where a changed name belongs; if the relative was not
// listed, the list is left untouched.
void RelativeContainer::UpdateRelativeList(const RowSet& row) {
    RelativeListContainer* listPage = Main::Instance().DetailedList();
    ListBox* list = listPage->RelativeListBox;
    int replaced = 0;
    // Walks from the end, because removing a row shifts those after it and a forward walk would
    // skip one.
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
    // Pending edits are saved first, without asking, and a failed save keeps the window from
    // opening.
    if (!CheckForChange(true)) return;
    Globals::ShutDown(App::AddRelativeWindow);
    NewRelativeAdd window(*this, this->window());
    // The window lives on this function's stack, so the shared pointer is valid only until
    // ShowWindow returns and is cleared before the window is destroyed.
    App::AddRelativeWindow = &window;
    window.ShowPageRelative();
    Globals::ShowWindow(&window);
    App::AddRelativeWindow = nullptr;
}

void RelativeContainer::btnDeleteRelative_MouseUp(int, int) {
    if (RelativeId < 0 || Globals::IsProfileRelative(RelativeId, true)) return;
    // The name is taken before the delete because the closing message needs it after the record is
    // gone. It is the name as the page shows it.
    const QString name = RelativeName->text();
    if (!Globals::YesNo("Delete Relative?",
                        "Delete " + name + " and all associated data from the database?",
                        "This will permanently remove DNA match segments, ICWs and "
                        "Triangulations for this relative as well."))
        return;
    // A failed delete was reported and changed nothing: the page keeps the relative.
    if (!Globals::DeleteRelative(RelativeId)) return;
    // With the id at -1 the page stands for no relative, and CheckForChange would drop remaining
    // edits instead of saving them to a deleted record.
    RelativeId = -1;
    btnDeleteRelative->setEnabled(false);
    Globals::ShowMsg(name + " records deleted");
    ClearRelativeForm();
    // Reset after the form was cleared, so that emptying the fields leaves no edit pending.
    isDataChanged = false;
}
