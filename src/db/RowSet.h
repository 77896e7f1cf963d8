#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

class Database;
class Statement;

// The rows of one query, read in full, with a cursor over them. Columns are
// found by name without regard to case. The current row can be edited and
// saved back to its table through its Id column.
class RowSet {
public:
    RowSet(Database& db, Statement& statement);

    bool AfterLastRow() const { return m_current >= m_rows.size(); }
    bool BeforeFirstRow() const { return m_current < 0; }
    void MoveToNextRow() { ++m_current; }
    void MoveToPreviousRow() { --m_current; }
    void MoveToFirstRow() { m_current = 0; }
    void MoveToLastRow() { m_current = m_rows.size() - 1; }
    void MoveToRow(int index) { m_current = index; }
    int RowCount() const { return m_rows.size(); }
    int ColumnCount() const { return m_names.size(); }
    QString ColumnName(int index) const { return m_names.at(index); }
    bool HasColumn(const QString& name) const;

    QVariant Value(const QString& name) const;
    QVariant Value(int index) const;
    QString Text(const QString& name) const;
    qint64 Integer(const QString& name) const;
    double Double(const QString& name) const;
    bool Boolean(const QString& name) const;

    // The conversions of Integer and Double, for a value read by other means.
    static qint64 ToInteger(const QVariant& value);
    static double ToDouble(const QVariant& value);

    // Stages a new value for a column of the current row.
    void SetValue(const QString& name, const QVariant& value);
    // Writes the staged values of the current row into the table by its Id.
    void SaveRow(const QString& table);

private:
    int Find(const QString& name) const;
    int IndexOf(const QString& name) const;

    Database& m_db;
    QVector<QString> m_names;
    QVector<QVector<QVariant>> m_rows;
    QHash<int, QVariant> m_staged;
    int m_current = 0;
};
