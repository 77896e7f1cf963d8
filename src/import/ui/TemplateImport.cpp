/*
 * Takes an import from the user's choice to the start of the import thread. A menu import passes
 * from the profile and log checks to the template's row, the questions to the user, the loading
 * and checking of the lines, and finally a snapshot handed over together with the loop that will
 * process it. Pasted triangulations take a shorter path with a built-in template. App::Options and
 * App::LogFileAvailable are shared with the rest of the program, so they have to be settled before
 * the snapshot is taken and the log is started.
 */
#include "import/ui/TemplateImport.h"

#include <QDir>
#include <QFile>

#include "app/App.h"
#include "app/Dialogs.h"
#include "common/Names.h"
#include "import/ImportLines.h"
#include "import/ImportLog.h"
#include "import/ImportLoops.h"
#include "import/ProfileKeyCheck.h"
#include "import/ProviderRewriting.h"
#include "import/RelativeTriangulationImportLoop.h"
#include "import/SegmentImport.h"
#include "import/TemplateHeader.h"
#include "import/ui/ImportController.h"
#include "records/DataTemplate.h"
#include "ui/Main.h"

namespace TemplateImport {

namespace {

using Globals::eImportType;

// Segment and relative templates of "Use Current Profile" ask before loading.
bool ConfirmProfile(eImportType type, const ImportFields::Settings& settings,
                    const Profile& profile) {
    // Without this setting there is nothing to confirm, so the import goes on without a question.
    if (!settings.UseCurrentProfile) return true;
    const QString suffix = type == eImportType::Relatives ? " Profile?" : "?";
    if (Globals::YesNo("Use Current Profile",
                       "Load data into " + Globals::ToPrivitizedName(profile.ProfileName) + suffix))
        return true;
    Globals::ShowMsg("Import Cancelled");
    return false;
}

// A relatives import with new relatives switched off asks whether to keep it so.
void ConfirmAddRelatives() {
    if (App::Options.ImportAddRelatives) return;
    // The question is put the other way round from the option: yes, skip new relatives, leaves it
    // false, and no turns it on.
    App::Options.ImportAddRelatives =
        !Globals::YesNo("Add New Relatives?",
                        "Do you want to skip new relatives in the import and only update existing "
                        "relative data?",
                        "If NO, then the option will be reset and saved.");
    // Saved after either answer. A failure to save is reported but does not stop the import.
    if (!App::SaveSettings()) App::ShowSettingsFailure();
}

// A file that the template cannot read is refused before anything is stored:
// the user is told why, the log gets the refusal and the import ends with its
// summary. False when it was refused.
bool Accepted(const QString& word, const QString& refusal) {
    if (refusal.isEmpty()) return true;
    Globals::ShowMsg(refusal);
    ImportLog::BeginRun(App::Options, -1);  // nothing was imported: no import-list row
    App::AddToLog(word, refusal, App::eLogFile::AddEntry);
    App::AddToLog({}, "Refused", App::eLogFile::EndLog);
    return false;
}

// Removes the header row of a template that has one, checking it, then checks
// that the lines name a profile where the template finds it in the file.
bool AcceptFile(const DataTemplate& current, Utf8Lines& lines) {
    // TakeFirst removes the header while checking it, so the profile check below and the import
    // see data rows only. An empty file skips this step, since it has no first line to take.
    if (!lines.isEmpty() && current.HasHeaderRow &&
        !Accepted(TemplateHeader::kRefusalWord,
                  TemplateHeader::Refusal(current, lines.TakeFirst())))
        return false;
    return Accepted(ProfileKeyCheck::kRefusalWord, ProfileKeyCheck::Refusal(current, lines));
}

}  // namespace

// Returns without a message while an import runs, when there is no current profile or when no
// lines were loaded. The relative's id is handed to the loop and not to the snapshot.
void ImportRelativeTriangulations(ImportController& imports, qint64 relativeId) {
    if (ImportThread::isImportRunning()) return;
    const std::shared_ptr<const Profile> profile = Main::Instance().CurrentProfile();
    if (!profile) return;
    const DataTemplate current = RelativeTriangulationImportLoop::Template();
    Utf8Lines lines;
    if (!ImportLines::Load("Relative's Triangulation Data", false, current.DataSource, lines))
        return;
    Globals::SetWaitCursor();
    // Done only after the lines are loaded, because it deletes the previous log: giving up at the
    // paste window leaves that log in place. It also has to come before the first AddToLog of the
    // run.
    App::LogFileAvailable = isLogFileAvailable();
    App::AddToLog({}, current.Provider + ": " + current.Description, App::eLogFile::StartLog);
    ImportSnapshot snapshot;
    snapshot.ImportType = eImportType::RelativeTriangulations;
    snapshot.Lines = std::move(lines);
    snapshot.ProfileId = profile->Id;
    snapshot.ProfileName = profile->ProfileName;
    // The options are copied, so later changes to App::Options do not reach this run's snapshot.
    snapshot.Options = App::Options;
    imports.CloseSummary();
    imports.ImportData().Start(
        std::move(snapshot),
        ImportLoops::Make(eImportType::RelativeTriangulations,
                          RelativeTriangulationImportLoop::TemplateSettings(App::Options),
                          relativeId));
}

// More than a query: each call deletes the last import's log and leaves an empty file, so it
// belongs at the start of a run and not in the middle of one.
bool isLogFileAvailable() {
    const QString path = QDir(App::GetDefaultFolder()).filePath("TSK_Import_Logfile.csv");
    QFile::remove(path);
    QFile file(path);
    // Opening fails, for example, when the folder cannot be written to or another program holds
    // the file locked.
    if (!file.open(QIODevice::WriteOnly)) return false;
    // Only the owner may read and write the log. The file is closed when the function returns.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

// False means that the import was refused here. True means only that ImportNewData was called,
// which can still end early on a missing template, a no from the user or a refused file.
bool ImportMenuItem_Action(ImportController& imports, const QString& provider,
                           const QString& description) {
    if (ImportThread::isImportRunning()) return false;
    const std::shared_ptr<const Profile> profile = Main::Instance().CurrentProfile();
    if (!profile || profile->Id < 0) {
        // Looks for any profile at all, to tell "none selected" from "none exist" in the message.
        const std::optional<RowSet> any = App::GetData("SELECT Id FROM Profiles LIMIT 1");
        Globals::ShowMsg(any ? "No profile is selected.  Choose the profile to import into in "
                               "the profile list first."
                             : "Add Profiles first");
        return false;
    }
    App::LogFileAvailable = true;
    if (!isLogFileAvailable()) {
        App::LogFileAvailable = false;
        if (!Globals::YesNo("Log file not available",
                            "TSK cannot open the log file.  It may be open in another program. Do "
                            "you want to continue?",
                            "If yes, TSK will NOT log individual errors but will provide an error "
                            "summary at the end of the import."))
            return false;
    }
    imports.CloseSummary();
    ImportNewData(imports, provider, description);
    return true;
}

void ImportNewData(ImportController& imports, const QString& provider, const QString& description) {
    // The running import and the profile are checked again because this function can also be
    // called directly, without the menu entry's checks.
    if (ImportThread::isImportRunning()) return;
    const std::shared_ptr<const Profile> profile = Main::Instance().CurrentProfile();
    if (!profile || profile->Id < 0) {
        Globals::ShowMsg("Create Profiles first");
        return;
    }
    const std::optional<RowSet> row =
        App::GetData("SELECT * FROM Templates WHERE Description = ?", {description});
    if (!row) return;
    const DataTemplate current(row);
    const eImportType type = ImportLoops::TypeOf(current.DatabaseTable);
    if (App::Options.ShowImportHelp)
        Globals::ShowMsg(current.Instructions, type == eImportType::Segments
                                                   ? SegmentImport::SkippedLinesNote(App::Options)
                                                   : QString());
    const bool isCSV = current.InputType.compare(".csv", Qt::CaseInsensitive) == 0;
    App::AddToLog({}, provider + ": " + description, App::eLogFile::StartLog);
    if (type == eImportType::None) return;

    ImportFields::Settings settings = ImportFields::FromTemplate(current, profile, App::Options);
    // Asked before the lines are loaded, so a no spares the user from choosing or pasting the
    // data.
    if (!ConfirmProfile(type, settings, *profile)) return;
    Utf8Lines lines;
    if (!ImportLines::Load(description, isCSV, current.DataSource, lines)) return;
    // Has to precede the rewriting below, so that the header and the profile are checked against
    // the lines as the file has them.
    if (!AcceptFile(current, lines)) return;
    // The lines of a file of a known layout hold its columns already.
    if (type == eImportType::Segments && !TemplateHeader::ReadsKnownLayout(current))
        ProviderRewriting::RewriteLines(lines, current.DataSource, current.Provider);
    if (type == eImportType::Relatives) {
        ConfirmAddRelatives();
        // The settings were built before the question and still hold the old options. Without this
        // copy the loop would not learn that the user has just allowed new relatives.
        settings.Options = App::Options;
    }
    std::unique_ptr<ImportLoop> loop = ImportLoops::Make(type, settings);
    Globals::SetWaitCursor();
    ImportSnapshot snapshot;
    snapshot.ImportType = type;
    snapshot.Lines = std::move(lines);
    snapshot.ProfileId = profile->Id;
    snapshot.ProfileName = profile->ProfileName;
    snapshot.Options = App::Options;
    // Lines and loop are moved, not copied, so neither may be used here afterwards.
    imports.ImportData().Start(std::move(snapshot), std::move(loop));
}

}  // namespace TemplateImport
