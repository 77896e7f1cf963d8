#pragma once

#include <QString>

#include "app/Platform.h"

// An open or save dialog prepared by the caller (title, folder, suggested
// name, file-type filter); the kind chooses the form of Globals::GetFile.
struct OpenFileDialog : Platform::FileDialog {};
struct SaveFileDialog : Platform::FileDialog {};

namespace Globals {
// Shows the dialog modally within the main window; the chosen native path, or
// empty when the user cancels.
QString GetFile(const OpenFileDialog& dialog);
QString GetFile(const SaveFileDialog& dialog);
}  // namespace Globals
