/*
 * Gets the lines of an import from a CSV file or the paste window, and tells the user when none
 * came. For a file, Load calls App::ReadCSVFile, which asks for the path, remembers its folder and
 * reads through CsvReader. Both sources end in one test: an empty list means no import.
 */
#include "import/ImportLines.h"

#include <QDir>
#include <QFileInfo>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "app/WorkMeter.h"
#include "import/CsvReader.h"
#include "import/FileDialogs.h"
#include "import/ImportLink.h"

namespace {

// Returns false so that Load can report and leave in one statement.
bool Cancelled(const QString& message) {
    Globals::ShowMsg(message);
    MainLink::Current().SetStatus(App::CreditLine());
    return false;
}

}  // namespace

namespace ImportLines {

bool Load(const QString& title, bool isCSV, const QString& matchSource, Utf8Lines& lines) {
    if (isCSV) {
        Globals::SetWaitCursor();
        // A cancelled dialog and a failed read both come back as nullopt and become an empty list,
        // so "Import Cancelled" follows below; after a failed read it is the second message.
        lines = App::ReadCSVFile(title).value_or(Utf8Lines());
        Globals::SetPointerCursor();
    } else {
        lines.clear();
        try {
            QStringList pasted;
            ImportLink::Current().ShowPasteWindow(matchSource, pasted);
            lines = pasted;
        } catch (...) {
            lines.clear();
            return Cancelled("Import Failed");
        }
    }
    if (lines.isEmpty()) return Cancelled("Import Cancelled");
    return true;
}

}  // namespace ImportLines

std::optional<Utf8Lines> App::ReadCSVFile(const QString& title) {
    OpenFileDialog dialog;
    dialog.title = title;
    dialog.filter = csvType.Filter();
    // A remembered folder that no longer exists is not passed to the dialog.
    if (QFileInfo(Options.ImportDirectory).isDir()) dialog.folder = Options.ImportDirectory;
    const QString path = Globals::GetFile(dialog);
    if (path.isEmpty()) return std::nullopt;

    // Remembered before reading, so that a failed read keeps the folder too.
    Options.ImportDirectory =
        QDir::toNativeSeparators(QFileInfo(path).absolutePath()) + QDir::separator();
    if (!SaveSettings()) ShowSettingsFailure();

    // The status names the reading while it lasts, never a dialog or a refusal.
    MainLink::Current().SetStatus("Reading input file...");
    // A file of a million lines takes a while to read: the window goes on meanwhile.
    CsvReader::Result result;
    {
        // The block destroys work before the status changes and before a message can open.
        const Globals::LongWork work("Reading " + QFileInfo(path).fileName(), false);
        work.Run([&](WorkMeter&) { result = CsvReader::ReadFile(path); });
    }
    MainLink::Current().SetStatus(CreditLine());
    switch (result.failure) {
        case CsvReader::Failure::None:
            // Moved, since the local result may hold a million lines.
            return std::move(result.lines);
        case CsvReader::Failure::Access:
            Globals::ShowMsg("Error accessing file.");
            break;
        case CsvReader::Failure::NotText:
            Globals::ShowMsg(QFileInfo(path).fileName() +
                             " is not a text file in UTF-8 or UTF-16.  Save it as CSV (UTF-8) "
                             "and import it again.");
            break;
        case CsvReader::Failure::Memory:
            Globals::ShowMsg("File too big to process.  Break into smaller pieces.");
            break;
        case CsvReader::Failure::Other:
            Globals::ShowMsg("Read .csv file failed");
            break;
    }
    // Reached only after a message has named the failure.
    return std::nullopt;
}

QString App::ConvertToTabDelimitedLine(QStringView text) { return CsvReader::ConvertLine(text); }
