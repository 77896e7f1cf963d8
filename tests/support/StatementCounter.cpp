/*
 * Hooks SQLite's statement trace to the connection for the object's lifetime, and appends each
 * reported statement's SQL to the counter's lists, on whichever thread runs it.
 */
#include "support/StatementCounter.h"

#include <sqlite3.h>

#include <QThread>

#include <algorithm>

#include "db/Database.h"

namespace {

int NoteStatement(unsigned, void* counter, void* statement, void*) {
    // sqlite3_sql gives the text with its ? placeholders, not the bound values, so runs that
    // differ only in their values note equal texts.
    const QString text = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
    StatementCounter& noted = *static_cast<StatementCounter*>(counter);
    noted.statements.append(text);
    if (QThread::currentThread() == noted.OwnThread()) noted.onOwnThread.append(text);
    return 0;
}

}  // namespace

StatementCounter::StatementCounter(Database& db) : m_db(db), m_thread(QThread::currentThread()) {
    sqlite3_trace_v2(m_db.Handle(), SQLITE_TRACE_STMT, NoteStatement, this);
}

StatementCounter::~StatementCounter() { sqlite3_trace_v2(m_db.Handle(), 0, nullptr, nullptr); }

int StatementCounter::CountBesidesListedIds() const {
    return int(std::count_if(statements.cbegin(), statements.cend(), [](const QString& text) {
        return !text.startsWith("INSERT OR REPLACE INTO temp.ListedIds");
    }));
}
