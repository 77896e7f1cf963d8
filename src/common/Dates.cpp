/*
 * Converts typed date texts between the forms used for display and comparison, and counts the days
 * between two dates. Everything works on plain text until DaysApart, which first brings its input
 * to year/month/day through ToYYYYMMDD and then builds a calendar date from the numbers.
 * Unreadable input raises no error: it comes back as empty text, as the text itself or as
 * kUnknownDays. CurrentDate and toMMDDYYYY keep their last result per thread, so no lock is
 * needed.
 */
#include "common/Dates.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <cstdlib>

#include "common/Conversions.h"
#include "common/TextHelpers.h"

namespace Globals {

namespace {

struct MonthName {
    const char* full;
    const char* shortForm;
};

// In the order they are applied; May is short already.
constexpr MonthName kMonths[] = {{"January", "Jan"},  {"February", "Feb"},  {"April", "Apr"},
                                 {"March", "Mar"},    {"June", "Jun"},      {"July", "Jul"},
                                 {"August", "Aug"},   {"September", "Sep"}, {"October", "Oct"},
                                 {"November", "Nov"}, {"December", "Dec"}};

// Whether the text holds a run of at least four letters, as every full
// month name is.
bool HasLongWord(QStringView text) {
    // A character that is no letter resets the run, so "12 JAN 1850" never gets past 3.
    qsizetype run = 0;
    for (const QChar character : text) {
        run = character.isLetter() ? run + 1 : 0;
        if (run >= 4) return true;
    }
    return false;
}

// The width is a minimum: 7 gives "07", while 12 stays "12".
QString TwoDigits(qint64 number) { return QString("%1").arg(number, 2, 10, QChar('0')); }

}  // namespace

// A date is no name: every word of it is title-cased, whatever case it came in.
QString ToShortDate(const QString& date) {
    QString text = date;
    // Without a word of four letters no full month name can be present, so the eleven searches
    // below are skipped.
    if (!HasLongWord(text)) return TitleCase(LowerCase(text));
    for (const MonthName& month : kMonths) {
        const QLatin1StringView full(month.full);
        const qsizetype at = text.indexOf(full, 0, Qt::CaseInsensitive);
        if (at >= 0) text.replace(at, full.size(), QLatin1StringView(month.shortForm));
    }
    return TitleCase(LowerCase(text));
}

QString ToYear(const QString& date) {
    qsizetype start = 0;
    // Runs one step past the end so that the last part is closed like the others. In "03/07/2020"
    // the year is cut when at reaches 10, the size; the size test stands first so that date[10] is
    // not read.
    for (qsizetype at = 0; at <= date.size(); ++at) {
        if (at < date.size() && date[at] != u'-' && date[at] != u' ' && date[at] != u'/')
            continue;
        const QStringView part = QStringView(date).mid(start, at - start);
        if (part.size() == 4 && LeadingInteger(part) > 0) return part.toString();
        start = at + 1;
    }
    return {};
}

QDate CurrentDate() {
    thread_local QElapsedTimer age;
    thread_local QDate today;
    // The timer is invalid until its first start, which forces the first read of the clock. After
    // midnight the old day can be given for up to a second more.
    if (!age.isValid() || age.elapsed() >= 1000) {
        today = QDate::currentDate();
        age.start();
    }
    return today;
}

// Made once a day: an import writes it on every new row.
QString toMMDDYYYY() {
    thread_local QDate day;
    thread_local QString text;
    // The day starts as a null date, which differs from today's, so the first call in a thread
    // builds the text.
    if (const QDate today = CurrentDate(); today != day) {
        day = today;
        text = TwoDigits(today.month()) + '/' + TwoDigits(today.day()) + '/' +
               QString::number(today.year());
    }
    return text;
}

QString ToYYYYMMDD(const QString& date) {
    const QString text = QString(date).replace('-', '/');
    const QStringList parts = text.split('/');
    // "3-7-2020" has a four-character third part and becomes "2020/03/07". A text already in
    // year/month/day order ends in a short part and passes through unchanged, which lets DaysApart
    // take both orders.
    if (parts.size() != 3 || parts.at(2).size() != 4) return text;
    return QString("%1").arg(toInt(parts.at(2)), 4, 10, QChar('0')) + '/' +
           TwoDigits(toInt(parts.at(0))) + '/' + TwoDigits(toInt(parts.at(1)));
}

qint64 DaysApart(const QString& date, const QDateTime& moment) {
    if (!moment.isValid()) return kUnknownDays;
    return DaysApart(date, moment.toLocalTime().date());
}

qint64 DaysApart(const QString& date, const QDate& today) {
    const QStringList parts = ToYYYYMMDD(date).split('/');
    // A date with a two-digit year, such as "03/07/20", comes back unturned from ToYYYYMMDD and is
    // refused here by its short first part.
    if (parts.size() != 3 || !today.isValid() || parts.at(0).size() != 4) return kUnknownDays;
    const qint64 year = toInt(parts.at(0));
    const qint64 month = toInt(parts.at(1));
    const qint64 day = toInt(parts.at(2));
    // Out-of-range numbers would not survive the conversion to int.
    if (month < 1 || month > 12 || day < 1 || day > 31) return kUnknownDays;
    const QDate calendarDate{int(year), int(month), int(day)};
    // Refuses days that pass the range test but are not in the calendar, such as 30 February.
    if (!calendarDate.isValid()) return kUnknownDays;
    // The sign is dropped, so a date three days ahead and one three days back both give 3.
    return std::abs(calendarDate.daysTo(today));
}

QString ToMediumDateTime(const QDateTime& moment) {
    // Cuts the weekday and what follows it up to the next day, month or year field: "dddd, MMMM d,
    // yyyy" becomes "MMMM d, yyyy".
    static const QRegularExpression weekday("d{4}[^dMy]*");
    static const QRegularExpression zone("\\s*t+\\s*");
    const QLocale locale;
    QString date = locale.dateFormat(QLocale::LongFormat).remove(weekday).trimmed();
    date.replace("MMMM", "MMM");
    const QString time = locale.timeFormat(QLocale::LongFormat).replace(zone, " ").trimmed();
    return locale.toString(moment, date + ' ' + time);
}

}  // namespace Globals
