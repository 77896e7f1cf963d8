#pragma once

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "db/ConnectionMutex.h"

class Database;

// A transaction that holds the connection's lock from BEGIN to its end, so no
// other thread's statement joins it. It rolls back unless committed; opened
// inside another transaction it is a savepoint of that one.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();

    // Runs the work once this thread's outermost transaction has ended and
    // released the connection (committed or rolled back), or at once while
    // this thread has none open: a message must not keep the connection held.
    static void WhenDone(std::function<void()> work);
    // True while this thread holds a transaction of the database open that the
    // engine has already rolled back (after an interrupt, a full disk ...):
    // a write now would be stored at once, outside the work that failed, so
    // writes and savepoints are refused until the transaction ends.
    static bool LostByEngine(const Database& db);
    // Takes the work deferred to this outermost transaction's end, so that a
    // worker's transaction hands its messages to the window's thread.
    std::vector<std::function<void()>> TakeDeferredWork() { return std::exchange(m_whenDone, {}); }

private:
    void RunDeferredWork();

    Database& m_db;
    std::unique_lock<ConnectionMutex> m_lock;
    bool m_open = false;
    bool m_nested = false;
    std::vector<std::function<void()>> m_whenDone;  // the outermost one's only
};
