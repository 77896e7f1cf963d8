// Editing on the relative page's About tab: the fields' menus and quote
// removal, the family group with its MRCA command, the MRCA note's two homes
// and the status with its history in the research notes.

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>

#include "ancestors/ui/AhnentafelContainer.h"
#include "app/App.h"
#include "app/MainLink.h"
#include "app/Platform.h"
#include "common/AncestorNames.h"
#include "common/Dates.h"
#include "common/FieldAccess.h"
#include "common/MRCANotes.h"
#include "common/Names.h"
#include "common/RelativeStatus.h"
#include "common/TextHelpers.h"
#include "import/CsvExport.h"
#include "relatives/ui/NotesContainer.h"
#include "relatives/ui/RelativeContainer.h"
#include "ui/CustomButton.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomComboBox.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomTextField.h"
#include "ui/ListBox.h"

namespace {

// Handles editing on the About tab. Typed double quotes are removed on key release, by the KeyUp
// signal for the single-line fields and by eventFilter for the text areas and the family group.
// The menus search, copy or change a field; the family group's command finds the group in the
// profile's tree, stores the relative's side and adds a line to the MRCA note. A status change
// first writes the old status and date to the research notes, then replaces both.
const QString kAddMRCA = "Add MRCA to MRCA Note";

// The Relatives column that each field with a menu shows, which its "Search" looks in.
QString SearchKey(const CustomTextField* field) {
    // Looked up by the object names given when the fields are made, so renaming a field there
    // breaks its search; a field outside the table gives an empty key.
    static const QHash<QString, QString> keys{{"Relative_Name", "Relative_Name"},
                                              {"Contact", "Contact_Name"},
                                              {"Paternal_Haplogroup", "Paternal_Haplogroup"},
                                              {"Maternal_Haplogroup", "Maternal_Haplogroup"},
                                              {"UserDefined", "UserDefined"}};
    return keys.value(field->objectName());
}

bool IsNameField(const CustomTextField* field) {
    return field->objectName() == "Relative_Name" || field->objectName() == "Contact";
}

bool IsDoubleQuote(const QString& key) { return key.startsWith('"'); }

// The caret stays after the character it followed.
int WithoutQuotesBefore(const QString& text, int position) {
    // The text ab"c"d with the caret at 5 has two quotes before it, so the caret goes to 3, still
    // after the c of abcd.
    return position - int(text.left(position).count('"'));
}

void RemoveDoubleQuotes(QLineEdit* field) {
    // Worked out before setText, which replaces the text and moves the caret to the end.
    const int caret = WithoutQuotesBefore(field->text(), field->cursorPosition());
    field->setText(Globals::NoDoubleQuote(field->text()));
    field->setCursorPosition(caret);
}

void RemoveDoubleQuotes(QPlainTextEdit* area) {
    const int caret = WithoutQuotesBefore(area->toPlainText(), area->textCursor().position());
    area->setPlainText(Globals::NoDoubleQuote(area->toPlainText()));
    QTextCursor cursor = area->textCursor();
    cursor.setPosition(caret);
    area->setTextCursor(cursor);
}

}  // namespace

// Field menus

QStringList RelativeContainer::Field_ConstructContextualMenu(const CustomTextField* field) const {
    QStringList items{"Search", "-", "Copy", "Paste"};
    if (IsNameField(field)) items += {"-", "Append", "-", "Title Case"};
    return items;
}

// The order matters: Search and Copy stand before the read-only test and work on a disguised name,
// while the commands after it change the text. The result is true for any item, known or not.
bool RelativeContainer::Field_ContextualMenuAction(CustomTextField* field, const QString& item) {
    auto is = [&item](const char* name) { return item.compare(name, Qt::CaseInsensitive) == 0; };
    if (is("Search")) {
        SearchSelection(SearchKey(field), StoredFieldText(field));
    } else if (is("Copy")) {
        Globals::ToClipboard(field->text());
    } else if (field->isReadOnly()) {
        // A disguised name is not edited, not even by the menu.
    } else if (is("Paste")) {
        field->insert(Platform::Current().ClipboardText());
    } else if (is("Append")) {
        const QString clipboard = Platform::Current().ClipboardText();
        // An empty clipboard would only add a space to the name.
        if (!clipboard.isEmpty()) field->setText(field->text() + " " + clipboard);
    } else if (is("Title Case")) {
        field->setText(Globals::TitleCase(field->text()));
    }
    return true;
}

// Can differ from the shown text only for the two name fields under Privatize, and only with a
// record loaded; otherwise the field's own text is returned.
QString RelativeContainer::StoredFieldText(const CustomTextField* field) const {
    if (!App::Options.Privatize || !IsNameField(field) || !RelativeRecord ||
        RelativeRecord->AfterLastRow())
        return field->text();
    if (field == Relative_Name) return RelativeRecord->Text("Relative_Name");
    // The contact field shows the administrator of a kit without a contact.
    const QString contact = RelativeRecord->Text("Contact_Name");
    return contact.isEmpty() ? RelativeRecord->Text("Ancestry_Admin") : contact;
}

void RelativeContainer::ConnectQuoteRemoval() {
    for (CustomTextField* field : {Relative_Name, Contact, Phone, Sex, Paternal_Haplogroup,
                                   Maternal_Haplogroup, UserDefined})
        connect(field, &CustomTextField::KeyUp, this, [field](const QString& key) {
            if (IsDoubleQuote(key)) RemoveDoubleQuotes(field);
        });
    // Ethnicity and Note are plain text areas, so their keys are caught by eventFilter instead;
    // SurnameList and FamilyLocations get the same filter in ConnectFamilyControls.
    Ethnicity->installEventFilter(this);
    Note->installEventFilter(this);
    FamilyGroup->lineEdit()->installEventFilter(this);
}

bool RelativeContainer::eventFilter(QObject* watched, QEvent* event) {
    // Return in the surnames is handled in two steps: the press is swallowed, so the text stays as
    // it was, and the release then starts the reload. Other events go on to the base class, even
    // after a quote was removed.
    const bool isReturn = event->type() == QEvent::KeyPress &&
                          static_cast<QKeyEvent*>(event)->text() == "\r";
    // Return in the surnames reloads the surnames in common; it inserts no line break.
    if (watched == SurnameList && isReturn) return true;
    if (event->type() == QEvent::KeyRelease) {
        const QString key = static_cast<QKeyEvent*>(event)->text();
        if (watched == FamilyGroup->lineEdit()) {
            FamilyGroup_KeyUp(key);
        } else if (watched == SurnameList && key == "\r") {
            SurnameList_KeyUp(key);
        } else if (auto* area = qobject_cast<QPlainTextEdit*>(watched);
                   area && IsDoubleQuote(key)) {
            RemoveDoubleQuotes(area);
        }
    }
    return PageContainer::eventFilter(watched, event);
}

// Family group and MRCA note

void RelativeContainer::FamilyGroup_KeyUp(const QString& key) {
    if (IsDoubleQuote(key))
        FamilyGroup->setEditText(Globals::NoDoubleQuote(FamilyGroup->currentText()));
    isDataChanged = true;
}

QStringList RelativeContainer::FamilyGroup_ConstructContextualMenu() const {
    QStringList items{"Search"};
    if (!FamilyGroup->currentText().trimmed().isEmpty()) items += {"-", kAddMRCA};
    return items;
}

bool RelativeContainer::FamilyGroup_ContextualMenuAction(const QString& item) {
    if (item == "Search") SearchSelection("FamilyGroup", FamilyGroup->currentText());
    if (item != kAddMRCA) return true;
    const std::optional<qint64> profileId = MainLink::Current().CurrentProfileId();
    if (!profileId) return false;
    const QString group = FamilyGroup->currentText();
    // The group name is matched without regard to case, and the lowest Id wins when several
    // ancestors carry it.
    std::optional<RowSet> tree = App::GetData(
        "SELECT Seq, isPaternal FROM ProfileAhnentafel WHERE ProfileId = ? AND "
        "CaseFold(GrpName) = CaseFold(?) ORDER BY Id LIMIT 1",
        {*profileId, group});
    if (!tree) return false;
    if (!Globals::SetRTPField(RelativeId, "Side", tree->Boolean("isPaternal") ? "P" : "M")
             .isEmpty())
        RecordChanges{.kinds = RecordChanges::Fields, .relativeIds = {RelativeId}, .writer = this}
            .Tell();
    // Seq counts in Ahnentafel order, where person n has father 2n and mother 2n + 1: Seq 4 gives
    // 8 and 9 as the couple.
    const qint64 couple = tree->Integer("Seq");
    QString thru;
    const ListBox* relativeTree = AhnentafelPage->RelativeListBox;
    // Takes the first row of the relative's tree with the same group, again ignoring case; without
    // one, thru is passed on empty.
    for (int row = 0; row < relativeTree->RowCount(); ++row) {
        if (relativeTree->Cell(row, 7).compare(group, Qt::CaseInsensitive) != 0) continue;
        // The note is stored: it names the person as stored, not as the tree shows them.
        thru = AhnentafelPage->StoredName(row);
        break;
    }
    const QString line = MRCANotes::CoupleLine(
        Globals::ReformatName(Globals::ReturnAncestorName(2 * couple)),
        Globals::ReformatName(Globals::ReturnAncestorName(2 * couple + 1)), thru);
    const QString note = NoteText();
    ShowNote(note.isEmpty() ? line : note + "\n" + line);
    return true;
}

// Unchecking replaces the shown note with the general one; checking leaves the text as it is.
// Either way the page counts as changed and Save is enabled.
bool RelativeContainer::ProfileMRCA_MouseUp() {
    isDataChanged = true;
    if (!ProfileMRCA->isChecked())
        // The general note as stored now: another page may have changed it since the load.
        ShowNote(RelativeRecord ? Globals::ToRelativeField(RelativeId, "Short_Note")
                                          : QString());
    btnSave->setEnabled(true);
    return false;
}

// Status

void RelativeContainer::btnStatusSelect_Change() {
    const int code = btnStatusSelect->currentIndex();
    // Ignores changes made while the page is being filled, a popup without a choice (-1) and the
    // choice of the status already set, so none of these writes history.
    if (m_isFilling || code < 0 || code == LastStatus) return;
    // Must come first: it reads LastStatus and StatusDate, which the next lines overwrite with the
    // new status and the current date.
    SaveLastStatus();
    StatusDate->setText(Globals::CurrentDate().toString("yyyy-MM-dd"));
    LastStatus = code;
    isDataChanged = true;
    Search->setFocus();
}

void RelativeContainer::SaveLastStatus() {
    RelativeResearch->AppendNotes("\n-----");
    // A stored code without a row of the popup is named "None".
    RelativeResearch->AppendNotes("\nLast Status:  " + Globals::ToStatusName(LastStatus) + " on " +
                                  Globals::ToYYYYMMDD(StatusDate->text()));
}
