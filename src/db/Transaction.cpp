#include "db/Transaction.h"

#include <sqlite3.h>

#include "db/Database.h"

// Inside a transaction that is already open, a savepoint stands in, so that a
// helper with its own transaction can be called from a caller's one.
Transaction::Transaction(Database& db) : m_db(db), m_lock(db.Mutex()) {
    m_nested = db.InTransaction();
    m_db.Execute(m_nested ? "SAVEPOINT inner_work" : "BEGIN IMMEDIATE");
    if (!m_nested) m_db.NoteTransaction();
    m_open = true;
}

Transaction::~Transaction() {
    if (!m_open) return;
    m_db.NoteRollback();
    try {
        if (m_nested) {
            m_db.Execute("ROLLBACK TO inner_work");
            m_db.Execute("RELEASE inner_work");
        } else {
            m_db.Execute("ROLLBACK");
        }
    } catch (...) {
        // The engine has already rolled back after the failure that brought us here.
    }
}

void Transaction::Commit() {
    m_db.Execute(m_nested ? "RELEASE inner_work" : "COMMIT");
    m_open = false;
}
