#pragma once

#include <QElapsedTimer>
#include <QStringList>
#include <QVector>
#include <sqlite3.h>
#include <algorithm>
#include <ctime>
#include <functional>
#include <limits>
#include <mutex>
#include <vector>

#include "app/App.h"
#include "db/DatabaseError.h"
#include "db/Statement.h"

// The values of every column of the rows read, each kept as its stored type:
// what a plain loop over the rows builds at the least.
struct BareValues {
    std::vector<qint64> integers;
    std::vector<double> doubles;
    std::vector<QString> texts;
    qint64 nulls = 0;

    void Read(sqlite3_stmt* row) {
        const int columns = sqlite3_column_count(row);
        for (int column = 0; column < columns; ++column) {
            switch (sqlite3_column_type(row, column)) {
                case SQLITE_INTEGER:
                    integers.push_back(sqlite3_column_int64(row, column));
                    break;
                case SQLITE_FLOAT:
                    doubles.push_back(sqlite3_column_double(row, column));
                    break;
                case SQLITE_NULL:
                    ++nulls;
                    break;
                default:
                    texts.push_back(QString::fromUtf8(
                        reinterpret_cast<const char*>(sqlite3_column_text(row, column)),
                        sqlite3_column_bytes(row, column)));
            }
        }
    }
};

// Runs the statements (with their values written in) by plain prepared
// statements on the connection, under its lock, keeping every column of every
// row; gives the values read.
inline BareValues ReadEveryColumn(const QStringList& statements) {
    BareValues values;
    std::lock_guard lock(App::db->Mutex());
    for (const QString& sql : statements) {
        const QByteArray text = sql.toUtf8();
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(App::db->Handle(), text.constData(), int(text.size()), &statement,
                               nullptr) != SQLITE_OK)
            throw App::db->Failure(SQLITE_ERROR);
        while (sqlite3_step(statement) == SQLITE_ROW) values.Read(statement);
        sqlite3_finalize(statement);
    }
    return values;
}

// The seconds the plain read of every column of the statements' rows takes:
// the floor that work running them is measured against.
inline double BareSeconds(const QStringList& statements) {
    QElapsedTimer clock;
    clock.start();
    const BareValues values = ReadEveryColumn(statements);
    return clock.nsecsElapsed() / 1e9;
}

inline double Median(QVector<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// The processor time of the calling thread, in seconds.
inline double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

struct Timing {
    // The fastest round's time of one run of the work.
    double seconds = 0;
    // The median over the rounds of the work's time over the bare work's.
    double ratio = 0;
    // The fastest round's time of the bare work.
    double bare = 0;
};

// Each round runs the bare work, then the work (which does runsPerRound runs
// of it), so that both meet the same load of a shared machine; times are the
// thread's processor time.
inline Timing Measure(const std::function<void()>& bareWork, const std::function<void()>& work,
                      int rounds, int runsPerRound = 1) {
    double fastest = std::numeric_limits<double>::max();
    double fastestBare = fastest;
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        double start = ThreadSeconds();
        bareWork();
        const double bare = ThreadSeconds() - start;
        fastestBare = std::min(fastestBare, bare);
        start = ThreadSeconds();
        work();
        const double run = (ThreadSeconds() - start) / runsPerRound;
        fastest = std::min(fastest, run);
        ratios.push_back(run / bare);
    }
    std::nth_element(ratios.begin(), ratios.begin() + rounds / 2, ratios.end());
    return {fastest, ratios.at(rounds / 2), fastestBare};
}
