// The actions of the options list: window resizing, the automatic backup file
// and the primary-key set-up.
#include <QDir>
#include <QFileInfo>

#include "app/App.h"
#include "app/BackupFiles.h"
#include "app/Dialogs.h"
#include "options/PrimaryKeys.h"
#include "options/ui/OptionsContainer.h"

// Every path that changes the switch ends the program, and answers false.
bool OptionsContainer::EnableWindowResizing(bool allow) {
    // The current state of App::UseResizeMyControls picks the question, and asking to allow what
    // is already on answers true without one.
    if (App::UseResizeMyControls) {
        if (allow) return true;
        // Declining leaves resizing on, so the answer is true; accepting goes on to the switch-off
        // and the end of the program.
        if (!Globals::YesNo("Disable Window Resizing?", "Do you want to disable Window resizing?  ",
                            "This improves performance."))
            return true;
        SwitchWindowResizing(false);
        return false;
    }
    if (!Globals::YesNo("Allow Window Resizing?", "Do you want to enable Window resizing?  ",
                        "Warning:  Some computers/operating systems do not work correctly with "
                        "the resizing logic and it can affect performance.  This can be reset "
                        "in Options."))
        return false;
    SwitchWindowResizing(true);
    return false;
}

// The flag changes before SaveOptions, so the save runs with the new value, and the restart
// message is shown before Quit is called.
void OptionsContainer::SwitchWindowResizing(bool on) {
    App::UseResizeMyControls = on;
    App::SaveOptions();
    Globals::ShowMsg("Please restart");
    App::Quit();
}

namespace {

void SaveSettingsOrTell() {
    if (!App::SaveSettings()) App::ShowSettingsFailure();
}

// Asks for the backup file and makes the first copy into it; false when no
// file was taken.
bool ChooseBackupFile() {
    UserOptions& options = App::Options;
    const QString chosen = App::SelectDatabaseDialog("Backup", true);
    if (chosen.isEmpty()) {
        Globals::ShowMsg("Backup setting aborted");
        return false;
    }
    // An empty text means that the file can be used; any other text is the reason shown to the
    // user.
    const QString refusal = Globals::BackupTargetRefusal(chosen);
    if (!refusal.isEmpty()) {
        Globals::ShowMsg(refusal);
        return false;
    }
    // Reached only after both checks, so a cancelled or refused choice leaves the earlier
    // BackupLocation as it was. The absolute path keeps the setting independent of the working
    // directory.
    options.BackupLocation = QDir::toNativeSeparators(QFileInfo(chosen).absoluteFilePath());
    App::CopyDatabase("Backed Up to " + QFileInfo(chosen).fileName(), {}, {}, false);
    return true;
}

}  // namespace

// Acts on EnableAutomaticBackup as the caller has already set it: off clears the location, on asks
// for a file, and when no file is taken the option is turned off again.
void OptionsContainer::SetBackUpLocation() {
    UserOptions& options = App::Options;
    try {
        if (!options.EnableAutomaticBackup) {
            options.BackupLocation.clear();
        } else if (!ChooseBackupFile()) {
            options.EnableAutomaticBackup = false;
        }
        // Comes after both branches, so a cleared location and an option turned back off are saved
        // too, unless a quit has been requested by then.
        if (!App::QuitRequested) SaveSettingsOrTell();
    } catch (const std::exception&) {
        Globals::ShowMsg("Cannot open backup location");
        options.BackupLocation.clear();
    }
}

// False means either that the question was declined or that MarkAll answered false; the caller
// can't tell the two apart.
bool OptionsContainer::SetupPrimaryKeys() {
    if (!Globals::YesNo("Setup Primary Keys",
                        "Do you want to set up primary keys for Relative records?  Any key "
                        "containing a space is assumed to be a name and will be considered a "
                        "secondary key.  You can change a key from secondary to primary (or "
                        "primary to secondary) by right clicking on it in the Match key list.",
                        "If yes, data imports will only process the data associated with the "
                        "primary key."))
        return false;
    Globals::SetWaitCursor();
    const bool marked = PrimaryKeys::MarkAll();
    Globals::SetPointerCursor();
    return marked;
}
