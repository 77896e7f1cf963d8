/*
 * Checks the date functions of Globals, mostly with tables that pair an input with the expected
 * result. The text conversions need no clock, and DaysApart is given its moment as an argument, so
 * fixed dates serve for both. Today's date comes in where toMMDDYYYY is tested. The last test
 * changes the default locale of the whole process and sets it to the system's at the end.
 */
#include <gtest/gtest.h>

#include <QTimeZone>

#include "TextCases.h"
#include "common/Dates.h"

namespace {

// Different month names are each shortened once, as in "bet march and april", but a second
// "January" stays long. The match ignores case by folding, so the long s U+017F in "AUGUST" is
// found. In "12julY1850" the digit opens the word, so "jul" stays small.
TEST(Dates, ToShortDateShortensTheFirstMonthNameAndTitleCases) {
    ExpectMaps(Globals::ToShortDate, {{"12 JANUARY 1850", "12 Jan 1850"},
                                      {"12 JAN 1850", "12 Jan 1850"},
                                      {"ABT 1850", "Abt 1850"},
                                      {"12 August 1850", "12 Aug 1850"},
                                      {"5 May 1850", "5 May 1850"},
                                      {"January 1850 to January 1860", "Jan 1850 To January 1860"},
                                      {"bet march and april 1850", "Bet Mar And Apr 1850"},
                                      {"1.JUNE.1850", "1.Jun.1850"},
                                      {"12julY1850", "12jul1850"},
                                      {"AUGU\u017FT 1850", "Aug 1850"},
                                      {"12 MAR 1850 ABT", "12 Mar 1850 Abt"},
                                      {"", ""}});
}

// Length and first character decide, not whether the part is a number throughout: "1st," has four
// characters and is taken, "1850s" has five and is not. "0000" is refused although it fits.
TEST(Dates, ToYearTakesTheFirstFourCharacterPartThatStartsWithANumber) {
    ExpectMaps(Globals::ToYear, {{"12 Jan 1850", "1850"},
                                 {"Abt 1850", "1850"},
                                 {"1850-01-12", "1850"},
                                 {"01/12/1850", "1850"},
                                 {"1850s", ""},
                                 {"", ""},
                                 {"0000", ""},
                                 {"Jan 1st, 1850", "1st,"},
                                 {"bet 1850 and 1860", "1850"},
                                 {"Abt. 850", ""}});
}

// Without a four-character year at either end the text comes back unchanged, as with "3/7/20" or a
// time behind the year. Month and day that are no numbers become 00.
TEST(Dates, ToYYYYMMDDReordersMonthDayYear) {
    ExpectMaps(Globals::ToYYYYMMDD, {{"3/7/2020", "2020/03/07"},
                                     {"2020-03-07", "2020/03/07"},
                                     {"3/7/20", "3/7/20"},
                                     {"3-7-2020", "2020/03/07"},
                                     {"3/7/2020 10:15", "3/7/2020 10:15"},
                                     {"x/y/2020", "2020/00/00"},
                                     {"12/31/1999", "1999/12/31"},
                                     {"", ""}});
}

TEST(Dates, ToMMDDYYYYWritesTodayInMonthDayYear) {
    const QString today = Globals::toMMDDYYYY();
    // The format asks for two digits in month and day, so a text without the leading zeros gives
    // an invalid date and fails.
    EXPECT_EQ(QDate::fromString(today, "MM/dd/yyyy"), QDate::currentDate()) << today.toStdString();
}

// The distance has no sign: March 15 is 5 days from March 10, just as a date before it would be.
// The year from 2019/03/10 counts 366 because February 29, 2020 lies in it. Dates the calendar
// lacks, among them any in year 0, give kUnknownDays.
TEST(Dates, DaysApartCountsLocalCalendarDays) {
    const QDateTime noon(QDate(2020, 3, 10), QTime(12, 0));
    const struct {
        QString date;
        qint64 days;
    } cases[] = {{"03/07/2020", 3},
                 {"2020-03-07", 3},
                 {"2020/03/07", 3},
                 {"2020/3/7", 3},
                 {"2020/03/10", 0},
                 {"2020/03/15", 5},
                 {"2019/03/10", 366},
                 {"2020-03-07 10:15", 3},
                 {"3/7/20", Globals::kUnknownDays},
                 {"", Globals::kUnknownDays},
                 {"2020/13/01", Globals::kUnknownDays},
                 {"2020/02/30", Globals::kUnknownDays},
                 {"0000/01/01", Globals::kUnknownDays},
                 {"2020/99999999999/1", Globals::kUnknownDays}};
    for (const auto& c : cases)
        EXPECT_EQ(Globals::DaysApart(c.date, noon), c.days) << c.date.toStdString();
    EXPECT_EQ(Globals::DaysApart("2020/03/07", QDateTime()), Globals::kUnknownDays);
}

TEST(Dates, DaysApartDoesNotChangeWithTheTimeOfDay) {
    for (const QTime time : {QTime(0, 0), QTime(0, 30), QTime(12, 0), QTime(23, 59, 59)}) {
        // If the local zone is UTC, 23:59:59 on March 10 is already 08:59:59 on March 11 in Tokyo;
        // counting from that date would give 2.
        const QDateTime moment(QDate(2020, 3, 10), time);
        EXPECT_EQ(Globals::DaysApart("2020/03/09", moment), 1) << time.toString().toStdString();
        // The same moment given in another zone still counts from the local date.
        EXPECT_EQ(Globals::DaysApart("2020/03/09", moment.toTimeZone(QTimeZone("Asia/Tokyo"))), 1);
    }
    EXPECT_EQ(Globals::DaysApart(Globals::toMMDDYYYY(), QDateTime::currentDateTime()), 0);
}

}  // namespace

TEST(Dates, ToMediumDateTimeUsesTheDefaultLocalesShortMonthNamesWithoutWeekdayOrZone) {
    const QDateTime moment(QDate(2026, 12, 7), QTime(19, 5, 9));
    struct Case {
        QLocale locale;
        QString expected;
    };
    const Case cases[] = {{QLocale(QLocale::German, QLocale::Germany), "7. Dez. 2026 19:05:09"},
                          {QLocale(QLocale::French, QLocale::France), "7 déc. 2026 19:05:09"}};
    for (const Case& c : cases) {
        QLocale::setDefault(c.locale);
        EXPECT_EQ(Globals::ToMediumDateTime(moment), c.expected) << c.locale.name().toStdString();
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString english = Globals::ToMediumDateTime(moment);
    // Only the start is compared, since the day-period marker and the blank before it depend on
    // the locale data. December 7, 2026 is a Monday, which gives the next check its meaning.
    EXPECT_TRUE(english.startsWith("Dec 7, 2026 7:05:09")) << english.toStdString();
    EXPECT_FALSE(english.contains("Monday") || english.contains("Mon")) << english.toStdString();
    QLocale::setDefault(QLocale::system());
}
