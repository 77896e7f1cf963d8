/*
 * Installs an SQLite authorizer that refuses column reads of one table while a statement is being
 * prepared, and removes it on destruction.
 */
#include "support/TableReadBlocker.h"

#include <sqlite3.h>

#include "db/Database.h"

namespace {

int DenyReads(void* table, int action, const char* name, const char*, const char*, const char*) {
    // For SQLITE_READ, name is the table; the comparison ignores ASCII case, as SQLite's table
    // names do.
    const bool blocked = action == SQLITE_READ && name &&
                         qstricmp(name, static_cast<QByteArray*>(table)->constData()) == 0;
    return blocked ? SQLITE_DENY : SQLITE_OK;
}

}  // namespace

TableReadBlocker::TableReadBlocker(Database& db, const QString& table)
    : m_db(db), m_table(table.toUtf8()) {
    sqlite3_set_authorizer(m_db.Handle(), DenyReads, &m_table);
}

TableReadBlocker::~TableReadBlocker() {
    sqlite3_set_authorizer(m_db.Handle(), nullptr, nullptr);
}
