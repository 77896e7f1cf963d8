#include "db/Transaction.h"

#include "db/Database.h"

Transaction::Transaction(Database& db) : m_db(db), m_lock(db.Mutex()) {
    m_db.Execute("BEGIN IMMEDIATE");
    m_open = true;
}

Transaction::~Transaction() {
    if (!m_open) return;
    try {
        m_db.Execute("ROLLBACK");
    } catch (...) {
        // The engine has already rolled back after the failure that brought us here.
    }
}

void Transaction::Commit() {
    m_db.Execute("COMMIT");
    m_open = false;
}
