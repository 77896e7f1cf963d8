// The source form: choosing a source, the capability lists, the colour and Save.

#include <algorithm>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/Platform.h"
#include "common/Colors.h"
#include "import/SourceRows.h"
#include "import/ui/SourceSetup.h"
#include "ui/CustomButton.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomLabelAction.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomTextField.h"
#include "ui/ListBox.h"

namespace {

const QString kReturnKey = QStringLiteral("\r");
const QString kDnaSegments = QStringLiteral("DNA Segments");

bool IsSame(const QString& first, const QString& second) {
    return first.compare(second, Qt::CaseInsensitive) == 0;
}

// Only red, green and blue are compared, so the alpha of a colour plays no part. A
// default-constructed, invalid QColor counts as black too.
bool IsBlack(const QColor& color) { return color.rgb() == App::ColorBlack.rgb(); }

// Ticks exactly the rows whose word is one of the ";"-joined stored words.
void TickStored(ListBox& list, const QString& stored) {
    // Column 0 of these lists holds the check box and column 1 the word. The match takes whole
    // words, ignores case and does not trim: "a;B" ticks the rows "A" and "B", while "a; B" ticks
    // only "A". Rows that match nothing are cleared, so a call replaces the earlier ticks, and a
    // stored word without a row is dropped.
    const QStringList parts = stored.split(';');
    for (int row = 0; row < list.RowCount(); ++row) {
        const QString word = list.Cell(row, 1);
        list.SetCellCheck(row, 0, std::any_of(parts.begin(), parts.end(), [&](const QString& part) {
                              return IsSame(part, word);
                          }));
    }
}

bool IsTicked(const ListBox& list, const QString& word) {
    for (int row = 0; row < list.RowCount(); ++row) {
        if (list.CellCheck(row, 0) && IsSame(list.Cell(row, 1), word)) return true;
    }
    return false;
}

// The words of the ticked rows, top to bottom.
QStringList TickedWords(const ListBox& list) {
    QStringList words;
    for (int row = 0; row < list.RowCount(); ++row) {
        if (list.CellCheck(row, 0)) words.append(list.Cell(row, 1));
    }
    return words;
}

// The words of the rows that the stored ";"-joined words tick, top to bottom.
QStringList ListedWords(const ListBox& list, const QString& stored) {
    // The result has the list's order and spelling, not those of the stored text. With the rows A
    // and B, a stored "b;A" gives {A, B}, which is what TickedWords returns once TickStored has
    // ticked the same text. FormOf relies on this to compare a stored row with the shown form.
    const QStringList parts = stored.split(';');
    QStringList words;
    for (int row = 0; row < list.RowCount(); ++row) {
        const QString word = list.Cell(row, 1);
        if (std::any_of(parts.begin(), parts.end(),
                        [&](const QString& part) { return IsSame(part, word); }))
            words.append(word);
    }
    return words;
}

// A user's tick (not a clearing) of the row's check box.
bool IsTickOf(const ListBox& list, int row, int column, const QString& word) {
    // The column is tested first because the check box is in column 0; a click on the word itself
    // is no tick.
    return column == 0 && list.CellCheck(row, 0) && IsSame(list.Cell(row, 1), word);
}

// Trims the field; false, after telling the user, while it is empty or names
// what a source already has.
bool CheckUnique(CustomTextField& field, const QString& emptyMessage, const QString& inUseName,
                 bool (*isInUse)(const QString&)) {
    // The trimmed text goes back into the field because btnSave_MouseUp later reads the name and
    // abbreviation from the fields, not from this check.
    field.setText(field.text().trimmed());
    const QString text = field.text();
    if (text.isEmpty()) {
        Globals::ShowMsg(emptyMessage);
        field.setFocus();
        return false;
    }
    if (isInUse(text)) {
        Globals::ShowMsg(inUseName + " " + text + " already in use");
        field.clear();
        field.setFocus();
        return false;
    }
    return true;
}

}  // namespace

// The first two entries are told from real sources by their text alone. ResetForm runs before
// SourceEnable in both of those branches, and any other text is looked up in the database as a
// source name.
void SourceSetup::SourceList_Change() {
    const QString chosen = SourceList->currentText();
    if (IsSame(chosen, "Select Source")) {
        ResetForm();
        SourceEnable(true, false);
        // Comes after SourceEnable so that the colour button ends up disabled whatever that call
        // did to it. Shortname_KeyUp can enable it again.
        SetColor->setEnabled(false);
    } else if (IsSame(chosen, "ADD New Source")) {
        ResetForm();
        SourceEnable(false, true);
        btnSave->setEnabled(true);
    } else {
        btnSave->setEnabled(true);
        LoadStoredSource(chosen);
    }
}

// Fills the form from the row stored under the name and makes that state the baseline for later
// edits. When no row is found, the form, SourceCode and the baseline all stay as they were.
void SourceSetup::LoadStoredSource(const QString& name) {
    std::optional<RowSet> row = App::GetData("SELECT * FROM Sources WHERE SourceName = ?", {name});
    if (!row) return;
    SourceName->setText(row->Text("SourceName"));
    Shortname->setText(row->Text("ShortName"));
    SetSourceColor(Globals::TextToColor(row->Text("ColorMe")));
    TickStored(*InputType, row->Text("InputType"));
    TickStored(*DataType, row->Text("DataType"));
    // The two flags concern files of DNA segments only.
    const bool segments = IsTicked(*DataType, kDnaSegments);
    DivideBasePairs->setVisible(segments);
    IncludeRelativeData->setVisible(segments);
    TickStored(*ProfileLocation, row->Text("ProfileLocation"));
    DivideBasePairs->setChecked(row->Boolean("DivideBasePairs"));
    IncludeRelativeData->setChecked(row->Boolean("IncludeRelativeData"));
    // From here on Save and TakeStoredSource address the row by this code, so a name changed
    // elsewhere does not lose it.
    SourceCode = row->Integer("SourceCode");
    SourceEnable(row->Boolean("NoDelete"), false);
    // Has to come after every field is filled: the baseline is read back from the controls, and a
    // field set later would look like an edit by the user.
    NoteLoaded();
}

SourceSetup::SourceForm SourceSetup::ShownForm() const {
    // The values are matched to SourceForm by position. The two flags at the end are both bool, so
    // exchanging them would still compile; the order has to stay the same here and in FormOf.
    return {SourceName->text(),
            Shortname->text(),
            SourceColor().rgb(),
            TickedWords(*InputType),
            TickedWords(*DataType),
            TickedWords(*ProfileLocation),
            IncludeRelativeData->isChecked(),
            DivideBasePairs->isChecked()};
}

SourceSetup::SourceForm SourceSetup::FormOf(const RowSet& row) const {
    // Builds the row as the form would show it, without touching the controls. Words pass through
    // the lists and the colour through TextToColor, so that a mere difference in case or word
    // order, such as "b;A" against "A;B", does not count as a change when TakeStoredSource
    // compares.
    return {row.Text("SourceName"),
            row.Text("ShortName"),
            Globals::TextToColor(row.Text("ColorMe")).rgb(),
            ListedWords(*InputType, row.Text("InputType")),
            ListedWords(*DataType, row.Text("DataType")),
            ListedWords(*ProfileLocation, row.Text("ProfileLocation")),
            row.Boolean("IncludeRelativeData"),
            row.Boolean("DivideBasePairs")};
}

// Writes the values to the controls only: SourceCode, the enabled states and the baseline m_loaded
// are left alone, so edits shown this way still differ from the baseline.
void SourceSetup::ShowForm(const SourceForm& form) {
    SourceName->setText(form.name);
    Shortname->setText(form.shortName);
    SetSourceColor(QColor::fromRgb(form.color));
    TickStored(*InputType, form.inputTypes.join(';'));
    TickStored(*DataType, form.dataTypes.join(';'));
    TickStored(*ProfileLocation, form.profileLocations.join(';'));
    IncludeRelativeData->setChecked(form.includeRelativeData);
    DivideBasePairs->setChecked(form.divideBasePairs);
    // Read after DataType has been ticked above, so the two flags are visible exactly when the
    // form being shown includes DNA segments.
    const bool segments = IsTicked(*DataType, kDnaSegments);
    DivideBasePairs->setVisible(segments);
    IncludeRelativeData->setVisible(segments);
}

void SourceSetup::NoteLoaded() {
    // TakeStoredSource and KeepEdits treat m_loaded as what the user started from. The
    // connection's serial is noted beside it, with 0 standing for no open database.
    m_loaded = ShownForm();
    m_loadedConnection = App::db ? App::db->Serial() : 0;
}

// Carries unsaved edits over to the form shown now. A field counts as edited when it differs
// between the two arguments; the other fields keep the values on show.
void SourceSetup::KeepEdits(const SourceForm& edited, const SourceForm& editedFrom) {
    SourceForm shown = ShownForm();
    bool kept = false;
    // Takes a pointer to a member, so one rule serves strings, word lists, the colour and the
    // flags alike.
    const auto keep = [&](auto member) {
        if (edited.*member == editedFrom.*member) return;
        shown.*member = edited.*member;
        // The baseline goes back to what the user edited from, so a change stored meanwhile is
        // still noticed. If red was edited to blue while green was stored, the form shows blue
        // with red as its baseline, and on Save TakeStoredSource finds green differing from both
        // and asks.
        m_loaded.*member = editedFrom.*member;
        kept = true;
    };
    keep(&SourceForm::name);
    keep(&SourceForm::shortName);
    keep(&SourceForm::color);
    keep(&SourceForm::inputTypes);
    keep(&SourceForm::dataTypes);
    keep(&SourceForm::profileLocations);
    keep(&SourceForm::includeRelativeData);
    keep(&SourceForm::divideBasePairs);
    if (kept) ShowForm(shown);
}

// Merges the form with the row as it is stored now, field by field, before a save. False means
// that the user gave up the edits and the save has to stop.
bool SourceSetup::TakeStoredSource() {
    const std::optional<RowSet> row =
        App::GetData("SELECT * FROM Sources WHERE SourceCode = ?", {SourceCode});
    // With the row gone there is nothing to merge, and the save goes on with the form as shown.
    if (!row) return true;
    const SourceForm stored = FormOf(*row);
    const SourceForm shown = ShownForm();
    SourceForm saved = stored;
    bool changedMeanwhile = false;
    // With red as the baseline and green stored now, an untouched red gives way to green without a
    // question. An edit to blue is kept but sets changedMeanwhile, and an edit to green raises no
    // question because both sides agree.
    const auto take = [&](auto member) {
        if (shown.*member == m_loaded.*member) return;
        saved.*member = shown.*member;
        changedMeanwhile = changedMeanwhile ||
                           (stored.*member != m_loaded.*member && stored.*member != shown.*member);
    };
    // Name and abbreviation are not taken from the form, so they come out as the stored ones.
    take(&SourceForm::color);
    take(&SourceForm::inputTypes);
    take(&SourceForm::dataTypes);
    take(&SourceForm::profileLocations);
    take(&SourceForm::includeRelativeData);
    take(&SourceForm::divideBasePairs);
    if (changedMeanwhile &&
        !Globals::YesNo("Source Changed",
                        "The source " + stored.name +
                            " was changed since it was shown here.  Do you want to save your "
                            "changes over it?",
                        "If no, the source is shown as it is stored now.")) {
        // Reloads under the name just read, which may differ from the one in the form, and also
        // renews the baseline.
        LoadStoredSource(stored.name);
        return false;
    }
    // The merged values have to go into the controls, since btnSave_MouseUp builds the record from
    // them.
    ShowForm(saved);
    return true;
}

void SourceSetup::DataType_CellAction(int row, int column) {
    if (!IsTickOf(*DataType, row, column, kDnaSegments)) return;
    // Both answers overwrite the flags each time the row is ticked, whatever they were before. For
    // the second question, a file that gives 72500000 for a point at 72.5 million needs a yes.
    IncludeRelativeData->setChecked(Globals::YesNo(
        "Show Relative Fields?",
        "Does the file containing DNA Segments also contain Relative information to be "
        "processed?",
        "If yes, then it will be possible to load both DNA Segments and Relative data in one "
        "pass."));
    DivideBasePairs->setChecked(
        Globals::YesNo("Divide Start/End Point Values?",
                       "Chromosome start and end points in TSK are represented in millionth's.",
                       "Do the start and end points in this import need to be divided by "
                       "1,000,000?"));
    IncludeRelativeData->show();
    DivideBasePairs->show();
}

void SourceSetup::ProfileLocation_CellAction(int row, int column) {
    // Advice only: the tick stays as the user set it.
    if (IsTickOf(*ProfileLocation, row, column, "Find Profile in File"))
        Globals::ShowMsg("It is recommended to select 'Use Current Profile' whenever possible");
}

void SourceSetup::SourceName_KeyUp(const QString& key) {
    // Return merely moves the focus on; whether the name is already in use is checked on Save.
    if (key == kReturnKey && !SourceName->text().trimmed().isEmpty()) Shortname->setFocus();
}

void SourceSetup::Shortname_KeyUp(const QString& key) {
    if (key != kReturnKey || Shortname->text().trimmed().isEmpty()) return;
    SetColor->setEnabled(true);
    SetColor->setFocus();
}

void SourceSetup::SetColor_MouseUp(int, int) {
    const QColor chosen = Platform::Current().ChooseColor("Select a Color", SourceColor());
    // Refused here already because Save does not accept black either; the colour set before stays.
    if (IsBlack(chosen)) {
        Globals::ShowMsg("Color selected cannot be black");
        return;
    }
    SetSourceColor(chosen);
    // An entry whose data is true goes straight to Save and its lists are not enabled here, in
    // line with the help text that only the colour of predefined sources may change.
    if (SourceList->currentData().toBool()) {
        btnSave->setFocus();
        return;
    }
    InputType->setEnabled(true);
    InputType->setFocus();
    DataType->setEnabled(true);
    ProfileLocation->setEnabled(true);
}

bool SourceSetup::CheckCapabilities(QStringList& inputTypes, QStringList& dataTypes,
                                    QStringList& profileLocations) {
    // The array is const, but its words members are references, so the loop still writes through
    // them to the caller's lists.
    const struct {
        const ListBox* list;
        QStringList& words;
        const char* message;
    } checks[] = {
        {InputType, inputTypes, "Check at least 1 item in Input Type"},
        {DataType, dataTypes, "Check at least 1 item in Data Type"},
        {ProfileLocation, profileLocations, "Check at least 1 item in Profile Location"},
    };
    // Stops at the first list without a tick, so the user gets one message at a time and the lists
    // after it are not filled in.
    for (const auto& check : checks) {
        check.words = TickedWords(*check.list);
        if (check.words.isEmpty()) {
            Globals::ShowMsg(check.message);
            return false;
        }
    }
    return true;
}

// Each check can end the save with a message, and their order matters: TakeStoredSource may
// rewrite the colour and the lists, so those are checked after it. isEnabledTo(this) asks about
// the field below this form, so a disabled form does not make its fields look locked.
void SourceSetup::btnSave_MouseUp(int, int) {
    // The name and abbreviation of a stored source are locked and stay as stored.
    if (SourceName->isEnabledTo(this) && !CheckUnique(*SourceName, "Please enter a Source Name",
                                                      "Source name", SourceRows::IsNameInUse))
        return;
    if (Shortname->isEnabledTo(this) &&
        !CheckUnique(*Shortname, "Please enter up to 3 characters for a source abbreviation",
                     "Abbreviation", SourceRows::IsShortNameInUse))
        return;
    // A stored source keeps what was stored meanwhile in the values the user left.
    if (SourceCode >= 0 && !TakeStoredSource()) return;
    if (IsBlack(SourceColor())) {
        Globals::ShowMsg("Please select a color other than Black for this Source");
        SetColor->setFocus();
        return;
    }
    QStringList inputTypes, dataTypes, profileLocations;
    if (!CheckCapabilities(inputTypes, dataTypes, profileLocations)) return;
    // The lists are joined with ";", the separator at which TickStored and ListedWords split them
    // again.
    Sources source(SourceCode, SourceName->text(), Shortname->text(), SourceColor(),
                   inputTypes.join(';'), dataTypes.join(';'), profileLocations.join(';'),
                   IncludeRelativeData->isChecked(), SourceList->currentData().toBool(),
                   DivideBasePairs->isChecked());
    // After a failed save the baseline stays as it was, so the user's changes still count as
    // edits.
    if (source.AddToDatabase(true, true)) {
        // What the form shows is stored: no edit is carried over the reload.
        NoteLoaded();
        Globals::ShowMsg(source.Name + " source saved");
    }
    LoadSources();
}

void SourceSetup::CustomLabelAction1_MouseUp(int, int) {
    Globals::ShowMsg(
        "Companies that process and compare DNA base pairs are called sources in TSK.  They "
        "provide information on how a particular individual matches others in their databases "
        "plus a variety of additional information collected from subscribers.~~To add a Source, "
        "click 'Select Source' then 'ADD New Source'.  Enter a unique Source name and provide the "
        "requested informaion.  To change a Source, select it from the list.  Note that only the "
        "color may be changed on predefined sources.");
}
