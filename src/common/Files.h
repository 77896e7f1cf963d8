#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace Globals {
// Restricts an existing file or folder to its owner (0600 / 0700 at most: no
// permission is added); an item that does not exist yet is left alone. A failure shows "Set file Permissions failed".
void SetPermissions(const QString& path);
// Creates a folder, owner-only; true when it exists afterwards.
bool MakeFolder(const QString& path);
// Opens the file for writing as a new file, owner-only (0600) from the moment it exists; a file
// of that name is removed first, so that nobody who holds it open reads what comes next. False
// when it cannot be made.
bool CreateOwnerOnlyFile(QFile& file);
// Writes a whole file through a temporary file and a rename, owner-only.
bool WriteFileAtomically(const QString& path, const QByteArray& contents);
// Removes the temporary files that a write of the file killed before its rename
// left beside it ("TSKWords.txt.a1B2c3"), once they are a minute old, so that a
// write under way is left alone.
void RemoveStaleTemporaries(const QString& path);
// A name from data made fit to suggest as a file name: without / \ : * ? " < >
// |, control characters and leading dots or blanks; empty when nothing is left.
QString SafeFileName(const QString& name);
}  // namespace Globals
