/*
 * Takes one SQLite statement through its life: prepared or taken from the kept ones, bound,
 * stepped, read and at last finalized or given back. Calls that take the connection's lock may
 * nest, as Execute does over Reset, Bind and Step, so a thread must be able to take that lock
 * again; methods named Locked, LockedRow and the binds of a single type leave it to the caller. An
 * engine error leaves through Fail as an exception. Bound texts lie in m_texts, which the engine
 * reads in place, so they must stay unchanged while the statement runs.
 */
#include "db/Statement.h"

#include <sqlite3.h>

#include <QDate>
#include <QDateTime>

#include "db/Database.h"
#include "db/DatabaseError.h"
#include "db/Transaction.h"

Statement::Statement(Database& db, const QString& sql) : m_db(db) {
    std::lock_guard lock(m_db.Mutex());
    Prepare(sql);
}

// While a check of the first write is pending, no kept statement is taken:
// each is prepared, so that the check sees it.
Statement::Statement(Database& db, const QString& sql, Kept) : m_db(db) {
    std::lock_guard lock(m_db.Mutex());
    m_stmt = m_db.IsOpen() ? m_db.TakeKeptStatement(sql) : nullptr;
    // A kept statement skips Prepare, so its text buffers, one for each parameter, are sized here;
    // BindValue and CheckParameterCount go by their number.
    if (m_stmt)
        m_texts.resize(size_t(sqlite3_bind_parameter_count(m_stmt)));
    else
        Prepare(sql);
    m_keptSql = sql;
    m_keep = true;
}

void Statement::Prepare(const QString& sql) {
    if (!m_db.IsOpen()) throw DatabaseError(SQLITE_MISUSE, "The database is not open");
    const QByteArray text = sql.toUtf8();
    m_db.m_fileWriteSeen = false;
    const int rc = sqlite3_prepare_v2(m_db.Handle(), text.constData(), int(text.size()), &m_stmt,
                                      nullptr);
    if (rc != SQLITE_OK) Fail(rc);
    try {
        m_beforeFirstWrite = m_db.NoteStatement(sqlite3_stmt_readonly(m_stmt) != 0,
                                                sqlite3_column_count(m_stmt) > 0);
    } catch (...) {
        // Prepare runs inside a constructor, and an object whose constructor throws gets no
        // destructor call, so the statement is finalized here.
        sqlite3_finalize(m_stmt);
        throw;
    }
    m_texts.resize(size_t(sqlite3_bind_parameter_count(m_stmt)));
}

Statement::~Statement() {
    std::lock_guard lock(m_db.Mutex());
    if (!m_keep || !m_stmt) {
        sqlite3_finalize(m_stmt);
        return;
    }
    // The reset ends the read that a half-walked query holds open. Clearing the bindings then
    // drops the engine's pointers into m_texts, which dies with this object while the statement
    // lives on.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    m_db.KeepStatement(m_keptSql, m_stmt);
}

void Statement::Fail(int code) const {
    throw m_db.Failure(code);
}

// Parameters count from 1, the list from 0. A value too many fails with SQLITE_RANGE; parameters
// without a value keep what they have, which is null after Reset.
void Statement::Bind(const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i) BindValue(i + 1, values.at(i));
}

void Statement::BindValue(int index, const QVariant& value) {
    std::lock_guard lock(m_db.Mutex());
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(m_stmt, index, value.toBool() ? 1 : 0);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::Short:
                rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = value.toByteArray();
                rc = sqlite3_bind_blob64(m_stmt, index, bytes.constData(), bytes.size(),
                                         SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QDate:
                rc = sqlite3_bind_text(m_stmt, index,
                                       value.toDate().toString("yyyy-MM-dd").toUtf8().constData(),
                                       -1, SQLITE_TRANSIENT);
                break;
            case QMetaType::QDateTime:
                rc = sqlite3_bind_text(
                    m_stmt, index,
                    value.toDateTime().toString("yyyy-MM-dd HH:mm:ss").toUtf8().constData(), -1,
                    SQLITE_TRANSIENT);
                break;
            case QMetaType::QString:
                // In range, through the statement's own buffer: no copy by the engine.
                if (index >= 1 && size_t(index) <= m_texts.size()) {
                    BindText(index, value.toString());
                    return;
                }
                // An index out of range must not reach m_texts; the engine refuses it below with
                // SQLITE_RANGE.
                [[fallthrough]];
            default: {
                const QByteArray text = value.toString().toUtf8();
                rc = sqlite3_bind_text64(m_stmt, index, text.constData(), text.size(),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
            }
        }
    }
    if (rc != SQLITE_OK) Fail(rc);
}

ConnectionMutex& Statement::Mutex() const {
    return m_db.Mutex();
}

// When the thread already holds the lock, the result is a guard that locks and unlocks nothing, so
// reads inside a loop over rows do not lock for each column. The caller keeps it in a named
// variable, or it would be released at once.
std::unique_lock<ConnectionMutex> Statement::ReadLock() const {
    ConnectionMutex& mutex = m_db.Mutex();
    return mutex.HeldByThisThread() ? std::unique_lock(mutex, std::defer_lock)
                                    : std::unique_lock(mutex);
}

void Statement::CheckParameterCount(int count) const {
    if (count != int(m_texts.size()))
        throw DatabaseError(SQLITE_RANGE, QString("%1 values for %2 parameters")
                                              .arg(count)
                                              .arg(m_texts.size()));
}

// Takes no lock, nor do BindDouble and BindText: the caller must hold the connection's, as
// BindValue does when it calls BindText.
void Statement::BindInteger(int index, qint64 value) {
    const int rc = sqlite3_bind_int64(m_stmt, index, value);
    if (rc != SQLITE_OK) Fail(rc);
}

void Statement::BindDouble(int index, double value) {
    const int rc = sqlite3_bind_double(m_stmt, index, value);
    if (rc != SQLITE_OK) Fail(rc);
}

// A text is always bound as text, an empty one too, as BindValue does.
void Statement::BindText(int index, QStringView text) {
    // A null pointer would bind NULL, so an empty text needs a real address, and a lasting one
    // since the engine keeps it.
    static const char kEmpty[] = "";
    const char* start = kEmpty;
    const char* end = kEmpty;
    if (!text.isEmpty()) {
        // The buffer only grows: it holds the longest text bound there yet.
        QByteArray& utf8 = m_texts[size_t(index - 1)];
        const qsizetype most = m_utf8.requiredSpace(text.size());
        // The resize can move the buffer and the loop overwrites it while the engine may still
        // point there from the last bind. The statement must therefore be reset first; the bind
        // below then replaces the pointer before the next step.
        if (utf8.size() < most) utf8.resize(most);
        char* const out = utf8.data();
        // The leading ASCII units are their own UTF-8; the encoder takes the rest.
        qsizetype ascii = 0;
        // For "Zoë" the loop copies 2 units and stops at the third, which the encoder writes as 2
        // bytes: end - start is 4.
        for (const QChar unit : text) {
            if (unit.unicode() >= 0x80) break;
            out[ascii++] = char(unit.unicode());
        }
        start = out;
        end = ascii == text.size() ? out + ascii
                                   : m_utf8.appendToBuffer(out + ascii, text.sliced(ascii));
    }
    const int rc = sqlite3_bind_text64(m_stmt, index, start, sqlite3_uint64(end - start),
                                       SQLITE_STATIC, SQLITE_UTF8);
    if (rc != SQLITE_OK) Fail(rc);
}

bool Statement::Step() {
    std::lock_guard lock(m_db.Mutex());
    return StepLocked();
}

bool Statement::StepLocked() {
    // SQLite can roll back a transaction by itself after an error; a later write would then commit
    // on its own, apart from the rest, so it is refused. Reads go on.
    if (!sqlite3_stmt_readonly(m_stmt) && Transaction::LostByEngine(m_db))
        throw DatabaseError(SQLITE_ABORT, "The transaction was rolled back");
    // The flag was set at the prepare, but the check may have been met since, so CheckPending is
    // asked again at each step.
    const int rc = m_beforeFirstWrite && m_db.CheckPending() ? m_db.StepBeforeFirstWrite(m_stmt)
                                                             : sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail(rc);
}

std::optional<qint64> Statement::IntegerLocked(int index) const {
    if (sqlite3_column_type(m_stmt, index) == SQLITE_NULL) return std::nullopt;
    return sqlite3_column_int64(m_stmt, index);
}

// Keeps the bound values for the next run, where Reset sets them to null.
void Statement::ResetLocked() {
    sqlite3_reset(m_stmt);
}

void Statement::Reset() {
    std::lock_guard lock(m_db.Mutex());
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

void Statement::Execute(const QVariantList& values) {
    // One lock covers the whole run, so that no other thread rebinds or steps in between. The
    // reset comes first because SQLite refuses to bind to a statement that is still under way.
    std::lock_guard lock(m_db.Mutex());
    Reset();
    Bind(values);
    // Rows are passed over; stepping goes on to the end because a statement's work is finished
    // only there.
    while (Step()) {
    }
}

int Statement::ColumnCount() const {
    return sqlite3_column_count(m_stmt);
}

QString Statement::ColumnName(int index) const {
    const auto lock = ReadLock();
    return QString::fromUtf8(sqlite3_column_name(m_stmt, index));
}

const QVector<QString>& Statement::ColumnNames() const {
    const int count = ColumnCount();
    // Names are read once and kept. A later change of the count means that SQLite has prepared the
    // statement again after a schema change, as can happen with SELECT *.
    if (m_columnNames.size() != count) {
        m_columnNames.clear();
        for (int i = 0; i < count; ++i) m_columnNames.append(ColumnName(i));
    }
    return m_columnNames;
}

QVariant Statement::Value(int index) const {
    const auto lock = ReadLock();
    return ValueLocked(index);
}

void Statement::AppendValues(QVector<QVariant>& row) const {
    const auto lock = ReadLock();
    const int count = ColumnCount();
    row.reserve(row.size() + count);
    for (int i = 0; i < count; ++i) row.append(ValueLocked(i));
}

// The variant's type follows the stored value, not the declared column, so one column can give
// different types in different rows; RowSet's conversions go by these types. Null becomes an
// invalid variant, which BindValue binds as null again.
QVariant Statement::ValueLocked(int index) const {
    switch (sqlite3_column_type(m_stmt, index)) {
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(m_stmt, index)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(m_stmt, index));
        case SQLITE_TEXT:
            return QVariant(QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index)),
                sqlite3_column_bytes(m_stmt, index)));
        case SQLITE_BLOB:
            return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(m_stmt, index)),
                                       sqlite3_column_bytes(m_stmt, index)));
        default:
            return QVariant();
    }
}

// The engine keeps no lock of its own on the connection, so every read takes
// ours, unless the thread holds it already (a loop over rows holds it).
bool Statement::IsNull(int index) const {
    const auto lock = ReadLock();
    return sqlite3_column_type(m_stmt, index) == SQLITE_NULL;
}

qint64 Statement::Integer(int index) const {
    const auto lock = ReadLock();
    return sqlite3_column_int64(m_stmt, index);
}

double Statement::Double(int index) const {
    const auto lock = ReadLock();
    return sqlite3_column_double(m_stmt, index);
}

// The view points into the engine's memory and ends with the next step or reset, so the caller
// should hold the lock for as long as it uses the view.
QByteArrayView Statement::Utf8(int index) const {
    const auto lock = ReadLock();
    // Text before size: the first call may convert the value, a number for instance, and the
    // second then counts the bytes of the result.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
    return QByteArrayView(text, text ? sqlite3_column_bytes(m_stmt, index) : 0);
}

QString Statement::Text(int index) const {
    const QByteArrayView bytes = Utf8(index);
    // Null and empty text both come back as a null QString; IsNull tells them apart.
    return bytes.isEmpty() ? QString() : QString::fromUtf8(bytes);
}

Statement::LockedRow Statement::Row() const {
    // Checked once here so that the reads of LockedRow need no check; the row must not be used
    // after the lock is released.
    if (!Mutex().HeldByThisThread())
        throw DatabaseError(SQLITE_MISUSE, "A row read without the connection's lock");
    return LockedRow(*this);
}

bool Statement::LockedRow::IsNull(int index) const {
    return sqlite3_column_type(m_statement.m_stmt, index) == SQLITE_NULL;
}

qint64 Statement::LockedRow::Integer(int index) const {
    return sqlite3_column_int64(m_statement.m_stmt, index);
}

double Statement::LockedRow::Double(int index) const {
    return sqlite3_column_double(m_statement.m_stmt, index);
}

QString Statement::LockedRow::Text(int index) const {
    sqlite3_stmt* statement = m_statement.m_stmt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
    const int size = text ? sqlite3_column_bytes(statement, index) : 0;
    return size == 0 ? QString() : QString::fromUtf8(text, size);
}

QVariant Statement::LockedRow::Value(int index) const { return m_statement.ValueLocked(index); }

// To be asked before Text or Utf8 of the same column: SQLite leaves the type undefined once a
// value has been converted.
bool Statement::LockedRow::IsText(int index) const {
    return sqlite3_column_type(m_statement.m_stmt, index) == SQLITE_TEXT;
}

QByteArrayView Statement::LockedRow::Utf8(int index) const {
    sqlite3_stmt* statement = m_statement.m_stmt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
    return QByteArrayView(text, text ? sqlite3_column_bytes(statement, index) : 0);
}

QString Statement::SharedTexts::Get(const char* utf8, int size) {
    // The key borrows the engine's bytes for the search alone; the stored key is a copy, since
    // those bytes go with the next step.
    const QByteArray key = QByteArray::fromRawData(utf8, size);
    const auto known = m_texts.constFind(key);
    if (known != m_texts.cend()) return *known;
    const QString text = QString::fromUtf8(utf8, size);
    // Once full, the store takes nothing new: known texts go on being shared, others are decoded
    // each time.
    if (m_texts.size() < kCapacity) m_texts.insert(QByteArray(utf8, size), text);
    return text;
}

QString Statement::Text(int index, SharedTexts& texts) const {
    const auto lock = ReadLock();
    // Null, numbers and blobs pass the store by and take the plain Text, which finds the lock
    // already held.
    if (sqlite3_column_type(m_stmt, index) != SQLITE_TEXT) return Text(index);
    const QByteArrayView bytes = Utf8(index);
    return texts.Get(bytes.data(), int(bytes.size()));
}
