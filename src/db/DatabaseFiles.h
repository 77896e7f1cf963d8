#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class Database;
class DatabaseError;

namespace Globals {
// Copies a file to the destination file, or a folder into a new folder of the
// same name inside the destination; true when everything was copied. A file is
// copied through a temporary file, so a failed copy leaves the destination as it was.
bool CopyFileOrFolder(const QString& source, const QString& destination);
// True when the file opens with the key, passes the quick check and holds the
// tables every database of the program has.
bool IsUsableDatabase(const QString& path, const QByteArray& key);
// Copies a database file through a temporary file that is read back and
// compared with the source before it replaces the destination, so a failed
// copy leaves the destination as it was. The source must not change meanwhile.
// The progress, when given, hears the bytes copied and then the bytes checked.
using CopyProgress = std::function<void(bool checking, qint64 done, qint64 total)>;
bool CopyDatabaseFile(const QString& source, const QString& destination, QString& error,
                      const CopyProgress& progress = {});
// Why a database file did not open or could not be brought up to date, in words
// for the user, from the engine's error.
QString OpenFailureReason(const QString& path, const DatabaseError& error);
// Empty when every page of the open database reads and passes the quick check;
// otherwise why not, in words for the user. Writes nothing.
QString DamageReason(Database& db);
// True when the engine's error is the file system refusing to create or write a file.
bool IsFileSystemRefusal(const DatabaseError& error);
// True when both paths name the same file.
bool SameFile(const QString& first, const QString& second);
}  // namespace Globals
