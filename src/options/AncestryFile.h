#pragma once

#include <QString>
#include <optional>

// One segment of an ancestry-composition file, as the ancestry list shows it.
struct AncestryRow {
    QString Grp;
    QString Side;
    QString Chr;    // the chromosome number as text, "23" for X
    QString Start;  // megabases, one decimal
    QString End;
    qint64 Id = -1;  // the AncestrySegments row; -1 while not stored
};

// The ancestry-composition export of 23andMe, one record at a time as the CSV
// reader hands it over: fields joined by "~".
namespace AncestryFile {

struct ParsedRecord {
    std::optional<AncestryRow> row;  // a data record that is kept
    // A data record whose chromosome is not 1 to 23, whose start or end is no finite number or
    // whose start lies after its end: skipped, and counted for the load's message.
    bool isRefused = false;
};

// The row of a data record: population (cleaned as every group name is), copy ("1" maternal, "2"
// paternal), "chrN" or "chrX", start and end in base pairs. No row for the header record (first
// field "Ancestry", any letter case) and for a record of other than five fields, or whose start or
// end does not begin with a number; no row either, but refused, for a record that names no
// chromosome 1 to 23 or starts after its end.
ParsedRecord ParseRecord(const QString& record);
// The message of a load that skipped that many (one or more) records.
QString SkippedMessage(int refused);
// Megabases as the list writes them: one decimal, a point as the mark.
QString Megabases(double megabases);
// The whole-number part of the chromosome text when that is 1 to 23; else 0 (no number, or no
// chromosome).
qint64 ChromosomeNumber(const QString& chr);
// A position text read back; 0 when it is no number.
double Position(const QString& text);

}  // namespace AncestryFile
