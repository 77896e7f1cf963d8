/*
 * Runs the records' reads and writes on the open connection and saves repeated work. While a
 * thread has a current session on that connection, the Writer functions reuse its prepared
 * statements and remembered rows; otherwise they go to the database directly. Key rows and
 * relative names are forgotten before a write to their tables and after a rollback. Recounts and
 * the conversion of old notes are only noted during a session and done by Finish, at the latest
 * from the destructor.
 */
#include "records/WriterSession.h"

#include <sqlite3.h>

#include <QDate>
#include <bit>
#include <mutex>

#include "app/App.h"
#include "common/Dates.h"
#include "common/Names.h"
#include "common/NotePages.h"
#include "common/Relationships.h"
#include "db/Database.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/Schema.h"
#include "db/Statement.h"

namespace {

thread_local WriterSession* currentSession = nullptr;

Database& OpenDatabase() {
    if (!App::db || !App::db->IsOpen())
        throw DatabaseError(SQLITE_MISUSE, "The database is not open");
    return *App::db;
}

// The session of this thread when it works on the open connection.
WriterSession* SessionOf(const Database& db) {
    // A prepared statement belongs to the connection it was made on, so a session of another
    // connection is passed over.
    WriterSession* session = WriterSession::Current();
    return session && session->Uses(&db) ? session : nullptr;
}

// Whether writing the value leaves the stored one as it is: a text stays a
// text, an integer or flag an integer, a real a real, a null a null.
bool StoresAs(const QVariant& stored, const QVariant& value) {
    // Types are compared before values, so the text "5" over a stored integer 5 counts as a
    // change.
    switch (value.typeId()) {
        case QMetaType::QString:
            return stored.typeId() == QMetaType::QString && stored.toString() == value.toString();
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::LongLong:
            return stored.typeId() == QMetaType::LongLong &&
                   stored.toLongLong() == value.toLongLong();
        // Comparing bits makes 0.0 and -0.0 differ and lets a NaN equal one with the same bits; ==
        // would do the reverse.
        case QMetaType::Double:
            return stored.typeId() == QMetaType::Double &&
                   std::bit_cast<quint64>(stored.toDouble()) ==
                       std::bit_cast<quint64>(value.toDouble());
        case QMetaType::UnknownType:
            return stored.isNull();
        default:
            return false;
    }
}

void CheckColumns(const QString& table, const QStringList& columns) {
    for (const QString& column : columns) {
        if (!Schema::HasColumn(table, column))
            throw DatabaseError(SQLITE_ERROR, QString("no such column: %1.%2").arg(table, column));
    }
}

}  // namespace

WriterSession::WriterSession()
    : m_db(App::db ? App::db.get() : nullptr), m_newRelatives(m_db) {
    // The first session of a thread stays current; one created inside it does not replace it, and
    // its destructor finishes nothing.
    if (currentSession) return;
    currentSession = this;
    m_isCurrent = true;
}

WriterSession::~WriterSession() {
    if (!m_isCurrent) return;
    // An exception leaving a destructor would end the program, so a database error is reported
    // here. The session is still current during Finish, so Writer calls made meanwhile on this
    // thread find it.
    try {
        Finish();
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("WriterSession", error, false);
    }
    currentSession = nullptr;
    // The statements are finalized under the connection's lock.
    m_statements.clear();
}

WriterSession* WriterSession::Current() {
    return currentSession;
}

void WriterSession::Finish() {
    if (!m_recount.isEmpty()) {
        // The relatives whose every segment this session stored are summed
        // from what it noted, without reading the rows back.
        QHash<qint64, QVector<Globals::PairTotals>> known;
        for (const qint64 relativeId : std::as_const(m_recount)) {
            if (std::optional<QVector<Globals::PairTotals>> totals =
                    m_newRelatives.TotalsOf(relativeId))
                known.insert(relativeId, std::move(*totals));
        }
        Globals::SummarizeSharedCMS(m_recount, false, known);
        // Cleared only after the recount succeeded; when it throws, the list stays and a further
        // Finish tries again.
        m_recount.clear();
        m_noted.clear();
    }
    if (!m_oldNotesWritten || !m_db) return;
    Globals::ConvertNotes(*m_db);
    m_oldNotesWritten = false;
}

// NoteWritten is told of each call, repeats included, while the recount list takes a relative
// once: calls for 7, 9 and 7 leave 7 and 9.
void WriterSession::NoteRecount(qint64 relativeId) {
    m_newRelatives.NoteWritten(relativeId);
    if (m_noted.contains(relativeId)) return;
    m_noted.insert(relativeId);
    m_recount.append(relativeId);
}

// A remembered row may come from a transaction since undone, so the lookups of remembered values
// call this first and start empty when the rollback count has moved.
void WriterSession::ForgetAfterRollback() {
    if (m_rollbacksSeen == m_db->RollbackCount()) return;
    ForgetKeyRows();
    m_relativeNames.clear();
    m_namesFoldedAlike.clear();
    m_rollbacksSeen = m_db->RollbackCount();
}

void WriterSession::ForgetKeyRows() {
    m_keyRows.clear();
    m_lastKeyRow.reset();
}

// Tries the last row, then the hash, and copies a hit into the last-row slot. The pointer leads
// into that slot and holds only until the slot is next filled or cleared, so callers copy from it
// at once.
const Writer::KeyRow* WriterSession::KnownKeyRow(const QString& matchKey, qint64 sourceCode) {
    ForgetAfterRollback();
    if (m_lastKeyRow && m_lastKeyRow->first.second == sourceCode &&
        m_lastKeyRow->first.first == matchKey)
        return &m_lastKeyRow->second;
    const auto found = m_keyRows.constFind({matchKey, sourceCode});
    if (found == m_keyRows.constEnd()) return nullptr;
    m_lastKeyRow.emplace(found.key(), found.value());
    return &m_lastKeyRow->second;
}

void WriterSession::NoteKeyRow(const QString& matchKey, qint64 sourceCode,
                               const Writer::KeyRow& row, bool forLaterLookups) {
    // Without forLaterLookups the row is held only in the last-row slot, where the next one
    // replaces it.
    if (forLaterLookups) m_keyRows.insert({matchKey, sourceCode}, row);
    m_lastKeyRow.emplace(QPair<QString, qint64>(matchKey, sourceCode), row);
}

std::optional<QString> WriterSession::KnownRelativeName(qint64 relativeId) {
    ForgetAfterRollback();
    const auto found = m_relativeNames.constFind(relativeId);
    if (found == m_relativeNames.constEnd()) return std::nullopt;
    return found.value();
}

void WriterSession::NoteRelativeName(qint64 relativeId, const QString& name) {
    m_relativeNames.insert(relativeId, name);
}

// An empty list is a remembered answer; nullopt means that nothing is remembered for this text.
std::optional<QVariantList> WriterSession::KnownNamesFoldedAlike(const QString& folded) {
    ForgetAfterRollback();
    const auto found = m_namesFoldedAlike.constFind(folded);
    if (found == m_namesFoldedAlike.constEnd()) return std::nullopt;
    return found.value();
}

void WriterSession::NoteNamesFoldedAlike(const QString& folded, const QVariantList& names) {
    m_namesFoldedAlike.insert(folded, names);
}

// Prepares each SQL text once; if that throws, the entry keeps its null statement and the next
// call tries again. The flags look for the table name anywhere in the text, so a write that merely
// mentions MatchKeys in a subquery also clears the key rows, at the cost of reading them again.
WriterSession::PreparedStatement& WriterSession::Entry(const QString& sql) {
    PreparedStatement& entry = m_statements[sql];
    if (!entry.statement) {
        entry.statement = std::make_shared<Statement>(*m_db, sql);
        entry.writesKeys = sql.contains(QLatin1String("MatchKeys"), Qt::CaseInsensitive);
        entry.writesRelatives = sql.contains(QLatin1String("Relatives"), Qt::CaseInsensitive);
    }
    return entry;
}

Statement& WriterSession::Prepared(const QString& sql) {
    return *Entry(sql).statement;
}

// Forgetting happens here and not when the statement runs, so the statement must be asked for anew
// before each write. With a reference kept from earlier, rows remembered since then would outlive
// the change.
Statement& WriterSession::PreparedWrite(const QString& sql) {
    PreparedStatement& entry = Entry(sql);
    if (entry.writesKeys) ForgetKeyRows();
    if (entry.writesRelatives) m_relativeNames.clear();
    return *entry.statement;
}

namespace Writer {

RowSet Query(const QString& sql, const QVariantList& values) {
    Database& db = OpenDatabase();
    WriterSession* session = SessionOf(db);
    if (!session) return db.Query(sql, values);
    std::lock_guard lock(db.Mutex());
    Statement& statement = session->Prepared(sql);
    // The first Reset clears a run that an error may have cut short; the second ends the read,
    // since an unfinished one keeps SQLite's read transaction open.
    statement.Reset();
    statement.Bind(values);
    RowSet rows(db, statement);
    statement.Reset();
    return rows;
}

void Execute(const QString& sql, const QVariantList& values) {
    Database& db = OpenDatabase();
    WriterSession* session = SessionOf(db);
    if (!session) return db.Execute(sql, values);
    std::lock_guard lock(db.Mutex());
    // Every write of a key row, an insert included, comes through here.
    Statement& statement = session->PreparedWrite(sql);
    statement.Execute(values);
    statement.Reset();
}

void Changes::SetIfDiffers(const char* column, const QVariant& stored, const QVariant& value) {
    if (!StoresAs(stored, value)) Set(column, value);
}

// Names and values grow side by side, so each question mark meets its own value; Write adds the Id
// last, for the mark in the WHERE clause.
void Changes::Set(const char* column, const QVariant& value) {
    if (!m_assignments.isEmpty()) m_assignments += ", ";
    m_assignments += QLatin1String(column) + " = ?";
    m_values.append(value);
}

void Changes::Write(const QString& table, qint64 id) const {
    // Without assignments the SET clause would be empty and the statement invalid.
    if (m_values.isEmpty()) return;
    Execute(QString("UPDATE %1 SET %2 WHERE Id = ?").arg(table, m_assignments),
            m_values + QVariantList{id});
}

// Columns A and B of table T give INSERT INTO T (A, B) VALUES (?, ?). Names cannot be bound as
// values, so they are checked before they enter the text.
InsertInto::InsertInto(const QString& table, const QStringList& columns) {
    CheckColumns(table, columns);
    const QString marks = QStringList(columns.size(), "?").join(", ");
    sql = QString("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(", "), marks);
}

qint64 Insert(const QString& table, const QStringList& columns, const QVariantList& values) {
    return Insert(InsertInto(table, columns), values);
}

qint64 Insert(const InsertInto& insert, const QVariantList& values) {
    Database& db = OpenDatabase();
    // The lock spans the insert and the read of its row id, so another thread's insert under this
    // lock cannot come between. Execute may lock again inside it, which needs a mutex that one
    // thread can take twice.
    std::lock_guard lock(db.Mutex());
    Execute(insert.sql, values);
    return sqlite3_last_insert_rowid(db.Handle());
}

// With a session the statement stays the session's and own is left alone; otherwise own holds it
// and must live as long as the reference is used. The caller takes the connection's lock itself,
// as FirstKeyRow does.
Statement& StatementOf(const QString& sql, bool writes, std::unique_ptr<Statement>& own) {
    Database& db = OpenDatabase();
    if (WriterSession* session = SessionOf(db))
        return writes ? session->PreparedWrite(sql) : session->Prepared(sql);
    own = std::make_unique<Statement>(db, sql);
    return *own;
}

// The lock lasts as long as the returned object, so the caller must keep it in a variable.
std::unique_lock<ConnectionMutex> LockConnection() {
    return std::unique_lock(OpenDatabase().Mutex());
}

// Takes no lock: the caller must have held it since the insert for the id to be that insert's.
qint64 LastInsertId() {
    return sqlite3_last_insert_rowid(OpenDatabase().Handle());
}

qint64 ToRelativeId(const QString& matchKey, qint64 sourceCode) {
    WriterSession* session = App::db ? SessionOf(*App::db) : nullptr;
    if (session) {
        if (const KeyRow* known = session->KnownKeyRow(matchKey, sourceCode))
            return known->relativeId;
    }
    return FirstKeyRow(matchKey, sourceCode).relativeId;
}

KeyRow FirstKeyRow(const QString& matchKey, qint64 sourceCode, bool forLaterLookups) {
    WriterSession* session = App::db ? SessionOf(*App::db) : nullptr;
    if (session) {
        if (const KeyRow* known = session->KnownKeyRow(matchKey, sourceCode)) return *known;
    }
    // A null RelativeId is read as 0, which ToImportedRelativeId takes as found, since it goes on
    // only at -1.
    static const QString atAnySource =
        "SELECT Id, ifnull(RelativeId, 0), MatchName FROM MatchKeys WHERE MatchKey = ? ORDER BY "
        "Id LIMIT 1";
    static const QString atSource =
        "SELECT Id, ifnull(RelativeId, 0), MatchName FROM MatchKeys WHERE MatchKey = ? AND "
        "MatchSource = ? ORDER BY Id LIMIT 1";
    const bool anySource = sourceCode == -1;
    const QString& sql = anySource ? atAnySource : atSource;
    KeyRow row;
    {
        // Declared before own and so released after it: a statement made just for this read is
        // destroyed while the lock is held.
        const auto lock = LockConnection();
        std::unique_ptr<Statement> own;
        Statement& read = StatementOf(sql, false, own);
        const auto take = [&row](const Statement::LockedRow& first) {
            row = {first.Integer(0), first.Integer(1), first.Value(2)};
        };
        if (anySource)
            read.ReadFirstRow(take, matchKey);
        else
            read.ReadFirstRow(take, matchKey, sourceCode);
    }
    if (session) session->NoteKeyRow(matchKey, sourceCode, row, forLaterLookups);
    return row;
}

std::optional<QString> RelativeName(qint64 relativeId) {
    WriterSession* session = App::db ? SessionOf(*App::db) : nullptr;
    if (session) {
        if (std::optional<QString> known = session->KnownRelativeName(relativeId)) return *known;
    }
    const RowSet row = Query("SELECT Relative_Name FROM Relatives WHERE Id = ?", {relativeId});
    // A missing relative is not remembered, so each call for it reads the table again.
    if (row.AfterLastRow()) return std::nullopt;
    const QString name = row.Text("Relative_Name");
    if (session) session->NoteRelativeName(relativeId, name);
    return name;
}

qint64 ToImportedRelativeId(const QString& matchKey, qint64 sourceCode) {
    const qint64 written = ToRelativeId(matchKey, sourceCode);
    if (written != -1) return written;
    // The filtered spelling is tried only when it differs, as the same key would miss again.
    const QString filtered = Globals::toFilteredName(matchKey);
    return filtered == matchKey ? -1 : ToRelativeId(filtered, sourceCode);
}

bool isPrimaryKey(const QString& matchKey, qint64 sourceCode, bool usePrimaryKey) {
    if (!usePrimaryKey) return true;
    const RowSet row = Query(
        "SELECT isPrimaryKey FROM MatchKeys WHERE MatchKey = ? AND MatchSource = ? ORDER BY Id "
        "LIMIT 1",
        {matchKey, sourceCode});
    // A key that is not stored counts as primary.
    return row.AfterLastRow() || row.Boolean("isPrimaryKey");
}

qint64 ToProfileId(const QString& profileKey) {
    const RowSet row = Query(
        "SELECT ProfileId FROM ProfileKeys WHERE ProfileKey = ? ORDER BY Id LIMIT 1", {profileKey});
    return row.AfterLastRow() ? -1 : row.Integer("ProfileId");
}

QString Today() {
    thread_local QDate day;
    thread_local QString text;
    // A new thread starts with a null date, which differs from today, so its first call formats
    // the text; later calls reuse it until the day changes.
    if (const QDate today = Globals::CurrentDate(); today != day) {
        day = today;
        text = today.toString("yyyy-MM-dd");
    }
    return text;
}

// In a session, 50 calls for one relative lead to one recount at Finish; until then its stored
// totals do not reflect the new rows.
void RecountTotals(qint64 relativeId) {
    if (WriterSession* session = WriterSession::Current())
        session->NoteRecount(relativeId);
    else
        Globals::SummarizeSharedCMS(relativeId, false);
}

void ConvertOldNotes() {
    if (WriterSession* session = WriterSession::Current())
        session->NoteOldNotes();
    else
        Globals::ConvertNotes(OpenDatabase());
}

QString FailureWord(const QString& context, const DatabaseError& error) {
    // The error is reported here only while no import runs; the caller gets the text either way.
    if (App::ImportState == App::ImportThreadState::NotRunning)
        Globals::myDatabaseException(context, error, false);
    return "Database Error: " + error.Message();
}

}  // namespace Writer
