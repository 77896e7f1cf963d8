#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <memory>
#include <optional>

#include "db/RowSet.h"
#include "db/Statement.h"
#include "records/NewRelativeSegments.h"

class Database;
class DatabaseError;

namespace Writer {
// The first key row of a key at a source, or at any source for the code -1:
// its Id, its relative (0 for a row without one) and its name; Id and
// relative -1 when there is no such row.
struct KeyRow {
    qint64 id = -1;
    qint64 relativeId = -1;
    QVariant matchName{};
};
}  // namespace Writer

// What the record writers share on one thread while many records are written
// (an import): every statement is prepared once and reused, and the totals of
// the relatives whose segments changed are recounted once, when the session
// finishes (an import finishes it before each commit). Without a session each writer call prepares its own statements and
// recounts at once. A session belongs to the thread that made it and must end
// before the connection is replaced; one made while another is open on the
// thread leaves the work to that one.
class WriterSession {
public:
    WriterSession();
    // Finishes the session when Finish was not called; errors are reported.
    ~WriterSession();
    WriterSession(const WriterSession&) = delete;
    WriterSession& operator=(const WriterSession&) = delete;

    // The open session of this thread, or nullptr.
    static WriterSession* Current();

    // Recounts the totals of the relatives noted so far and converts the old
    // notes texts written. A database error passes to the caller; the
    // relatives stay noted.
    void Finish();
    void NoteRecount(qint64 relativeId);
    // An old single notes text was written: Finish turns it into a note page.
    void NoteOldNotes() { m_oldNotesWritten = true; }
    // The statement of that text on the session's connection, prepared at its
    // first use. The caller holds the connection's lock while it uses it.
    Statement& Prepared(const QString& sql);
    // The same for a statement that writes: one that writes key rows makes the
    // session forget the key rows it knows.
    Statement& PreparedWrite(const QString& sql);
    bool Uses(const Database* db) const { return db == m_db; }

    // The key rows that key lookups found. They hold until a key row is
    // written through the writers or work is rolled back.
    // The row lives here until the next key lookup or write; nullptr when unknown.
    const Writer::KeyRow* KnownKeyRow(const QString& matchKey, qint64 sourceCode);
    // A key row found for later lookups; one found only for the record in
    // hand is kept as the last one alone, which the record's write reads back
    // without hashing and which leaves no row behind when the record is done.
    void NoteKeyRow(const QString& matchKey, qint64 sourceCode, const Writer::KeyRow& row,
                    bool forLaterLookups = true);
    // The names of stored relatives that were read; they hold until a
    // relative's row is written through the writers or work is rolled back.
    std::optional<QString> KnownRelativeName(qint64 relativeId);
    void NoteRelativeName(qint64 relativeId, const QString& name);
    // The stored group names that fold as a group's do, by the folded name;
    // they hold until work is rolled back (the map writers store only the
    // names they were given, which are among them).
    std::optional<QVariantList> KnownNamesFoldedAlike(const QString& folded);
    void NoteNamesFoldedAlike(const QString& folded, const QVariantList& names);
    // The segments stored for the relatives that had none.
    NewRelativeSegments& SegmentsOfNewRelatives() { return m_newRelatives; }

private:
    Database* m_db;
    bool m_isCurrent = false;
    struct PreparedStatement {
        std::shared_ptr<Statement> statement;
        bool writesKeys = false;
        bool writesRelatives = false;
    };
    void ForgetAfterRollback();
    PreparedStatement& Entry(const QString& sql);

    QHash<QString, PreparedStatement> m_statements;
    QVector<qint64> m_recount;  // in the order first noted
    QSet<qint64> m_noted;
    bool m_oldNotesWritten = false;
    QHash<QPair<QString, qint64>, Writer::KeyRow> m_keyRows;
    // The one of them found last, which the lines of one relative ask for
    // many times in a row: it is compared, not hashed.
    std::optional<std::pair<QPair<QString, qint64>, Writer::KeyRow>> m_lastKeyRow;
    void ForgetKeyRows();
    QHash<qint64, QString> m_relativeNames;
    QHash<QString, QVariantList> m_namesFoldedAlike;
    qint64 m_rollbacksSeen = 0;
    NewRelativeSegments m_newRelatives;
};

// The statements of the record writers on the open connection, through the
// thread's session when one is open. Table and column names come from the
// schema's vocabulary; a database error passes to the caller.
namespace Writer {

RowSet Query(const QString& sql, const QVariantList& values);
void Execute(const QString& sql, const QVariantList& values);
// The update of one stored row, decided before it is written: each column is
// left out whose stored value is already the one that the write would store
// (with its type).
class Changes {
public:
    // The column takes the value unless it is stored already.
    void SetIfDiffers(const char* column, const QVariant& stored, const QVariant& value);
    void Set(const char* column, const QVariant& value);
    bool isEmpty() const { return m_values.isEmpty(); }
    // Writes the columns that differ into the table's row of that Id; nothing
    // when none differs.
    void Write(const QString& table, qint64 id) const;

private:
    QString m_assignments;
    QVariantList m_values;
};
// An insert's text, made and checked against the schema once.
struct InsertInto {
    InsertInto(const QString& table, const QStringList& columns);
    QString sql;
};

// Inserts one row; gives its Id.
qint64 Insert(const QString& table, const QStringList& columns, const QVariantList& values);
qint64 Insert(const InsertInto& insert, const QVariantList& values);

// The statement of that text: the session's, prepared once, or else a new one
// kept in own. The caller holds the connection's lock while it uses it.
Statement& StatementOf(const QString& sql, bool writes, std::unique_ptr<Statement>& own);
std::unique_lock<ConnectionMutex> LockConnection();
qint64 LastInsertId();

// Execute, a query for one integer and Insert for the hot paths: the values
// are bound by their types (see Statement::Run).
template <typename... Values>
void Run(const QString& sql, const Values&... values) {
    const auto lock = LockConnection();
    std::unique_ptr<Statement> own;
    StatementOf(sql, true, own).Run(values...);
}
// The first column of the first row; none without a row or for a null.
template <typename... Values>
std::optional<qint64> FirstInteger(const QString& sql, const Values&... values) {
    const auto lock = LockConnection();
    std::unique_ptr<Statement> own;
    return StatementOf(sql, false, own).FirstInteger(values...);
}
// The first row of a query, given to read (a Statement::LockedRow) while the
// statement holds it; false when there is no row.
template <typename Read, typename... Values>
bool ReadFirstRow(const QString& sql, const Read& read, const Values&... values) {
    const auto lock = LockConnection();
    std::unique_ptr<Statement> own;
    return StatementOf(sql, false, own).ReadFirstRow(read, values...);
}
// The first row of a query, each column's value with its stored type, by the
// column's index; none when there is no row.
template <typename... Values>
std::optional<QVector<QVariant>> FirstRow(const QString& sql, const Values&... values) {
    std::optional<QVector<QVariant>> row;
    ReadFirstRow(sql,
                 [&row](const Statement::LockedRow& first) { first.AppendValues(row.emplace()); },
                 values...);
    return row;
}
template <typename... Values>
qint64 InsertRow(const InsertInto& insert, const Values&... values) {
    const auto lock = LockConnection();
    Run(insert.sql, values...);
    return LastInsertId();
}
// The relative of the first key row with that key at the source, or at any
// source for the code -1; -1 when there is none (the rule of Globals::ToRelativeId).
qint64 ToRelativeId(const QString& matchKey, qint64 sourceCode);
// That first key row, read once while a session knows it. A row looked up
// for one record only (an import line's own key, which its write asks for
// next) is not kept for the lines after it.
KeyRow FirstKeyRow(const QString& matchKey, qint64 sourceCode, bool forLaterLookups = true);
// The relative of a key that an import reads: the key as written, else its
// filtered form, under which the segment and relative imports store a name
// used as a key ("O'Neil" is stored as "ONeil"); -1 when neither is stored.
qint64 ToImportedRelativeId(const QString& matchKey, qint64 sourceCode);
// True while usePrimaryKey is off, and for a key without a row at the source;
// otherwise the first row's isPrimaryKey flag (the rule of Globals::isPrimaryKey).
bool isPrimaryKey(const QString& matchKey, qint64 sourceCode, bool usePrimaryKey);
// The stored relative's name; none when there is no such relative.
std::optional<QString> RelativeName(qint64 relativeId);
// The profile of the first ProfileKeys row holding exactly that key, at any
// source; -1 for none (the rule of Globals::ToProfileId).
qint64 ToProfileId(const QString& profileKey);
// Today's local date as year-month-day, read from the clock at most once a second.
QString Today();
// The relative's segment totals are recounted: by the session when one is
// open, at once otherwise.
void RecountTotals(qint64 relativeId);
// An old single notes text of a relative was written: it becomes a note page
// when the session finishes, at once without a session.
void ConvertOldNotes();
// The outcome word of a write that a database error stopped: "Database Error: "
// and the message. While no import runs the error is also shown under the
// context; during an import the caller logs the word with its line.
QString FailureWord(const QString& context, const DatabaseError& error);

}  // namespace Writer
