#pragma once

#include "ui/ImportControl.h"

// Stands in for the import engine and counts what the main window asked of it.
class FakeImportControl : public ImportControl {
public:
    void AbortImport() override { ++aborts; }
    void CloseImportWindows() override { ++closings; }
    int aborts = 0;
    int closings = 0;
};
