#pragma once

// Benchmarks that measure a process from its start run this program again
// with arguments that say what the child does; the child prints its figures
// as "name=value" lines.
#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <map>
#include <stdexcept>
#include <string>

inline std::map<QString, double> RunChild(const QStringList& arguments, int timeoutMs) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(timeoutMs) || child.exitCode() != 0)
        throw std::runtime_error("a run of " + arguments.join(' ').toStdString() +
                                 " did not finish: " +
                                 child.readAllStandardError().toStdString());
    std::map<QString, double> values;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            values[QString::fromUtf8(line.left(equals))] = line.mid(equals + 1).toDouble();
    }
    return values;
}
