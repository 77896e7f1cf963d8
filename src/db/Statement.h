#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;
class Database;

// One prepared statement on the connection; finalized when it goes out of scope.
// Every call takes the connection's lock, so a statement can be reused across
// steps from any thread. Hot paths prepare once, then Reset and bind again.
class Statement {
public:
    Statement(Database& db, const QString& sql);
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

    int ColumnCount() const;
    QString ColumnName(int index) const;
    QVariant Value(int index) const;

private:
    [[noreturn]] void Fail(int code) const;

    Database& m_db;
    sqlite3_stmt* m_stmt = nullptr;
};
