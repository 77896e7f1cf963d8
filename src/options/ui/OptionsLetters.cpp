// The letters of the App Settings sub-page, and the saving and resetting of the options.
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextEdit>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "options/LetterForms.h"
#include "options/ui/OptionsContainer.h"

namespace {

const char* const kInitialFormLetter =
    "Hi {name},\n\nI am researching my family through autosomal DNA analysis and it appears that "
    "we are related through the ancestors of my {group} family.  Please contact me if you would "
    "like to explore how our families connect.\n\nThis is your estimated relationship to my "
    "family.\n\n{relationship}\n\nThese are the significant DNA segments shared with my "
    "family.\n\n{dna segments}\n\nThese are the surnames shared with my family.\n\n{surnames}\n\n"
    "Sincerely,\n";
const char* const kInitialReplyLetter =
    "Hi {name}\n\nThese are the DNA segments shared with my family:\n\n{dna segments}\n\nDo you "
    "have a family tree online or can you tell me more about your family such as the names of "
    "your grandparents so I might find a public tree for comparison?\n\nOur family tree can be "
    "found online at \u2026\n\nLooking forward to finding out how our families connect!\n";

// The stored letter, or the initial text while none is stored.
QString ShownLetter(const QString& stored, const char* initial) {
    return stored.isEmpty() ? QString(initial) : LetterForms::ShownForm(stored);
}

}  // namespace

void OptionsContainer::ShowInitialLetters() {
    const QScopedValueRollback filling(m_fillingLetters, true);
    FormLetter->setPlainText(kInitialFormLetter);
    ReplyLetter->setPlainText(kInitialReplyLetter);
}

// A stored letter replaces the text shown, unless the user's edits are still
// unsaved; an empty one leaves the text shown.
void OptionsContainer::FillLetters() {
    if (hasDataChanged) return;
    const QScopedValueRollback filling(m_fillingLetters, true);
    if (!App::Options.FormLetter.isEmpty())
        FormLetter->setPlainText(LetterForms::ShownForm(App::Options.FormLetter));
    if (!App::Options.ReplyLetter.isEmpty())
        ReplyLetter->setPlainText(LetterForms::ShownForm(App::Options.ReplyLetter));
}

// Whether the option list is loaded or not, a letter the user types is an edit.
void OptionsContainer::FormLetter_TextChange() {
    if (!m_fillingLetters) hasDataChanged = true;
}

void OptionsContainer::ReplyLetter_TextChange() {
    if (!m_fillingLetters) hasDataChanged = true;
}

void OptionsContainer::TakeLetters() {
    App::Options.FormLetter = LetterForms::StoredForm(FormLetter->toPlainText());
    App::Options.ReplyLetter = LetterForms::StoredForm(ReplyLetter->toPlainText());
}

// Letters not edited keep their stored form: an empty one is not replaced by
// the initial text the area shows.
bool OptionsContainer::StoreLetters() {
    if (hasDataChanged) TakeLetters();
    if (!App::SaveSettings()) {
        App::ShowSettingsFailure();
        return false;
    }
    hasDataChanged = false;
    return true;
}

void OptionsContainer::DropLetterEdits() {
    const QScopedValueRollback filling(m_fillingLetters, true);
    FormLetter->setPlainText(ShownLetter(App::Options.FormLetter, kInitialFormLetter));
    ReplyLetter->setPlainText(ShownLetter(App::Options.ReplyLetter, kInitialReplyLetter));
    hasDataChanged = false;
}

// The relative page asks about its own unsaved edits first.
bool OptionsContainer::KeepLetterEdits() {
    MainLink::Current().CheckForChange(false);
    return Globals::YesNo("Save Letters?",
                          "Do you want to save the changes to the form letter and the reply "
                          "letter first?",
                          "If no, the changes are lost.");
}

void OptionsContainer::AskToSaveLetters() {
    if (!hasDataChanged) return;
    if (KeepLetterEdits())
        StoreLetters();
    else
        DropLetterEdits();
}

void OptionsContainer::btnSaveSettings_MouseUp(int, int) { SaveOptions(); }

void OptionsContainer::SaveOptions() {
    if (!StoreLetters()) return;
    Globals::ShowMsg("Settings Saved");
    LoadOptions();
    MainLink::Current().LoadProfileNames();
}

void OptionsContainer::btnReset_MouseUp(int, int) {
    if (hasDataChanged) {
        if (KeepLetterEdits())
            TakeLetters();
        else
            DropLetterEdits();
    }
    UserOptions defaults;
    const UserOptions& current = App::Options;
    defaults.FormLetter = current.FormLetter;
    defaults.ReplyLetter = current.ReplyLetter;
    defaults.SignatureText = current.SignatureText;
    defaults.BackupLocation = current.BackupLocation;
    defaults.BackupDirectory = current.BackupDirectory;
    defaults.ImportDirectory = current.ImportDirectory;
    defaults.CurrentDatabase = current.CurrentDatabase;
    defaults.dbFolder = current.dbFolder;
    App::Options = defaults;
    if (App::SaveSettings()) {
        hasDataChanged = false;
        Globals::ShowMsg("Settings Reset");
    } else {
        App::ShowSettingsFailure();
    }
    LoadOptions();
}
