/*
 * Looks up sources and providers and removes rows that repeat a name. Lists and clean-ups rest on
 * one walk in name order, which marks each row as listed, skipped or a repeat, so what a list
 * leaves out as a repeat is what the clean-up considers for deletion. Sources need more care than
 * providers, because other tables hold their codes: records of a vanishing code are moved to the
 * listed row's code first. The lookups by code or name read the list held in App instead of the
 * database.
 */
#include "common/SourceLookups.h"

#include <QSet>
#include <algorithm>

#include "app/App.h"
#include "common/RecordAccess.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/Transaction.h"

namespace Globals {

namespace {

// The columns that hold a source code, table by table.
const std::pair<const char*, const char*> kSourceCodeColumns[] = {
    {"Relatives", "Data_Source"},     {"MatchKeys", "MatchSource"},
    {"Matches", "Match_Source"},      {"Triangulations", "MatchSource"},
    {"RelativeLinks", "Data_Source"},
};

// The walk compares a row only with the last listed name, so equal names must arrive together. Id
// breaks ties, which makes the oldest number among identical names the listed one.
const QString kSourcesInNameOrder = "SELECT * FROM Sources ORDER BY SourceName, Id";
const QString kProvidersInNameOrder = "SELECT * FROM Providers ORDER BY ProviderName, Id";

enum class Role { Listed, Skipped, Repeat };

struct WalkedRow {
    qint64 id;
    qint64 code;
    Role role;
    std::optional<qint64> listedCode;  // for a repeat: the code of the row it repeats
};

// Walks rows in name order with a remembered name that starts empty: a row
// whose name equals it (letter case ignored) repeats it; a skipped row leaves
// it as it is; every other row is listed and its name remembered.
template <typename SkipRow>
QVector<WalkedRow> WalkByName(RowSet& rows, const QString& nameColumn, const QString& codeColumn,
                              SkipRow skip) {
    QVector<WalkedRow> walked;
    QString remembered;
    // Stays empty until a row is listed. A row with an empty name that comes before that equals
    // the empty remembered name and becomes a repeat without a code to move to.
    std::optional<qint64> listedCode;
    for (; !rows.AfterLastRow(); rows.MoveToNextRow()) {
        const QString name = rows.Text(nameColumn);
        const qint64 code = codeColumn.isEmpty() ? 0 : rows.Integer(codeColumn);
        WalkedRow row{rows.Integer("Id"), code, Role::Listed, std::nullopt};
        // Tested before skip, so a source with a negative code that repeats a listed name counts
        // as a repeat, not as skipped.
        if (name.compare(remembered, Qt::CaseInsensitive) == 0) {
            row.role = Role::Repeat;
            row.listedCode = listedCode;
        } else if (skip(code)) {
            row.role = Role::Skipped;
        } else {
            remembered = name;
            listedCode = code;
        }
        walked.append(row);
    }
    return walked;
}

QVector<WalkedRow> WalkSources(RowSet& rows) {
    // Negative codes are kept out of the list, yet their rows are not repeats and so survive the
    // clean-up.
    return WalkByName(rows, "SourceName", "SourceCode", [](qint64 code) { return code < 0; });
}

QVector<WalkedRow> WalkProviders(RowSet& rows) {
    return WalkByName(rows, "ProviderName", {}, [](qint64) { return false; });
}

// One record for each row that the walk lists, in row order.
template <typename Record, typename Walk, typename MakeRecord>
QVector<Record> ListedRecords(const QString& sql, Walk walk, MakeRecord make) {
    QVector<Record> records;
    std::optional<RowSet> rows = App::GetData(sql);
    if (!rows) return records;
    const QVector<WalkedRow> walked = walk(*rows);
    // The walk has run the rows to their end; they are rewound so that each walked entry lines up
    // with its row again.
    rows->MoveToFirstRow();
    for (const WalkedRow& row : walked) {
        if (row.role == Role::Listed) records.append(make(*rows));
        rows->MoveToNextRow();
    }
    return records;
}

bool isCodeInUse(qint64 code) {
    // Stops at the first table that holds the code. A column that stores source codes but is
    // absent from kSourceCodeColumns would be overlooked here and in MoveSourceCode.
    for (const auto& [table, column] : kSourceCodeColumns) {
        const QString sql = QString("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(table, column);
        if (!App::db->Query(sql, {code}).AfterLastRow()) return true;
    }
    return false;
}

void MoveSourceCode(qint64 from, qint64 to) {
    for (const auto& [table, column] : kSourceCodeColumns)
        App::db->Execute(QString("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(table, column),
                         {to, from});
}

// Settles one repeated source row: moves the records of its code to the listed
// row's code when no remaining row has that code, and tells whether it can go.
bool SettleRepeat(const WalkedRow& repeat, const QSet<qint64>& remainingCodes) {
    // With A = 3 listed, A = 7 a repeat and B = 7 listed, code 7 still has a row, so its records
    // stay and the repeat can go. Without B, the records move from 7 to 3 first.
    if (remainingCodes.contains(repeat.code)) return true;
    // There is no code to move the records to, so the row may go only when none use its code;
    // otherwise it stays.
    if (!repeat.listedCode) return !isCodeInUse(repeat.code);
    MoveSourceCode(repeat.code, *repeat.listedCode);
    return true;
}

bool HasRepeatedSources() {
    RowSet rows = App::db->Query(kSourcesInNameOrder);
    const QVector<WalkedRow> walked = WalkSources(rows);
    return std::any_of(walked.cbegin(), walked.cend(),
                       [](const WalkedRow& row) { return row.role == Role::Repeat; });
}

}  // namespace

QString ToMatchSource(qint64 sourceCode, bool isShort) {
    for (const Sources& source : App::SourceList) {
        if (source.SourceCode == sourceCode) return isShort ? source.ShortName : source.Name;
    }
    return {};
}

qint64 ToMatchSourceCode(const QString& name) {
    for (const Sources& source : App::SourceList) {
        if (source.Name.compare(name, Qt::CaseInsensitive) == 0) return source.SourceCode;
    }
    // No name matched; since the walk skips negative codes, -1 does not collide with a source that
    // GetSources lists.
    return -1;
}

bool IsSource(qint64 relativeId, qint64 sourceCode) {
    // Rests on GetData giving no value when no row is found, so having a value is itself the
    // answer.
    return App::GetData("SELECT Id FROM MatchKeys WHERE RelativeId = ? AND MatchSource = ? LIMIT 1",
                        {relativeId, sourceCode})
        .has_value();
}

QVector<Sources> GetSources() {
    return ListedRecords<Sources>(kSourcesInNameOrder, WalkSources,
                                  [](const RowSet& row) { return Sources(row); });
}

QVector<Providers> GetProviders() {
    return ListedRecords<Providers>(kProvidersInNameOrder, WalkProviders, [](const RowSet& row) {
        return Providers(row.Text("ProviderName"), row.Boolean("NoDelete"));
    });
}

void RemoveDuplicateSources() {
    if (!DatabaseReady()) return;
    try {
        // A file without repeats is only read.
        if (!HasRepeatedSources()) return;
        Transaction transaction(*App::db);
        RowSet rows = App::db->Query(kSourcesInNameOrder);
        // Walked again inside the transaction, so the deletions follow the rows as they are now
        // and not the earlier check.
        const QVector<WalkedRow> walked = WalkSources(rows);
        // Must be complete before the first repeat is settled, because a row later in name order
        // may hold the same code. Skipped rows count too, since they remain in the table.
        QSet<qint64> remainingCodes;
        for (const WalkedRow& row : walked) {
            if (row.role != Role::Repeat) remainingCodes.insert(row.code);
        }
        for (const WalkedRow& row : walked) {
            // The records are moved before the row is deleted. When two repeats share a code, the
            // first moves its records and the second finds none left to move.
            if (row.role == Role::Repeat && SettleRepeat(row, remainingCodes))
                App::db->Execute("DELETE FROM Sources WHERE Id = ?", {row.id});
        }
        transaction.Commit();
    } catch (const DatabaseError& error) {
        myDatabaseException("GetSources", error, false);
    }
}

void RemoveDuplicateProviders() {
    if (!DatabaseReady()) return;
    try {
        RowSet rows = App::db->Query(kProvidersInNameOrder);
        QVector<qint64> repeats;
        for (const WalkedRow& row : WalkProviders(rows)) {
            if (row.role == Role::Repeat) repeats.append(row.id);
        }
        // Providers carry no code in this walk, so there is nothing to move and deleting by Id is
        // enough. Without repeats no transaction is opened.
        if (repeats.isEmpty()) return;
        Transaction transaction(*App::db);
        for (const qint64 id : repeats)
            App::db->Execute("DELETE FROM Providers WHERE Id = ?", {id});
        transaction.Commit();
    } catch (const DatabaseError& error) {
        myDatabaseException("GetProviders", error, false);
    }
}

}  // namespace Globals
