#pragma once

#include <QString>
#include <QVector>

class DatabaseError;
class WorkMeter;

// One CSV export of a whole table: its one query, which gives the fields in
// file order, and how each field is written.
struct TableExport {
    enum class Field {
        Text,        // as stored, spreadsheet-safe; NULL is empty
        Integer,     // decimal digits; NULL is 0
        Real,        // one decimal; NULL is 0.0
        SourceName,  // a source code written as the source's name
    };
    enum class Outcome { Written, Empty, FileFailed, QueryFailed, Cancelled };

    QString fileName;
    QString header;
    QString query;
    QVector<Field> fields;
    // Shown before the save dialog, when not empty.
    QString notice;
    QString completed;
    QString failed;
    // A query column after the fields, or one of them, whose empty (trimmed)
    // value skips the row; -1 writes every row.
    int requiredColumn = -1;
    // The table whose rows the query walks, one line each at most: the box
    // counts them.
    QString table;

    static TableExport ChromosomeBrowser();
    static TableExport Relatives();
    static TableExport MapSegments();
    static TableExport Triangulations();
    static TableExport RelativeKeys();
    // With groupedOnly, the ancestors without a group name are left out.
    static TableExport Ahnentafels(bool groupedOnly);

    // Streams the header and one line per row into the file, which replaces
    // one at the path only when complete. No open database writes the header
    // alone. A query failure is reported and writes nothing. Counts the data
    // lines written into lineCount, when given.
    Outcome WriteTo(const QString& path, qint64* lineCount = nullptr) const;
    // The whole export as the user runs it: the notice, the file choice, the
    // writing off the window thread behind a box that counts the rows (its
    // Cancel keeps the old file) and the closing message.
    void Run() const;
    // The ahnentafel export, which asks which ancestors to take once the file is chosen.
    static void RunAhnentafels();

  private:
    void Finish(const QString& path) const;
    // WriteTo without the report of a failed query, which comes in error;
    // with a meter, the rows are counted on it and its Cancel ends the walk.
    Outcome Write(const QString& path, qint64* lineCount, WorkMeter* meter,
                  DatabaseError* error) const;
};
