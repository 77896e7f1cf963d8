#pragma once

#include <sqlite3.h>

#include <QByteArray>
#include <QDate>
#include <functional>
#include <mutex>

#include "BenchTiming.h"
#include "app/App.h"
#include "db/DatabaseError.h"

// A plain prepared statement on the bench connection, bound by the engine's
// typed calls; the caller holds the connection's lock.
class Prepared {
  public:
    explicit Prepared(const char* sql) {
        if (sqlite3_prepare_v2(App::db->Handle(), sql, -1, &m_statement, nullptr) != SQLITE_OK)
            throw App::db->Failure(SQLITE_ERROR);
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
    // An empty text goes in as null.
    Prepared& TextOrNull(int index, const QByteArray& utf8) {
        if (utf8.isEmpty()) {
            sqlite3_bind_null(m_statement, index);
            return *this;
        }
        return Text(index, utf8);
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

// Runs the work in one plain transaction, under the connection's lock.
inline void InBareTransaction(const std::function<void()>& work) {
    std::lock_guard lock(App::db->Mutex());
    sqlite3_exec(App::db->Handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    work();
    sqlite3_exec(App::db->Handle(), "COMMIT", nullptr, nullptr, nullptr);
}

// What a plain import writes for a new relative of source 2.
struct BareNewRelative {
    QByteArray name, maternal, paternal, surnames, email, note, relationship;
    double cM = 0;
};

// The plain inserts of a new relative of source 2: its row, its key and its
// row with profile 1 (an empty relationship stored as null).
class BareRelativeInserts {
  public:
    // The new relative's Id.
    qint64 Insert(const BareNewRelative& relative) {
        m_relative.Text(1, relative.name)
            .Text(2, relative.maternal)
            .Text(3, relative.paternal)
            .Text(4, relative.surnames)
            .Text(5, relative.email)
            .Text(6, relative.note)
            .Text(7, m_today)
            .Run();
        const qint64 id = sqlite3_last_insert_rowid(App::db->Handle());
        m_key.Text(1, relative.name).Integer(2, id).Text(3, relative.name).Run();
        m_link.Integer(1, id).Real(2, relative.cM).TextOrNull(3, relative.relationship).Run();
        return id;
    }

  private:
    Prepared m_relative{
        "INSERT INTO Relatives (Relative_Name, Contact_Name, Sex, Maternal_Haplogroup, "
        "Paternal_Haplogroup, Ethnicity, Surname_List, Ancestor_List, Family_Locations, "
        "Contact_Email, Contact_Phone, Data_Source, Short_Note, Research_Notes, Status, "
        "Status_Date, Side, Ahnentafel_is_Locked, ConvertedLinks, hasAncestryHint, UserDefined) "
        "VALUES (?, '', '', ?, ?, '', ?, '', '', ?, '', 2, ?, '', 0, ?, '', 0, 1, 0, '')"};
    Prepared m_key{
        "INSERT INTO MatchKeys (MatchSource, MatchKey, RelativeId, IsNew, isPrimaryKey, "
        "MatchName) VALUES (2, ?, ?, 1, 1, ?)"};
    Prepared m_link{
        "INSERT INTO RelativeToProfile (ProfileId, RelativeId, Segments, DNA_Shared, "
        "Shared_23andMe_Status, Side, Relationship) VALUES (1, ?, 0, ?, 0, '', ?)"};
    const QByteArray m_today = QDate::currentDate().toString("MM/dd/yyyy").toUtf8();
};
