#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

class RowSet;

// One source of data: a testing company or tool, with the kinds of input, data
// types and profile locations that its templates may use.
struct Sources {
    // The three lists come as texts joined with ";".
    Sources(qint64 sourceCode, const QString& name, const QString& shortName, const QColor& colour,
            const QString& inputTypes, const QString& dataTypes, const QString& profileLocations,
            bool includeRelativeData, bool noDelete, bool divideBasePairs);
    // Every field from the current row of a Sources query with all columns.
    explicit Sources(const RowSet& row);

    // Writes the source into the Sources table, matching rows by SourceCode:
    // an existing row is rewritten only with updateExisting (its colour only
    // with updateColour as well); a missing one is inserted, a SourceCode of -1
    // first taking the next free code. False after a database error (reported).
    bool AddToDatabase(bool updateColour, bool updateExisting);

    QString Name;
    qint64 Id = -1;  // the stored row's Id; -1 while not read from the table
    QString ShortName;
    QColor ColorMe;
    QStringList InputType;
    QStringList DataType;
    QStringList ProfileLocation;
    qint64 SourceCode = -1;  // -1: not stored yet
    bool IncludeRelativeData = false;
    bool NoDelete = false;
    bool DivideBasePairs = false;

private:
    void UpdateRow(RowSet& row, bool updateColour) const;
    void InsertRow();
};
