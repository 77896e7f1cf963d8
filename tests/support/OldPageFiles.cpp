#include "support/OldPageFiles.h"

#include <sqlite3.h>

#include <stdexcept>

namespace OldPageFiles {

namespace {

// Opens the file with the key and, when pageSize is not 0, that page size;
// true when the first read succeeds, and then the statements ran.
bool Run(const QString& path, const QByteArray& key, int pageSize, const char* statements,
         int flags) {
    sqlite3* handle = nullptr;
    bool read = false;
    if (sqlite3_open_v2(path.toUtf8().constData(), &handle, flags, nullptr) == SQLITE_OK &&
        sqlite3_key(handle, key.constData(), int(key.size())) == SQLITE_OK) {
        const QByteArray pragma = "PRAGMA cipher_page_size = " + QByteArray::number(pageSize);
        read = (pageSize == 0 ||
                sqlite3_exec(handle, pragma.constData(), nullptr, nullptr, nullptr) == SQLITE_OK) &&
               sqlite3_exec(handle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr,
                            nullptr) == SQLITE_OK &&
               sqlite3_exec(handle, statements, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    sqlite3_close_v2(handle);
    return read;
}

}  // namespace

void Make(const QString& path, const QByteArray& key) {
    // A table made and dropped writes the file's first pages, which fixes their size.
    if (!Run(path, key, 0, "CREATE TABLE Unused (x); DROP TABLE Unused",
             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE))
        throw std::runtime_error("the old-page file was not made");
}

int PageSizeOnDisk(const QString& path, const QByteArray& key) {
    // The smaller size first: a larger one than the file's crashes the engine on a leftover
    // journal.
    for (const int pageSize : {1024, 4096}) {
        if (Run(path, key, pageSize, "", SQLITE_OPEN_READWRITE)) return pageSize;
    }
    return 0;
}

}  // namespace OldPageFiles
