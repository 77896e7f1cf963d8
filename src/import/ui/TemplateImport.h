#pragma once

#include <QString>
#include <QtGlobal>

class ImportController;

// Starts the import of one activated template, chosen from the Import Data menu.
namespace TemplateImport {
// The menu entry's action: refuses while an import runs or without a profile,
// checks the import log, closes the last summary, then starts the import.
bool ImportMenuItem_Action(ImportController& imports, const QString& provider,
                           const QString& description);
// Reads the template, shows its instructions, loads the lines and starts the thread.
void ImportNewData(ImportController& imports, const QString& provider, const QString& description);
// The pasted Tier 1 segment search of the relative as its triangulations: the
// source and template are set before the paste window opens, and the run
// starts its own log and counters like a menu import.
void ImportRelativeTriangulations(ImportController& imports, qint64 relativeId);
// True when the import log file could be made anew, empty.
bool isLogFileAvailable();
}  // namespace TemplateImport
