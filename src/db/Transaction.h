#pragma once

#include <mutex>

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

private:
    Database& m_db;
    std::unique_lock<ConnectionMutex> m_lock;
    bool m_open = false;
    bool m_nested = false;
};
