#pragma once

#include <QStringList>

// What the import asks of the windows: the pages, the beep, the summary and
// paste windows. The import controller installs the window side; without it
// (tests, no window) the calls do nothing.
class ImportLink {
public:
    virtual ~ImportLink() = default;

    // The page panel is disabled while an import runs.
    virtual void SetPagesEnabled(bool enabled) { (void)enabled; }
    virtual void Beep() {}
    // Shows the import summary window modally; returns when it has closed.
    virtual void ShowImportSummary() {}
    // Shows the paste window modally; its Import button fills the lines from
    // the pasted page of the import's data source.
    virtual void ShowPasteWindow(const QString& matchSource, QStringList& lines) {
        (void)matchSource;
        (void)lines;
    }
    // After an ahnentafel import: the group names of the relatives' unlocked trees.
    virtual void AssignAhnentafelGroupNames() {}

    static ImportLink& Current();
    // Installs the window side; nullptr goes back to the silent one.
    static void Install(ImportLink* link);
};
