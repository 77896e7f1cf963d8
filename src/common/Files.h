#pragma once

#include <QByteArray>
#include <QString>

namespace Globals {
// Restricts an existing file or folder to its owner (0600 / 0700); an item that
// does not exist yet is left alone. A failure shows "Set file Permissions failed".
void SetPermissions(const QString& path);
// Creates a folder, owner-only; true when it exists afterwards.
bool MakeFolder(const QString& path);
// Writes a whole file through a temporary file and a rename, owner-only.
bool WriteFileAtomically(const QString& path, const QByteArray& contents);
// A name from data made fit to suggest as a file name: without / \ : * ? " < >
// |, control characters and leading dots or blanks; empty when nothing is left.
QString SafeFileName(const QString& name);
}  // namespace Globals
