#pragma once

#include <QStringList>

class Database;
class QThread;

// While it lives, notes the text of every statement that the connection runs.
class StatementCounter {
  public:
    explicit StatementCounter(Database& db);
    ~StatementCounter();
    StatementCounter(const StatementCounter&) = delete;
    StatementCounter& operator=(const StatementCounter&) = delete;

    int Count() const { return int(statements.size()); }
    // The statements other than those that fill the listed Ids (ListedIds), one per Id.
    int CountBesidesListedIds() const;
    QThread* OwnThread() const { return m_thread; }

    QStringList statements;
    // Those that ran on the thread that made the counter.
    QStringList onOwnThread;

  private:
    Database& m_db;
    QThread* const m_thread;
};
