#include "db/Transaction.h"

#include <sqlite3.h>

#include "db/Database.h"
#include "db/DatabaseError.h"

namespace {
// The outermost transaction that this thread has open.
thread_local Transaction* t_outermost = nullptr;
}  // namespace

// Inside a transaction that is already open, a savepoint stands in, so that a
// helper with its own transaction can be called from a caller's one.
Transaction::Transaction(Database& db) : m_db(db), m_lock(db.Mutex()) {
    // A savepoint would open a new transaction of its own and store its work.
    if (LostByEngine(db)) throw DatabaseError(SQLITE_ABORT, "The transaction was rolled back");
    m_nested = db.InTransaction();
    m_db.Execute(m_nested ? "SAVEPOINT inner_work" : "BEGIN IMMEDIATE");
    if (!m_nested) {
        m_db.NoteTransaction();
        if (!t_outermost) t_outermost = this;
    }
    m_open = true;
}

Transaction::~Transaction() {
    if (m_open) {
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
    if (t_outermost == this) RunDeferredWork();
}

void Transaction::Commit() {
    m_db.Execute(m_nested ? "RELEASE inner_work" : "COMMIT");
    m_open = false;
}

void Transaction::WhenDone(std::function<void()> work) {
    if (t_outermost)
        t_outermost->m_whenDone.push_back(std::move(work));
    else
        work();
}

bool Transaction::LostByEngine(const Database& db) {
    return t_outermost && t_outermost->m_open && &t_outermost->m_db == &db && !db.InTransaction();
}

void Transaction::RunDeferredWork() {
    t_outermost = nullptr;
    m_lock.unlock();
    for (const std::function<void()>& work : m_whenDone) work();
}
