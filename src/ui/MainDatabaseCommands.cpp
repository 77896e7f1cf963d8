#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ancestors/ui/AncestorContainer.h"
#include "app/App.h"
#include "app/BackupFiles.h"
#include "app/DatabaseLock.h"
#include "app/Dialogs.h"
#include "db/DatabaseFiles.h"
#include "options/ui/DatabaseCleanup.h"
#include "options/ui/OptionsContainer.h"
#include "profiles/ui/ProfileContainer.h"
#include "relatives/ui/RelativeContainer.h"
#include "relatives/ui/RelativeListContainer.h"
#include "segments/ui/MatchGridContainer.h"
#include "segments/ui/SegmentContainer.h"
#include "ui/Main.h"
#include "ui/MainMenuBar.h"
#include "ui/PagePanel.h"

namespace {

// Between the steps that list a large database the window repaints, and the
// timers run; what the user types or clicks waits until the switch is done.
void KeepPainting() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The commands close and reopen the connection that a running import writes to.
bool RefusedDuringImport() {
    if (App::ImportState == App::ImportThreadState::NotRunning) return false;
    Globals::ShowMsg("Please wait until the import has finished.");
    return true;
}

// The relative page's edits are stored in the database they belong to; a
// refused save keeps that database open with the edits.
bool KeepsRelativeEdits(RelativeContainer& page) { return !page.CheckForChange(false); }

QString FileName(const QString& path) { return QFileInfo(path).fileName(); }

}  // namespace

void Main::AddMenuHandlers() {
    MainMenuBar& bar = MainMenuBar::Instance();
    bar.SetHandler("NewMenu", this, [this] { NewMenu_Action(); });
    bar.SetHandler("OpenMenu", this, [this] { OpenMenu_Action(); });
    bar.SetHandler("BackupDatabase", this, [this] { BackupDatabase_Action(); });
    bar.SetHandler("SaveAs", this, [this] { SaveAs_Action(); });
    bar.SetHandler("RestoreDatabase", this, [this] { RestoreDatabase_Action(); });
    bar.SetHandler("DecryptDatabase", this, [this] { DecryptDatabase_Action(); });
}

bool Main::NewMenu_Action() {
    if (RefusedDuringImport() || KeepsRelativeEdits(*m_relativePage)) return false;
    m_optionsPage->AskToSaveLetters();
    // Asked about while its report can still be saved to the database it came from.
    CloseConfirmationReport();
    const QString file = App::SelectDatabaseDialog("New", true);
    if (file.isEmpty()) {
        Globals::ShowMsg("New database cancelled");
        return false;
    }
    // The dialog has refused the open database's own file, and the save
    // dialog has asked before replacing another one.
    if (QFileInfo::exists(file)) QFile::remove(file);
    App::InitializeStaticArrays();
    // The open never creates a missing file itself; a failed creation has said why.
    App::CreateTSKDatabase(file);
    SwitchDatabases(file);
    return true;
}

bool Main::OpenMenu_Action() {
    if (RefusedDuringImport() || KeepsRelativeEdits(*m_relativePage)) return false;
    m_optionsPage->AskToSaveLetters();
    // Asked about while its report can still be saved to the database it came from.
    CloseConfirmationReport();
    const QString file = App::SelectDatabaseDialog("Open", true);
    if (file.isEmpty()) {
        Globals::ShowMsg("Open database cancelled");
        return false;
    }
    SwitchDatabases(file);
    if (App::isConnected) Globals::ShowMsg(App::Options.CurrentDatabase + " opened");
    return true;
}

bool Main::BackupDatabase_Action() {
    if (RefusedDuringImport()) return false;
    const QString file = App::SelectDatabaseDialog("Backup", false);
    if (file.isEmpty()) return false;
    App::CopyDatabase(App::Options.CurrentDatabase + " backed up", App::Options.dbFolder, file,
                      false);
    return false;
}

bool Main::SaveAs_Action() {
    if (RefusedDuringImport()) return false;
    const QString file = App::SelectDatabaseDialog("New", false);
    if (file.isEmpty()) return false;
    App::CopyDatabase(FileName(file) + " opened", App::Options.dbFolder, file, false);
    if (App::QuitRequested || !QFileInfo::exists(file)) return false;
    App::Options = UserOptions();
    App::Options.CurrentDatabase = FileName(file);
    App::Options.dbFolder = QFileInfo(file).absoluteFilePath();
    App::isConnected = App::OpenDatabase();
    App::Options.BackupLocation.clear();
    App::SaveOptions();
    m_optionsPage->DatabaseCleanupPage->ForgetReview();
    return true;
}

bool Main::RestoreDatabase_Action() {
    if (RefusedDuringImport() || KeepsRelativeEdits(*m_relativePage)) return false;
    m_optionsPage->AskToSaveLetters();
    // Asked about while its report can still be saved to the database it came from.
    CloseConfirmationReport();
    const QString target = App::Options.dbFolder;
    const QString file = App::SelectDatabaseDialog("Restore", false);
    if (file.isEmpty()) {
        Globals::ShowMsg("Restore database cancelled");
        return false;
    }
    // The database that the restore replaces is first backed up, so that a
    // wrong choice can be undone.
    if (!Globals::SameFile(file, target)) {
        const QString kept = Globals::NewBackupFile();
        if (!Globals::YesNo("Restore Database?",
                            "Replace the open database " + QDir::toNativeSeparators(target) +
                                " with " + QDir::toNativeSeparators(file) + "?",
                            "The open database is first backed up to " +
                                QDir::toNativeSeparators(kept) + ".")) {
            Globals::ShowMsg("Restore database cancelled");
            return false;
        }
        App::CopyDatabase(App::Options.CurrentDatabase + " backed up", target, kept, false);
        if (App::QuitRequested || !QFileInfo::exists(kept)) return false;
    }
    App::CopyDatabase("Database restored", file, target, false);
    if (App::QuitRequested) return false;
    SwitchDatabases(target);
    return true;
}

bool Main::DecryptDatabase_Action() {
    if (RefusedDuringImport()) return false;
    if (!Globals::YesNo("Export Decrypted Database?",
                        "Do you want to export a decrypted copy of the TSK database?",
                        "If yes, then the database will be copied without an encryption key and "
                        "will NO longer be accessible by TSK."))
        return false;
    const QString file = App::SelectDatabaseDialog("Decrypt", false);
    if (file.isEmpty()) return false;
    App::CopyDatabase(App::Options.CurrentDatabase + " decrypted", App::Options.dbFolder, file,
                      true);
    return false;
}

void Main::SwitchDatabases(const QString& file) {
    // Opening and listing a large database takes a while: the window repaints first.
    Globals::SetWaitCursor();
    if (App::db) App::db->Close();
    Globals::UnlockDatabase();
    App::isConnected = false;
    App::Options = UserOptions();
    App::Options.CurrentDatabase = FileName(file);
    App::Options.dbFolder = QFileInfo(file).absoluteFilePath();
    // Pending edits belong to the database that was open; none may reach the next one.
    m_relativePage->RelativeId = -1;
    m_relativePage->isDataChanged = false;
    // The relatives visited are those of the database that was open.
    m_relativePage->LastRelative.clear();
    App::isConnected = App::OpenDatabase();
    KeepPainting();
    if (!App::isConnected) {
        if (App::QuitRequested) return;
        Globals::ShowMsg("Invalid database file.  Please restart", App::OpenFailure);
        App::DeleteOptionsFile();
        App::Quit();
        return;
    }
    App::SaveOptions();
    // As at start-up: what an older version left staged becomes the trees.
    UpgradeAncestors();
    App::SaveSources();
    App::SaveProviders();
    m_ancestorPage->ClearForm();
    m_relativePage->ClearRelativeForm();
    m_matchPage->ClearForm();
    m_segmentPage->ClearMap();
    m_detailedList->LoadGroups(false);
    m_currentProfile.store(std::make_shared<const Profile>());
    KeepPainting();
    m_profilePage->LoadProfileList();
    KeepPainting();
    m_pagePanel->SetSelectedPanelIndex(kHelpPage);
    AddImportMenu();
    LoadProfileNames();
    LoadSources();
    KeepPainting();
    m_optionsPage->LoadGroupTable();
    m_optionsPage->LoadAncestrySegments();
    m_optionsPage->LoadFalsePositiveList();
    m_optionsPage->DatabaseCleanupPage->ForgetReview();
    LoadGroupNames();
    KeepPainting();
    if (m_profile->count() > 0) m_profile->setCurrentIndex(0);
    Globals::SetPointerCursor();
}
