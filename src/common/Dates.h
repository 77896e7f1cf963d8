#pragma once

#include <QDateTime>
#include <QString>

// Date texts: family-tree dates as typed ("12 JAN 1850", "Abt 1850"),
// month/day/year ("03/07/2020") and year/month/day ("2020/03/07").
namespace Globals {
// The day count of a date that cannot be read.
constexpr qint64 kUnknownDays = 99999;

// The first occurrence of each full month name shortened ("January" to "Jan"),
// then title-cased.
QString ToShortDate(const QString& date);
// The first part of the date, cut at "-", "/" and blanks, that has four
// characters and starts with a number above 0; empty when none has.
QString ToYear(const QString& date);
// Today's local date, read from the clock at most once a second: the local
// clock reads the time zone from the file system at every call.
QDate CurrentDate();
// Today's local date as month/day/year.
QString toMMDDYYYY();
// A month/day/year date as year/month/day; any other text with "-" made "/".
QString ToYYYYMMDD(const QString& date);
// The whole calendar days between the date and the local date of the moment;
// kUnknownDays when the date cannot be read or the moment is invalid.
qint64 DaysApart(const QString& date, const QDateTime& moment);
// The same against a calendar day; kUnknownDays when the day is invalid.
qint64 DaysApart(const QString& date, const QDate& today);
// The moment in the default locale's medium styles: its long date without the
// weekday and with short month names, its long time without the time zone.
QString ToMediumDateTime(const QDateTime& moment);
}  // namespace Globals
