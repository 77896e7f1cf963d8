#pragma once

#include <QString>

class ImportController;

// Starts the import of one activated template, chosen from the Import Data menu.
namespace TemplateImport {
// The menu entry's action: refuses while an import runs or without a profile,
// checks the import log, closes the last summary, then starts the import.
bool ImportMenuItem_Action(ImportController& imports, const QString& provider,
                           const QString& description);
// Reads the template, shows its instructions, loads the lines and starts the thread.
void ImportNewData(ImportController& imports, const QString& provider, const QString& description);
// True when the import log file could be made anew, empty.
bool isLogFileAvailable();
}  // namespace TemplateImport
