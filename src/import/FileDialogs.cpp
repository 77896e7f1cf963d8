/*
 * Both forms hand the prepared dialog to the current Platform, which shows it.
 */
#include "import/FileDialogs.h"

namespace Globals {

QString GetFile(const OpenFileDialog& dialog) {
    return Platform::Current().OpenFileName(dialog);
}

QString GetFile(const SaveFileDialog& dialog) {
    return Platform::Current().SaveFileName(dialog);
}

}  // namespace Globals
