#include "support/StatementCounter.h"

#include <sqlite3.h>

#include <algorithm>

#include "db/Database.h"

namespace {

int NoteStatement(unsigned, void* counter, void* statement, void*) {
    const char* text = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
    static_cast<StatementCounter*>(counter)->statements.append(QString::fromUtf8(text));
    return 0;
}

}  // namespace

StatementCounter::StatementCounter(Database& db) : m_db(db) {
    sqlite3_trace_v2(m_db.Handle(), SQLITE_TRACE_STMT, NoteStatement, this);
}

StatementCounter::~StatementCounter() { sqlite3_trace_v2(m_db.Handle(), 0, nullptr, nullptr); }

int StatementCounter::CountBesidesListedIds() const {
    return int(std::count_if(statements.cbegin(), statements.cend(), [](const QString& text) {
        return !text.startsWith("INSERT OR REPLACE INTO temp.ListedIds");
    }));
}
