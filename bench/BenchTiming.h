#pragma once

#include <QElapsedTimer>
#include <QStringList>
#include <QVector>
#include <algorithm>

#include "app/App.h"
#include "db/Statement.h"

// The seconds it takes to step through the statements without reading a
// column: the floor that work running them is measured against.
inline double BareSeconds(const QStringList& statements) {
    QElapsedTimer clock;
    clock.start();
    for (const QString& sql : statements) {
        Statement statement(*App::db, sql);
        while (statement.Step()) {
        }
    }
    return clock.nsecsElapsed() / 1e9;
}

inline double Median(QVector<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}
