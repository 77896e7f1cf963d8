#pragma once

#include <QByteArray>
#include <QString>

class Database;

// While it lives, every statement that reads the named table fails to prepare
// (as a damaged or locked table would), while statements that only write it
// still run.
class TableReadBlocker {
public:
    TableReadBlocker(Database& db, const QString& table);
    ~TableReadBlocker();
    TableReadBlocker(const TableReadBlocker&) = delete;
    TableReadBlocker& operator=(const TableReadBlocker&) = delete;

private:
    Database& m_db;
    QByteArray m_table;
};
