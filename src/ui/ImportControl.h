#pragma once

#include <QString>
#include <QtGlobal>

// What the main window asks of the import engine; the engine installs its own.
class ImportControl {
public:
    virtual ~ImportControl() = default;

    // Escape while an import runs: asks whether to abort it and stops it on Yes.
    virtual void AbortImport() {}
    // Closes the import summary window and then the paste window, each when open.
    virtual void CloseImportWindows() {}
    // An entry of the Import Data menu was chosen.
    virtual void StartTemplateImport(const QString& provider, const QString& description) {
        (void)provider;
        (void)description;
    }
    // The pasted Tier 1 segment search of the relative, as its triangulations.
    virtual void StartRelativeTriangulations(qint64 relativeId) { (void)relativeId; }
};
