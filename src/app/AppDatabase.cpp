/*
 * Runs SQL against the one open database and turns engine errors into something the user or the
 * import log sees. The App calls catch DatabaseError themselves, so their callers get an empty
 * optional, false or an early end of rows instead of an exception. Errors from queries and
 * statements pass by the import state: a message box while no import runs, a log entry otherwise.
 * The journaling switch and the defrag sit on the same connection.
 */
#include <sqlite3.h>

#include <optional>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/WorkMeter.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/Transaction.h"

// An empty result and a failed query both come back as nullopt, so a caller that gets a value can
// count on at least one row.
std::optional<RowSet> App::GetData(const QString& sql, const QVariantList& values) {
    if (!isConnected || isClosing || !db) return std::nullopt;
    try {
        RowSet rows = db->Query(sql, values);
        if (rows.AfterLastRow()) return std::nullopt;
        return rows;
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("App.GetData", error, false);
        return std::nullopt;
    }
}

void App::EachRow(const QString& sql, const QVariantList& values,
                  const std::function<void(const Statement& row)>& take) {
    if (!isConnected || isClosing || !db) return;
    try {
        Statement rows(*db, sql);
        // Rows handed to take before a failure stay handled; nothing here undoes them.
        rows.Bind(values);
        while (rows.Step()) take(rows);
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("App.GetData", error, false);
    }
}

bool App::dbExecute(const QString& sql, const QVariantList& values) {
    try {
        // Unlike the reads, this does not look at isConnected or isClosing, so statements also run
        // while a database is being opened or closed. Only a missing db object is refused, through
        // the same catch as an engine error.
        if (!db) throw DatabaseError(SQLITE_MISUSE, "The database is not open");
        db->Execute(sql, values);
        return true;
    } catch (const DatabaseError& error) {
        if (ImportState == ImportThreadState::NotRunning)
            Globals::myDatabaseException("dbExecute", error, false);
        else
            AddToLog("Database Error: " + error.Message(), {}, eLogFile::AddEntry);
        return false;
    }
}

void App::SetInMemoryJournaling(bool enable, bool quiet) {
    if (!quiet && enable) {
        // Answering no clears enable, so the call goes on into the branch that sets DELETE and
        // FULL and saves the options.
        enable = Globals::YesNo(
            "In Memory Journaling?",
            "Do you want to Enable In-memory Journaling to improve performance?",
            "WARNING:  This is not recommended because when using in-memory journaling, there is "
            "a possibility of DATABASE CORRUPTION if the app is shutdown abnormally.  If you do "
            "choose to continue, be sure to do frequent BACKUPs.");
    }
    try {
        if (!db) throw DatabaseError(SQLITE_MISUSE, "The database is not open");
        if (enable) {
            db->Execute("PRAGMA journal_mode = MEMORY");
            db->Execute("PRAGMA synchronous = OFF");
            Options.UseMemoryJournal = true;
        } else {
            db->Execute("PRAGMA journal_mode = DELETE");
            db->Execute("PRAGMA synchronous = FULL");
            if (Options.UseMemoryJournal && !quiet)
                Globals::ShowMsg("In-memory journaling is now off");
            Options.UseMemoryJournal = false;
        }
    } catch (const DatabaseError& error) {
        Globals::ShowMsg("Database Error: " + error.Message());
        return;
    }
    if (!SaveSettings()) ShowSettingsFailure();
}

namespace Globals {

void ReportDatabaseError(const QString& message, const DatabaseError& error) {
    // Any state but NotRunning counts as an import, Waiting and Suspended included. The lambda
    // copies the message because it may run after this call has returned.
    if (App::ImportState == App::ImportThreadState::NotRunning)
        Transaction::WhenDone([message] { ShowMsg(message); });
    else
        App::AddToLog("Database Error: " + error.Message(), {}, App::eLogFile::AddEntry);
}

void myDatabaseException(const QString& context, const DatabaseError& error, bool rollback) {
    ReportDatabaseError(context + " Database Error: " + error.Message(), error);
    if (rollback && App::db) {
        try {
            App::db->Execute("ROLLBACK");
        } catch (const DatabaseError&) {
            // No transaction was open.
        }
    }
}

namespace {

// The copy that a defrag makes of the file, and the pages of the rows that a
// removal before it deleted, go back to the system once the command has ended.
void ReleaseMemoryAfterwards() {
    if (App::db) App::db->ReleaseMemory();
}

}  // namespace

void Vacuum() {
    if (!YesNo("Defrag Database", "Do you want to defrag the database?",
               "This will optimize the database but may be lengthy.")) {
        ReleaseMemoryAfterwards();
        return;
    }
    // Carries the error out of the block, so the progress box is gone before a message appears.
    std::optional<DatabaseError> failure;
    {
        // The engine rewrites the file in one statement: the box tells how long it has run.
        const LongWork work("Defragmenting " + App::Options.CurrentDatabase, false);
        try {
            work.Run([](WorkMeter&) {
                if (!App::db) throw DatabaseError(SQLITE_MISUSE, "The database is not open");
                App::db->Execute("Vacuum");
            });
        } catch (const DatabaseError& error) {
            failure = error;
        }
    }
    ReleaseMemoryAfterwards();
    SetPointerCursor();
    if (failure) {
        // No rollback is asked for, since VACUUM cannot run inside a transaction.
        myDatabaseException("dbExecute", *failure, false);
        return;
    }
    ShowMsg("Defrag complete");
}

}  // namespace Globals
