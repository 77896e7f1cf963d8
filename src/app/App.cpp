/*
 * Starts the application and ends it. Event_Open sets defaults, settles the folders, loads the
 * options and then tries to open the database until it succeeds or the user quits; FinishStartUp
 * does the work that needs an open database. QuitRequested is the shared stop signal, tested after
 * the steps that may set it, so that start-up does not go on once the program is ending.
 */
#include "app/App.h"

#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "app/Platform.h"
#include "app/UnfinishedFiles.h"

QString App::VersionText() {
    // Padded to two digits: release 7 gives "TSK 2020r07a".
    return QString("TSK 2020r%1a").arg(ReleaseNumber, 2, 10, QChar('0'));
}

QString App::CreditLine() {
    return QStringLiteral("Tesselkin: your DNA matches, researched on your own computer");
}

void App::InitializeApp() {
    // Plain defaults to begin with; Event_Open calls LoadOptions later, once the folders are
    // settled.
    Options = UserOptions();
    dbDecrypted = {"decrypted database/db", "db"};
    dbType = {"sqlite database/sqlite", "sqlite"};
    csvType = {"comma separated values/csv", "csv"};
    textType = {"text file/txt", "txt"};
    gedcomType = {"gedcom/ged", "ged"};
    Randomizer.seed(std::random_device{}());
    ChrSize = {250, 243, 200, 192, 181, 171, 160, 147, 141, 136, 135, 133,
               115, 108, 101, 91,  81,  78,  64,  63,  48,  52,  155};
    InitializeStaticArrays();
    MySurnames.clear();
}

void App::StartTimers() {
    MainLink::Current().StartTimers();
}

void App::Quit() {
    // Set before the platform is asked, so code that runs during the quit already sees it; taken
    // back when the platform does not quit.
    QuitRequested = true;
    if (!Platform::Current().Quit()) QuitRequested = false;
}

int App::RandomGen() {
    // Both ends are included, so 2 and 18 can come up.
    return std::uniform_int_distribution<int>(2, 18)(Randomizer);
}

QColor App::GetColor(qint64 index) {
    // An index outside the list, such as -1 or the list's size, gives black instead of failing in
    // at().
    if (index < 0 || index >= DefaultColors.size()) return ColorBlack;
    return DefaultColors.at(index);
}

void App::Event_Open() {
    InitializeApp();
    GetDefaultFolder();
    if (QuitRequested) return;
    GetBackupFolder();
    if (QuitRequested) return;
    // What copies that were killed left: partial copies, some of them in plain text.
    Globals::RemoveUnfinishedFiles();
    CreateOptionsFile();
    LoadOptions();
    while (!isConnected && !QuitRequested) {
        isConnected = OpenDatabase();
        if (QuitRequested) return;
        if (isConnected) {
            FinishStartUp();
            return;
        }
        const bool retry = YesNoQuit(
            "Database Open Issue", "Unable to open or create database.  Do you want to try again?",
            OpenIssueExplanation(), "Yes", "Quit", {});
        if (!retry) {
            if (!QuitRequested) {
                // The options name a sound file that another program or the
                // user's settings keep from this one.
                if (!OpenRefused) DeleteOptionsFile();
                Quit();
            }
            return;
        }
        // The next attempt runs with no current database named in the options.
        Options.CurrentDatabase.clear();
        isConnected = OpenDatabase();
        if (QuitRequested) return;
        if (isConnected) FinishStartUp();
    }
}

QString App::OpenIssueExplanation() {
    const QString advice =
        "TSK for the 64-bit Mac requires the database to be located in the Documents folder.";
    // A refusal is explained by its own text alone. Otherwise the folder advice is shown, after
    // the failure text when there is one.
    if (OpenRefused) return OpenFailure;
    return OpenFailure.isEmpty() ? advice : OpenFailure + "\n\n" + advice;
}

void App::FinishStartUp() {
    MainLink& main = MainLink::Current();
    main.DisplayVersionMsg();
    main.UpgradeAncestors();
    SaveSources();
    SaveProviders();
    StartTimers();
    main.InstallMenuBar();
}

void App::Event_Close() {
    if (!SaveSettings()) ShowSettingsFailure();
}

void App::Event_UnhandledException(const QString& message) {
    Globals::ShowMsg(
        "TSK has encountered an unexpected error and needs to shut down.  Please restart and "
        "remember to backup your database frequently.  \n\n" +
        message);
    DeleteOptionsFile();
    // Set before Quit, so that code run while closing can tell this end from a normal one.
    EndingOnError = true;
    Quit();
}
