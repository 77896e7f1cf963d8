#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "db/ConnectionMutex.h"
#include "db/DatabaseError.h"
#include "db/RowSet.h"

struct sqlite3;
struct sqlite3_stmt;

// The one connection to an encrypted database file. Every use of it is
// serialised by one recursive mutex, because the import runs on its own thread;
// the engine's own mutex of the connection is off. A loop over many rows holds
// the mutex for the loop, so that the reads of its columns find it held.
class Database {
public:
    explicit Database(const QString& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& Path() const { return m_path; }
    // Tells this connection from every other one made while the program runs,
    // also from a later one to the same path.
    quint64 Serial() const { return m_serial; }
    bool IsOpen() const { return m_handle != nullptr; }
    // True while a transaction is open on the connection.
    bool InTransaction() const;

    // Opens the existing file with the key (none when empty) and checks that the key reads it,
    // trying each page size that an encrypted file of the program may have.
    // Gives false, leaving the file untouched, for a wrong key or a file that is
    // not a database.
    bool Connect(const QByteArray& key);
    // The engine's error of the last Connect that gave false; none after one that succeeded.
    const std::optional<DatabaseError>& ConnectFailure() const { return m_connectFailure; }
    // Creates a new, empty encrypted database file at the path, with the pages of new files.
    void Create(const QByteArray& key);
    void Close();
    // Gives the cached pages that no statement uses back to the heap, and the
    // heap's free memory back to the system: after a command that read or
    // wrote the whole file, such as a defrag, the cache holds pages that the
    // program will not read again soon.
    void ReleaseMemory();
    // The page size that the open encrypted file is read with; 0 while closed or without a key.
    int CipherPageSize() const { return m_pageSize; }

    void Execute(const QString& sql, const QVariantList& values = {});
    RowSet Query(const QString& sql, const QVariantList& values = {});
    // Inserts one row of column values into a table of the schema; gives its Id.
    qint64 InsertRow(const QString& table, const QStringList& columns, const QVariantList& values);

    // "ok" when the file passes the engine's quick integrity check.
    QString QuickCheck();
    // Runs the check once, when the first statement that changes the file has
    // run, before its changes reach the file: a statement that changes no row
    // and no part of the schema, writes only the connection's temporary schema,
    // sets the journal or starts a transaction does not count. The check throws
    // to refuse that statement, whose changes are then undone. None while the
    // check is empty.
    void CheckBeforeFirstWrite(std::function<void()> check);
    bool CheckPending() const { return bool(m_beforeFirstWrite); }
    // Called for each statement prepared: true for one that may write the file
    // while a check is pending, to be run by StepBeforeFirstWrite. One that
    // gives rows is checked at once instead.
    bool NoteStatement(bool readOnly, bool givesRows);
    // Steps a statement that NoteStatement named, running the pending check
    // when it has changed the file.
    int StepBeforeFirstWrite(sqlite3_stmt* statement);
    // Writes a copy of the whole database, without encryption, into a new file.
    void ExportPlaintext(const QString& path);

    QStringList ColumnNames(const QString& table);
    bool HasTable(const QString& table);
    bool HasColumn(const QString& table, const QString& column);

    // The SQL function that the watch triggers of the schema call for each row written.
    static constexpr const char* kWatchedWriteFunction = "NoteWatchedWrite";
    // Raised by each row that any connection writes to a watched table and by
    // each connection opened: a cache of such rows is outdated once it moves.
    static quint64 WatchedWrites();

    ConnectionMutex& Mutex() { return m_mutex; }
    // How many transactions or savepoints were rolled back on this connection,
    // so that what was read inside one can be known to be outdated.
    qint64 RollbackCount() const { return m_rollbacks; }
    void NoteRollback() { ++m_rollbacks; }
    // How many outer transactions were begun on this connection.
    qint64 TransactionCount() const { return m_transactions; }
    void NoteTransaction() { ++m_transactions; }
    sqlite3* Handle() const { return m_handle; }
    // The engine's error of the last call that gave the code, in the words
    // that the user is shown: a damaged page says so.
    DatabaseError Failure(int code) const;

    // Runs the registration of an SQL function (giving the engine's result
    // code) on the open handle unless it ran since the connection opened: made
    // again, a function would expire every prepared statement.
    void RegisterFunction(const QByteArray& name, const std::function<int(sqlite3*)>& registration);

private:
    friend class Statement;
    void OpenHandle(int flags, const QByteArray& key, int pageSize);
    // The kept statement of the SQL, taken out so that no other use gets it
    // while it runs; none when none is kept.
    sqlite3_stmt* TakeKeptStatement(const QString& sql);
    // Keeps a reset statement with no values bound for the next use of its
    // SQL; the least recently used beyond the capacity is finalized.
    void KeepStatement(const QString& sql, sqlite3_stmt* statement);
    void FinalizeKeptStatements();
    void RunPendingCheck();
    qint64 SchemaVersion();

    QString m_path;
    quint64 m_serial;
    sqlite3* m_handle = nullptr;
    int m_pageSize = 0;
    // The functions that RegisterFunction made on the open handle.
    QSet<QByteArray> m_functions;
    mutable ConnectionMutex m_mutex;
    qint64 m_rollbacks = 0;
    std::optional<DatabaseError> m_connectFailure;
    qint64 m_transactions = 0;
    std::function<void()> m_beforeFirstWrite;
    // Set by the engine's authorizer, while a check is pending, when a
    // statement being prepared writes a table or the schema of the file.
    bool m_fileWriteSeen = false;
    // The statements of Execute and Query kept for reuse, the most recently used last.
    static constexpr size_t kKeptStatements = 64;
    std::vector<std::pair<QString, sqlite3_stmt*>> m_kept;
    static int NoteAction(void* database, int action, const char* first, const char* second,
                          const char* schema, const char*);
};
