#include "db/Database.h"

#include <sqlite3.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <cstring>

#include "common/TextHelpers.h"
#include "db/CipherPages.h"
#include "db/DatabaseError.h"
#include "db/Schema.h"
#include "db/Statement.h"

namespace {

bool IsTemporary(const char* schema) {
    return schema && std::strcmp(schema, "temp") == 0;
}

bool IsSchemaTable(const char* table) {
    return table && (std::strcmp(table, "sqlite_master") == 0 ||
                     std::strcmp(table, "sqlite_temp_master") == 0);
}

// The pragmas of the journal and of syncing change no page of the file, unless
// they turn write-ahead logging on, which rewrites the file's header.
bool PragmaChangesNoPage(const char* name, const char* value) {
    const QByteArray pragma = QByteArray(name).toLower();
    if (pragma == "synchronous") return true;
    return pragma == "journal_mode" && QByteArray(value).toLower() != "wal";
}

// Whether an action that the authorizer reports for a statement being prepared
// may write the file: reads, transactions and the temporary schema's tables do
// not; anything else not named here counts as a write. The row that a create
// or drop writes into a schema table is left to that create or drop, as the
// engine names the table's schema for a temporary trigger on a main table.
bool ActionWritesFile(int action, const char* first, const char* second, const char* schema) {
    switch (action) {
        case SQLITE_INSERT:
        case SQLITE_UPDATE:
        case SQLITE_DELETE:
            return !IsSchemaTable(first) && !IsTemporary(schema);
        case SQLITE_READ:
        case SQLITE_SELECT:
        case SQLITE_FUNCTION:
        case SQLITE_RECURSIVE:
        case SQLITE_TRANSACTION:
        case SQLITE_SAVEPOINT:
        case SQLITE_ATTACH:
        case SQLITE_DETACH:
        case SQLITE_CREATE_TEMP_INDEX:
        case SQLITE_CREATE_TEMP_TABLE:
        case SQLITE_CREATE_TEMP_TRIGGER:
        case SQLITE_CREATE_TEMP_VIEW:
        case SQLITE_DROP_TEMP_INDEX:
        case SQLITE_DROP_TEMP_TABLE:
        case SQLITE_DROP_TEMP_TRIGGER:
        case SQLITE_DROP_TEMP_VIEW:
            return false;
        case SQLITE_ALTER_TABLE:
            return !IsTemporary(first);
        case SQLITE_PRAGMA:
            return !PragmaChangesNoPage(first, second) && !IsTemporary(schema);
        default:
            return !IsTemporary(schema);
    }
}

// Identifiers are never bound; they come from our own vocabulary and must be plain names.
QString QuotedIdentifier(const QString& name) {
    static const QRegularExpression plain(
        QRegularExpression::anchoredPattern("[A-Za-z_][A-Za-z0-9_]*"));
    if (!plain.match(name).hasMatch())
        throw DatabaseError(SQLITE_ERROR, QString("invalid identifier: %1").arg(name));
    return '"' + name + '"';
}

// CaseFold(x), registered on every connection: the text folded as
// Globals::CaseFold folds it, for case-blind compares in any alphabet (the
// engine's lower() and NOCASE fold A-Z only); null stays null.
void SqlCaseFold(sqlite3_context* context, int, sqlite3_value** values) {
    if (sqlite3_value_type(values[0]) == SQLITE_NULL) return sqlite3_result_null(context);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
    const QByteArray folded =
        Globals::CaseFold(QString::fromUtf8(text, sqlite3_value_bytes(values[0]))).toUtf8();
    sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

void SqlNameKey(sqlite3_context* context, int, sqlite3_value** values) {
    if (sqlite3_value_type(values[0]) == SQLITE_NULL) return sqlite3_result_null(context);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
    const QByteArray key =
        Globals::NameKey(QString::fromUtf8(text, sqlite3_value_bytes(values[0]))).toUtf8();
    sqlite3_result_text(context, key.constData(), int(key.size()), SQLITE_TRANSIENT);
}

// The heap keeps what was freed for later use, also the hundreds of megabytes
// of a defrag's copy of the file that the engine builds in memory, and gives
// the system only what lies at its very top; this gives back every free page.
void ReturnFreeHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

std::atomic<quint64> s_watchedWrites = 0;

void NoteWatchedWrite(sqlite3_context*, int, sqlite3_value**) { ++s_watchedWrites; }

}  // namespace

quint64 Database::WatchedWrites() { return s_watchedWrites; }

namespace {
std::atomic<quint64> connectionsMade{0};
}  // namespace

Database::Database(const QString& path) : m_path(path), m_serial(++connectionsMade) {}

Database::~Database() {
    Close();
}

void Database::OpenHandle(int flags, const QByteArray& key, int pageSize) {
    std::lock_guard lock(m_mutex);
    Close();
    // The engine would cut the name at a NUL and open another file.
    if (m_path.contains(QChar(0)))
        throw DatabaseError(SQLITE_CANTOPEN, "the file name holds a NUL character");
    const QByteArray path = m_path.toUtf8();
    // Our mutex serialises every use of the connection, so the engine's own
    // would only be taken again at every call.
    int rc = sqlite3_open_v2(path.constData(), &m_handle, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    // An empty key opens a file without encryption.
    if (rc == SQLITE_OK && !key.isEmpty())
        rc = sqlite3_key(m_handle, key.constData(), int(key.size()));
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(m_handle, "CaseFold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                        nullptr, &SqlCaseFold, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(m_handle, "NameKey", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                        nullptr, &SqlNameKey, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(m_handle, kWatchedWriteFunction, 0, SQLITE_UTF8, nullptr,
                                        &NoteWatchedWrite, nullptr, nullptr, nullptr);
    ++s_watchedWrites;
    if (rc != SQLITE_OK) {
        const DatabaseError failure = m_handle ? Failure(rc) : DatabaseError(rc, "out of memory");
        Close();
        throw failure;
    }
    if (key.isEmpty()) return;
    // The page size belongs to the file's format: set after the key, before the first read.
    Execute(QString("PRAGMA cipher_page_size = %1").arg(pageSize));
    m_pageSize = pageSize;
}

bool Database::Connect(const QByteArray& key) {
    std::lock_guard lock(m_mutex);
    m_connectFailure.reset();
    const std::vector<int> pageSizes =
        key.isEmpty() ? std::vector<int>{0} : CipherPages::SizesToTry(m_path);
    for (const int pageSize : pageSizes) {
        try {
            OpenHandle(SQLITE_OPEN_READWRITE, key, pageSize);
            // A wrong key, a wrong page size or a file that is not a database
            // fails at the first read.
            Execute("SELECT count(*) FROM sqlite_master");
            if (pageSize) CipherPages::Note(m_path, pageSize);
            m_connectFailure.reset();
            return true;
        } catch (const DatabaseError& error) {
            m_connectFailure = error;
            Close();
            if ((error.Code() & 0xFF) != SQLITE_NOTADB) return false;
        }
    }
    return false;
}

void Database::Create(const QByteArray& key) {
    std::lock_guard lock(m_mutex);
    OpenHandle(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, key, CipherPages::kNewFiles);
    Execute("SELECT count(*) FROM sqlite_master");
    if (!key.isEmpty()) CipherPages::Note(m_path, CipherPages::kNewFiles);
}

void Database::Close() {
    std::lock_guard lock(m_mutex);
    if (!m_handle) return;
    FinalizeKeptStatements();
    sqlite3_close_v2(m_handle);
    m_handle = nullptr;
    m_pageSize = 0;
    m_functions.clear();
    m_beforeFirstWrite = nullptr;
}

void Database::ReleaseMemory() {
    std::lock_guard lock(m_mutex);
    if (m_handle) sqlite3_db_release_memory(m_handle);
    ReturnFreeHeap();
}

void Database::RegisterFunction(const QByteArray& name,
                                const std::function<int(sqlite3*)>& registration) {
    std::lock_guard lock(m_mutex);
    if (m_functions.contains(name)) return;
    const int rc = registration(m_handle);
    if (rc != SQLITE_OK) throw Failure(rc);
    m_functions.insert(name);
}

bool Database::InTransaction() const {
    return m_handle && sqlite3_get_autocommit(m_handle) == 0;
}

DatabaseError Database::Failure(int code) const {
    std::lock_guard lock(m_mutex);
    if (!m_handle) return DatabaseError(code, "database not open");
    const char* message = sqlite3_errmsg(m_handle);
    // A page that fails its check is reported as malformed when it is read,
    // and from then on, until the transaction ends, as a bare logic error
    // without a message of its own.
    const bool bare =
        (code & 0xFF) == SQLITE_ERROR && std::strcmp(message, sqlite3_errstr(code)) == 0;
    if ((code & 0xFF) == SQLITE_CORRUPT || bare)
        return DatabaseError(SQLITE_CORRUPT, "The file is damaged.");
    return DatabaseError(code, QString::fromUtf8(message));
}

sqlite3_stmt* Database::TakeKeptStatement(const QString& sql) {
    // A statement is sorted for the pending check only when it is prepared.
    if (m_beforeFirstWrite) return nullptr;
    for (auto kept = m_kept.rbegin(); kept != m_kept.rend(); ++kept) {
        if (kept->first != sql) continue;
        sqlite3_stmt* statement = kept->second;
        m_kept.erase(std::next(kept).base());
        return statement;
    }
    return nullptr;
}

void Database::KeepStatement(const QString& sql, sqlite3_stmt* statement) {
    std::lock_guard lock(m_mutex);
    // One of a connection closed since, or a second one of the same SQL, is not kept.
    const bool known = std::any_of(m_kept.cbegin(), m_kept.cend(),
                                   [&sql](const auto& kept) { return kept.first == sql; });
    if (!m_handle || sqlite3_db_handle(statement) != m_handle || known) {
        sqlite3_finalize(statement);
        return;
    }
    m_kept.emplace_back(sql, statement);
    if (m_kept.size() <= kKeptStatements) return;
    sqlite3_finalize(m_kept.front().second);
    m_kept.erase(m_kept.begin());
}

void Database::FinalizeKeptStatements() {
    std::lock_guard lock(m_mutex);
    for (const auto& kept : m_kept) sqlite3_finalize(kept.second);
    m_kept.clear();
}

void Database::Execute(const QString& sql, const QVariantList& values) {
    std::lock_guard lock(m_mutex);
    Statement statement(*this, sql, Statement::kKept);
    statement.Execute(values);
}

RowSet Database::Query(const QString& sql, const QVariantList& values) {
    std::lock_guard lock(m_mutex);
    Statement statement(*this, sql, Statement::kKept);
    statement.Bind(values);
    return RowSet(*this, statement);
}

qint64 Database::InsertRow(const QString& table, const QStringList& columns,
                           const QVariantList& values) {
    for (const QString& column : columns) {
        if (!Schema::HasColumn(table, column))
            throw DatabaseError(SQLITE_ERROR, QString("no such column: %1.%2").arg(table, column));
    }
    const QString marks = QStringList(columns.size(), "?").join(", ");
    std::lock_guard lock(m_mutex);
    Execute(QString("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(", "), marks),
            values);
    return sqlite3_last_insert_rowid(m_handle);
}

QString Database::QuickCheck() {
    return Query("PRAGMA quick_check").Value(0).toString();
}

void Database::CheckBeforeFirstWrite(std::function<void()> check) {
    std::lock_guard lock(m_mutex);
    m_beforeFirstWrite = std::move(check);
    m_fileWriteSeen = false;
    if (m_handle)
        sqlite3_set_authorizer(m_handle, m_beforeFirstWrite ? &Database::NoteAction : nullptr, this);
}

int Database::NoteAction(void* database, int action, const char* first, const char* second,
                         const char* schema, const char*) {
    if (ActionWritesFile(action, first, second, schema))
        static_cast<Database*>(database)->m_fileWriteSeen = true;
    return SQLITE_OK;
}

bool Database::NoteStatement(bool readOnly, bool givesRows) {
    const bool writesFile = !readOnly && m_fileWriteSeen;
    m_fileWriteSeen = false;
    if (!writesFile || !m_beforeFirstWrite) return false;
    if (!givesRows) return true;
    // Rows can be taken while it writes, so it is checked before it runs.
    RunPendingCheck();
    return false;
}

void Database::RunPendingCheck() {
    const std::function<void()> check = std::move(m_beforeFirstWrite);
    CheckBeforeFirstWrite(nullptr);
    check();
}

qint64 Database::SchemaVersion() {
    return Query("PRAGMA schema_version").Value(0).toLongLong();
}

// What the statement changes stays in the savepoint, in the cache, until the
// check has passed; one that changes no row and no part of the schema leaves
// the check pending.
int Database::StepBeforeFirstWrite(sqlite3_stmt* statement) {
    const qint64 changes = sqlite3_total_changes(m_handle);
    const qint64 schema = SchemaVersion();
    Execute("SAVEPOINT before_first_write");
    try {
        const int rc = sqlite3_step(statement);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
            const DatabaseError failure = Failure(rc);
            sqlite3_reset(statement);
            throw failure;
        }
        if (sqlite3_total_changes(m_handle) != changes || SchemaVersion() != schema)
            RunPendingCheck();
        Execute("RELEASE before_first_write");
        return rc;
    } catch (...) {
        try {
            Execute("ROLLBACK TO before_first_write");
            Execute("RELEASE before_first_write");
        } catch (const DatabaseError&) {
            // The engine has rolled the transaction back itself.
        }
        throw;
    }
}

void Database::ExportPlaintext(const QString& path) {
    std::lock_guard lock(m_mutex);
    Execute("ATTACH DATABASE ? AS plaintext KEY ''", {path});
    try {
        Execute("SELECT sqlcipher_export('plaintext')");
    } catch (const DatabaseError&) {
        Execute("DETACH DATABASE plaintext");
        throw;
    }
    Execute("DETACH DATABASE plaintext");
    // The export read every page of the file into the cache.
    ReleaseMemory();
}

QStringList Database::ColumnNames(const QString& table) {
    // table_info takes no bound value on this engine version.
    RowSet rows = Query("PRAGMA table_info(" + QuotedIdentifier(table) + ")");
    QStringList names;
    for (; !rows.AfterLastRow(); rows.MoveToNextRow()) names.append(rows.Text("name"));
    return names;
}

bool Database::HasTable(const QString& table) {
    RowSet rows = Query(
        "SELECT count(*) AS n FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE",
        {table});
    return rows.Integer("n") > 0;
}

bool Database::HasColumn(const QString& table, const QString& column) {
    return ColumnNames(table).contains(column, Qt::CaseInsensitive);
}
