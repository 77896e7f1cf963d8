#pragma once

#include <QStringList>
#include <sqlite3.h>

#include "app/App.h"

// Every statement the connection runs while it lives, with its values written in.
class StatementRecorder {
  public:
    StatementRecorder() { sqlite3_trace_v2(App::db->Handle(), SQLITE_TRACE_STMT, Note, this); }
    ~StatementRecorder() { sqlite3_trace_v2(App::db->Handle(), 0, nullptr, nullptr); }
    QStringList statements;

  private:
    static int Note(unsigned, void* recorder, void* statement, void*) {
        char* text = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
        static_cast<StatementRecorder*>(recorder)->statements.append(QString::fromUtf8(text));
        sqlite3_free(text);
        return 0;
    }
};
