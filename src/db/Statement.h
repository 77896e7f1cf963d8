#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringConverter>
#include <QStringView>
#include <QVariant>
#include <QVariantList>
#include <QVector>
#include <mutex>
#include <optional>
#include <type_traits>
#include <vector>

#include "db/ConnectionMutex.h"

struct sqlite3;
struct sqlite3_stmt;
class Database;

// One prepared statement on the connection; finalized when it goes out of scope.
// Every call takes the connection's lock, so a statement can be reused across
// steps from any thread; a loop over many rows holds the lock around the loop,
// and column reads then find it held and take nothing. Hot paths prepare once, then Reset and bind again, or
// use Run and FirstInteger, which bind typed values without a QVariant.
class Statement {
public:
    Statement(Database& db, const QString& sql);
    // One taken from the connection's kept statements of the SQL, or prepared
    // when none is kept; kept again, reset, when it goes out of scope.
    enum Kept { kKept };
    Statement(Database& db, const QString& sql, Kept);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Bind(const QVariantList& values);
    void BindValue(int index, const QVariant& value);  // 1-based
    // Advances to the next row; false when the statement has finished.
    bool Step();
    void Reset();
    // Runs the statement to its end with the given values.
    void Execute(const QVariantList& values = {});

    // Binds the values to every parameter in order (integers, bools, doubles,
    // texts, variants), runs the statement to its end and resets it: the lock
    // is taken once and the statement reset once. The statement must be reset.
    template <typename... Values>
    void Run(const Values&... values) {
        std::lock_guard lock(Mutex());
        const ResetOnExit reset(*this);
        BindAll(values...);
        while (StepLocked()) {
        }
    }
    // The same for a query: the first column of the first row as an integer;
    // none when there is no row or the value is null.
    template <typename... Values>
    std::optional<qint64> FirstInteger(const Values&... values) {
        std::lock_guard lock(Mutex());
        const ResetOnExit reset(*this);
        BindAll(values...);
        if (!StepLocked()) return std::nullopt;
        return IntegerLocked(0);
    }

    // The same for a query that reads a row: read is given the first row (a
    // LockedRow); false when there is no row.
    template <typename Read, typename... Values>
    bool ReadFirstRow(const Read& read, const Values&... values) {
        std::lock_guard lock(Mutex());
        const ResetOnExit reset(*this);
        BindAll(values...);
        if (!StepLocked()) return false;
        read(LockedRow(*this));
        return true;
    }

    int ColumnCount() const;
    QString ColumnName(int index) const;
    // Every column's name, made once for the statement's rows.
    const QVector<QString>& ColumnNames() const;
    QVariant Value(int index) const;
    // Every column's value of the current row, appended to the row.
    void AppendValues(QVector<QVariant>& row) const;
    // Typed reads of the current row, converted as the engine converts (a text
    // read as a number gives its leading number); a null reads as 0 or the
    // null text.
    bool IsNull(int index) const;
    qint64 Integer(int index) const;
    double Double(int index) const;
    QString Text(int index) const;
    // The column's UTF-8 bytes without a copy, valid until the next step.
    QByteArrayView Utf8(int index) const;

    // The typed reads of the current row for a loop that holds the
    // connection's lock: the lock is checked once, when the row is taken, and
    // no column read takes it again.
    class LockedRow {
    public:
        bool IsNull(int index) const;
        qint64 Integer(int index) const;
        double Double(int index) const;
        QString Text(int index) const;
        QVariant Value(int index) const;
        // Whether the column holds a text, and its UTF-8 bytes without a copy
        // (empty for a null), valid while the row is.
        bool IsText(int index) const;
        QByteArrayView Utf8(int index) const;
        // Every column's value, appended to the row.
        void AppendValues(QVector<QVariant>& row) const { m_statement.AppendValues(row); }

    private:
        friend class Statement;
        explicit LockedRow(const Statement& statement) : m_statement(statement) {}
        const Statement& m_statement;
    };
    // Throws when this thread does not hold the connection's lock.
    LockedRow Row() const;

    // One string per distinct text read through it, so that rows with the
    // same value share it; holds at most kCapacity texts, then makes new ones.
    class SharedTexts {
    public:
        static constexpr int kCapacity = 4096;
        QString Get(const char* utf8, int size);

    private:
        QHash<QByteArray, QString> m_texts;
    };
    // Text(index), shared with the rows before that held the same text.
    QString Text(int index, SharedTexts& texts) const;

private:
    struct ResetOnExit {
        explicit ResetOnExit(Statement& statement) : m_statement(statement) {}
        ~ResetOnExit() { m_statement.ResetLocked(); }
        Statement& m_statement;
    };

    template <typename... Values>
    void BindAll(const Values&... values) {
        CheckParameterCount(int(sizeof...(Values)));
        int index = 0;
        (BindTyped(++index, values), ...);
    }
    template <typename T>
    void BindTyped(int index, const T& value) {
        if constexpr (std::is_same_v<T, bool>)
            BindInteger(index, value ? 1 : 0);
        else if constexpr (std::is_integral_v<T>)
            BindInteger(index, qint64(value));
        else if constexpr (std::is_floating_point_v<T>)
            BindDouble(index, double(value));
        else if constexpr (std::is_same_v<T, QVariant>)
            BindValue(index, value);
        else
            BindText(index, QStringView(value));
    }

    ConnectionMutex& Mutex() const;
    // The lock of a column read: none when this thread holds it already.
    std::unique_lock<ConnectionMutex> ReadLock() const;
    // These expect the lock to be held.
    void CheckParameterCount(int count) const;
    void BindInteger(int index, qint64 value);
    void BindDouble(int index, double value);
    void BindText(int index, QStringView text);
    bool StepLocked();
    std::optional<qint64> IntegerLocked(int index) const;
    QVariant ValueLocked(int index) const;
    void ResetLocked();
    [[noreturn]] void Fail(int code) const;
    void Prepare(const QString& sql);

    Database& m_db;
    sqlite3_stmt* m_stmt = nullptr;
    // Whether the statement is kept for its SQL's next use or finalized.
    bool m_keep = false;
    // Whether the statement may write the file while a check of the first write is pending.
    bool m_beforeFirstWrite = false;
    QString m_keptSql;
    mutable QVector<QString> m_columnNames;
    // The UTF-8 of the texts bound last, one per parameter, kept so that the
    // engine reads them in place instead of copying each one.
    std::vector<QByteArray> m_texts;
    QStringEncoder m_utf8{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
};
