#pragma once

// What the main window asks of the import engine; the engine installs its own.
class ImportControl {
public:
    virtual ~ImportControl() = default;

    // Posts the update {"Aborted": true} to the running import, then asks its
    // thread to stop.
    virtual void AbortImport() {}
    // Closes the import summary window and then the paste window, each when open.
    virtual void CloseImportWindows() {}
};
