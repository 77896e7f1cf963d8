#pragma once

#include <sqlite3.h>

#include <QByteArray>

#include "BenchTiming.h"
#include "app/App.h"
#include "db/DatabaseError.h"

// A plain prepared statement on the bench connection, bound by the engine's
// typed calls; the caller holds the connection's lock.
class Prepared {
  public:
    explicit Prepared(const char* sql) {
        if (sqlite3_prepare_v2(App::db->Handle(), sql, -1, &m_statement, nullptr) != SQLITE_OK)
            throw DatabaseError(SQLITE_ERROR, App::db->LastError());
    }
    ~Prepared() { sqlite3_finalize(m_statement); }
    Prepared& Text(int index, const QByteArray& utf8) {
        sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Prepared& Integer(int index, qint64 value) {
        sqlite3_bind_int64(m_statement, index, value);
        return *this;
    }
    Prepared& Real(int index, double value) {
        sqlite3_bind_double(m_statement, index, value);
        return *this;
    }
    // Steps once; the first column of the row found, or -1.
    qint64 Run() {
        const qint64 found =
            sqlite3_step(m_statement) == SQLITE_ROW ? sqlite3_column_int64(m_statement, 0) : -1;
        sqlite3_reset(m_statement);
        return found;
    }
    // The statement, bound, for a caller that steps it and resets it.
    sqlite3_stmt* Handle() const { return m_statement; }
    // Steps once, keeping every column of the row found.
    void Read(BareValues& values) {
        if (sqlite3_step(m_statement) == SQLITE_ROW) values.Read(m_statement);
        sqlite3_reset(m_statement);
    }

  private:
    sqlite3_stmt* m_statement = nullptr;
};
