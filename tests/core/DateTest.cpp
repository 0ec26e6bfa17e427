/*
 * Table-driven tests pin down a packed calendar date limited to 2000 through 2100, a time of day,
 * and the pair of both. Most tests start from a known non-null value, apply one operation and
 * compare the result as text, so a rejected operation shows up as the starting value left in
 * place. The small builders and text helpers at the top feed nearly every table, which means a
 * fault in set or format can surface in tests of other operations. One test walks the whole
 * supported range beside the standard library's calendar, giving a check that doesn't rest on
 * hand-written expectations.
 */
#include "core/Date.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <ctime>
#include <string>

using namespace trawlex;

namespace {

// Takes the year first, while Date::set takes the day first, so the arguments are reordered here.
// A rejected date is reported but doesn't stop the test; the caller then gets the untouched
// default Date.
Date ymd(int year, int month, int day) {
    Date d;
    EXPECT_TRUE(d.set(day, month, year)) << year << "-" << month << "-" << day;
    return d;
}

// There is no success check because Time::set replaces a bad component by zero instead of refusing
// it.
Time hms(int hours, int minutes, int seconds) {
    Time t;
    t.set(hours, minutes, seconds);
    return t;
}

// The null date needs its own word: format would print it as zeros with the year 2000, which could
// pass for a real result in a table.
std::string show(Date d) { return d.isNull() ? "null" : d.format(DateAll, YearMonthDay, true); }
std::string show(Time t) { return t.format(TimeAll); }

}  // namespace

// ---- set and validity ----

struct SetCase {
    int day, month, year;
    bool ok;
    // "unchanged" means that set must return false and leave the earlier date in place.
    const char* expected;  // yyyy-mm-dd, "null", or "unchanged"
};

TEST(DateSet, AcceptsValidDatesAndReadsTwoDigitYears) {
    // A year below 100 is read as two digits before the range check: 49 becomes 2049 and is
    // accepted, while 50 becomes 1950 and 99 becomes 1999, both before the first supported year.
    // The three-zero row is the exception, taken as the null date and not as a day in 2000.
    const SetCase cases[] = {
        {0, 0, 0, true, "null"},
        {1, 1, 99, false, "unchanged"},  // 1999
        {1, 1, 50, false, "unchanged"},  // 1950
        {1, 1, 49, true, "2049-01-01"},
        {29, 2, 4, true, "2004-02-29"},
        {29, 2, 2000, true, "2000-02-29"},  // divisible by 400
        {29, 2, 2003, false, "unchanged"},
        {29, 2, 2100, false, "unchanged"},  // divisible by 100 only
        {31, 12, 2100, true, "2100-12-31"},
        {1, 1, 2101, false, "unchanged"},
        {1, 1, 1999, false, "unchanged"},
        {31, 4, 2004, false, "unchanged"},
        {0, 1, 2004, false, "unchanged"},
        {1, 0, 2004, false, "unchanged"},
        {1, 13, 2004, false, "unchanged"},
        {0, 0, 2004, false, "unchanged"},
        {0, 0, 2000, false, "unchanged"},  // only three zeros as given are the null date
        {-1, 1, 2004, false, "unchanged"},
        {1, 1, -5, false, "unchanged"},
        {INT_MAX, INT_MAX, INT_MAX, false, "unchanged"},
    };
    for (const auto& c : cases) {
        // The start date is neither null nor used in the table, so a failed set that cleared or
        // partly wrote the date would be noticed.
        Date d = ymd(2010, 6, 15);
        EXPECT_EQ(d.set(c.day, c.month, c.year), c.ok) << c.day << "/" << c.month << "/" << c.year;
        const std::string expected = std::string(c.expected) == "unchanged" ? "2010-06-15" : c.expected;
        EXPECT_EQ(show(d), expected) << c.day << "/" << c.month << "/" << c.year;
    }
}

// The day takes the low 5 bits, the month the next 4, and the years since 2000 the upper 7. For
// 2004-01-05 that is 5 + 32 + 2048 = 2085.
TEST(DateSet, PacksDayMonthAndYearOffsetIntoSixteenBits) {
    // This layout is what the database file holds, so it must not drift.
    EXPECT_EQ(ymd(2004, 1, 5).value, 5 | 1 << 5 | 4 << 9);
    // The largest date packs to 31 + 384 + 51200 = 51615, above the signed 16-bit maximum of
    // 32767, so the stored value has to be unsigned.
    EXPECT_EQ(ymd(2100, 12, 31).value, 31 | 12 << 5 | 100 << 9);
    const Date d(static_cast<uint16_t>(17 | 8 << 5 | 23 << 9));
    EXPECT_EQ(d.day(), 17);
    EXPECT_EQ(d.month(), 8);
    EXPECT_EQ(d.year(), 2023);
}

// The third argument counts years from 2000, with no two-digit reading: 4 means 2004 and 100 means
// 2100, which is why 29 February passes for the first and fails for the second. Three zeros are
// valid because they stand for the null date.
TEST(DateSet, IsValidTakesAYearOffset) {
    struct Case {
        int day, month, offset;
        bool valid;
    };
    const Case cases[] = {
        {0, 0, 0, true},    {1, 1, 0, true},     {31, 12, 100, true}, {1, 1, 101, false}, {1, 1, -1, false},
        {29, 2, 4, true},   {29, 2, 100, false}, {30, 2, 4, false},   {31, 6, 10, false}, {0, 5, 10, false},
        {1, 0, 10, false},  {1, 13, 10, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Date::isValid(c.day, c.month, c.offset), c.valid) << c.day << "/" << c.month << "/" << c.offset;
    }
}

TEST(DateCalendar, MonthLengthsFollowTheGregorianLeapRule) {
    const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(Date::daysInMonth(m, 2003), lengths[m - 1]) << m;
    EXPECT_EQ(Date::daysInMonth(2, 2004), 29);
    EXPECT_EQ(Date::daysInMonth(2, 2000), 29);
    EXPECT_EQ(Date::daysInMonth(2, 2100), 28);
    // Both years lie outside what a Date can hold; the leap rule itself takes a full year and
    // isn't bound to the supported range.
    EXPECT_FALSE(Date::isLeapYear(1900));
    EXPECT_TRUE(Date::isLeapYear(2400));
}

// ---- parsing ----

TEST(DateParse, ReadsThreeNumbersInTheUsersOrder) {
    struct Case {
        const char* text;
        int order;
        bool ok;
        const char* expected;  // yyyy-mm-dd, "null" or "unchanged"
    };
    // Missing or unreadable numbers count as 0, and the result then goes by the same rules as set.
    // So "abc" gives three zeros and the null date, "12/05" gives year 0 and thus 2000, but
    // "25//12" gives month 0 and is refused. Numbers too long for an int must be refused in each
    // position, not wrapped into something that looks valid.
    const Case cases[] = {
        {"", DayMonthYear, true, "null"},
        {"abc", DayMonthYear, true, "null"},
        {"12/05", DayMonthYear, true, "2000-05-12"},
        {"2004/01/05", YearMonthDay, true, "2004-01-05"},
        {"01/05/04", MonthDayYear, true, "2004-01-05"},
        {"25/12/2003", DayMonthYear, true, "2003-12-25"},
        {"25-12-03", DayMonthYear, true, "2003-12-25"},
        {"25.12.03", DayMonthYear, true, "2003-12-25"},
        {" \t 25/12/03", DayMonthYear, true, "2003-12-25"},
        {"05/01/04", YearMonthDay, true, "2005-01-04"},
        {"31/02/04", DayMonthYear, false, "unchanged"},
        {"1/1/99", DayMonthYear, false, "unchanged"},
        {"25//12", DayMonthYear, false, "unchanged"},  // the empty middle number is 0
        {"0/0/2000", DayMonthYear, false, "unchanged"},
        {"00/00/00", DayMonthYear, true, "null"},
        {"99999999999999999999999/1/1", DayMonthYear, false, "unchanged"},
        {"1/99999999999999999999999/1", DayMonthYear, false, "unchanged"},
        {"1/1/99999999999999999999999", DayMonthYear, false, "unchanged"},
    };
    for (const auto& c : cases) {
        Date d = ymd(2010, 6, 15);
        EXPECT_EQ(d.parse(c.text, c.order), c.ok) << "'" << c.text << "' order " << c.order;
        const std::string expected = std::string(c.expected) == "unchanged" ? "2010-06-15" : c.expected;
        EXPECT_EQ(show(d), expected) << "'" << c.text << "' order " << c.order;
    }
}

// The 37-day step varies the day and month while keeping the run short. The range spans 36889
// days, exactly 997 steps, so the last date checked in each order is 2100-12-31 itself.
TEST(DateParse, ReadsBackEveryFormattedDateInEachOrder) {
    for (int order : {DayMonthYear, YearMonthDay, MonthDayYear}) {
        Date d = ymd(2000, 1, 1);
        for (;;) {
            Date back;
            // The long year is needed for the round trip: 2050 written as "50" would be read back
            // as 1950 and refused. The assertion is fatal, so one bad date ends the test instead
            // of repeating the failure for each later one.
            ASSERT_TRUE(back.parse(d.format(DayNumber | MonthNumber | YearLong, order), order)) << show(d);
            EXPECT_EQ(back, d) << order;
            const Date next = d.plusDays(37);
            if (next == d) break;  // the next step would leave 2100
            d = next;
        }
    }
}

// ---- formatting ----

TEST(DateFormat, BuildsThePartsTheFlagsAskFor) {
    struct Case {
        unsigned flags;
        int order;
        bool dash;
        const char* expected;
    };
    // Rows with plain numbers also fix the numeric values of the flags, so renumbering them fails
    // here even if the named rows still pass. Where flags compete, the long year beats the short
    // one and the month number beats the month name. Asking for a month name still switches the
    // separator to spaces and the order to day-month-year, as "05 01" shows despite the dash and
    // the number.
    const Case cases[] = {
        {13, DayMonthYear, false, "05/01/04"},
        {13, YearMonthDay, false, "04/01/05"},
        {13, MonthDayYear, false, "01/05/04"},
        {13, DayMonthYear, true, "05-01-04"},
        {266, DayMonthYear, false, "05 Jan 2004"},
        {266, YearMonthDay, false, "05 Jan 2004"},  // month names keep day-month-year
        {522, MonthDayYear, false, "05 January 2004"},
        {1, DayMonthYear, false, "04"},
        {2570, DayMonthYear, false, "Monday 05 January 2004"},
        {DayNumber | WeekdayShortName | WeekdayLongName, DayMonthYear, false, "Mon Monday 05"},
        {MonthNumber | WeekdayLongName, DayMonthYear, false, "01"},  // no weekday without the day
        {YearShort | YearLong, DayMonthYear, false, "2004"},
        {DayNumber | MonthNumber | MonthShortName, DayMonthYear, true, "05 01"},
        {DayNumber | YearShort, MonthDayYear, false, "05/04"},
        {0, DayMonthYear, false, ""},
        {TimeAll, DayMonthYear, false, ""},
    };
    const Date d = ymd(2004, 1, 5);
    for (const auto& c : cases) {
        EXPECT_EQ(d.format(c.flags, c.order, c.dash), c.expected) << "flags " << c.flags << " order " << c.order;
    }
}

// Formatting a null date isn't an error: it prints day and month 0 with year 2000, and month 0 has
// the name "Bad". Callers that want a blank must test isNull first.
TEST(DateFormat, NullDateAndTheLastYear) {
    EXPECT_EQ(Date().format(13, DayMonthYear), "00/00/00");
    EXPECT_EQ(Date().format(266, DayMonthYear), "00 Bad 2000");
    // The short year is the count from 2000 padded to at least two digits, not the last two
    // digits, so 2100 gives "100" and not "00".
    EXPECT_EQ(ymd(2100, 3, 9).format(YearShort, DayMonthYear), "100");
    EXPECT_EQ(ymd(2009, 3, 9).format(YearShort | MonthLongName, DayMonthYear), "March 09");
}

// ---- arithmetic over the whole calendar, against the standard library's ----

TEST(DateCalendar, WeekdayStepsAndDifferencesAgreeWithTheCivilCalendar) {
    using namespace std::chrono;
    const sys_days first = sys_days(year{2000} / January / 1);
    Date d = ymd(2000, 1, 1);
    // Stays null during the first pass, which skips the backward check: 2000-01-01 has no earlier
    // date to step back to.
    Date previous;
    // Both calendars advance by one day per pass, so an error in nextDay shows at the first date
    // where they part. The assertions are fatal because every later day would then fail too.
    for (sys_days day = first; day <= sys_days(year{2100} / December / 31); day += days{1}) {
        const year_month_day civil(day);
        ASSERT_EQ(d.year(), int(civil.year()));
        ASSERT_EQ(d.month(), int(unsigned(civil.month())));
        ASSERT_EQ(d.day(), int(unsigned(civil.day())));
        ASSERT_EQ(d.weekday(), int(weekday(day).c_encoding())) << show(d);
        ASSERT_EQ(d.daysSince(ymd(2000, 1, 1)), (day - first).count());
        // Swapping the two dates must only flip the sign of the difference.
        ASSERT_EQ(ymd(2000, 1, 1).daysSince(d), -(day - first).count());
        if (!previous.isNull()) {
            Date back = d;
            ASSERT_TRUE(back.previousDay());
            ASSERT_EQ(back, previous);
            ASSERT_LT(previous, d);
        }
        previous = d;
        // On the last pass this tries to leave 2100-12-31, and the check after the loop relies on
        // it having no effect.
        d.nextDay();
    }
    EXPECT_EQ(d, ymd(2100, 12, 31)) << "stepping past 2100 must leave the date unchanged";
}

TEST(DateArithmetic, DaySteps) {
    struct Case {
        Date start;
        int n;
        const char* afterAdd;
    };
    // A step that would leave the range is dropped whole, not cut short at the limit: 2050-06-01
    // plus INT_MAX days stays 2050-06-01. The INT_MAX and INT_MIN rows also catch overflow in the
    // sum. A null date stays null whichever way it is moved.
    const Case cases[] = {
        {ymd(2004, 2, 28), 1, "2004-02-29"},
        {ymd(2003, 2, 28), 1, "2003-03-01"},
        {ymd(2004, 12, 31), 1, "2005-01-01"},
        {ymd(2004, 1, 1), 366, "2005-01-01"},
        {ymd(2004, 3, 1), -1, "2004-02-29"},
        {ymd(2005, 1, 1), -366, "2004-01-01"},
        {ymd(2100, 12, 31), 1, "2100-12-31"},
        {ymd(2000, 1, 1), -1, "2000-01-01"},
        {ymd(2050, 6, 1), INT_MAX, "2050-06-01"},
        {ymd(2050, 6, 1), INT_MIN, "2050-06-01"},
        {ymd(2050, 6, 1), 0, "2050-06-01"},
        {Date(), 5, "null"},
        {Date(), -5, "null"},
    };
    for (const auto& c : cases) {
        Date added = c.start;
        added.addDays(c.n);
        EXPECT_EQ(show(added), c.afterAdd) << show(c.start) << " + " << c.n;
        EXPECT_EQ(show(c.start.plusDays(c.n)), c.afterAdd) << show(c.start) << " plus " << c.n;
        // Negating INT_MIN overflows an int, so this row can't be mirrored as a subtraction.
        if (c.n != INT_MIN) {
            Date subtracted = c.start;
            subtracted.subtractDays(-c.n);
            EXPECT_EQ(show(subtracted), c.afterAdd) << show(c.start) << " - " << -c.n;
            EXPECT_EQ(show(c.start.minusDays(-c.n)), c.afterAdd) << show(c.start) << " minus " << -c.n;
        }
    }
}

TEST(DateArithmetic, PreviousDayReportsWhetherItMoved) {
    Date first = ymd(2000, 1, 1);
    EXPECT_FALSE(first.previousDay());
    EXPECT_EQ(first, ymd(2000, 1, 1));
    Date null;
    EXPECT_FALSE(null.previousDay());
    EXPECT_TRUE(null.isNull());
}

TEST(DateArithmetic, MonthStepsClampTheDay) {
    struct Case {
        Date start;
        int n;  // added with addMonths; subtractMonths(-n) must agree
        const char* expected;
    };
    // The month is moved first and the day then cut to that month's length: 2004-05-31 minus 13
    // months lands in April 2003 and becomes the 30th. Moves out of range leave the date alone.
    // The lowest count is -INT_MAX, not INT_MIN, because each row is also run with its sign
    // flipped.
    const Case cases[] = {
        {ymd(2004, 1, 31), 1, "2004-02-29"},
        {ymd(2003, 1, 31), 1, "2003-02-28"},
        {ymd(2004, 12, 15), 1, "2005-01-15"},
        {ymd(2004, 1, 15), 12, "2005-01-15"},
        {ymd(2004, 1, 15), 24, "2006-01-15"},
        {ymd(2004, 11, 30), 3, "2005-02-28"},
        {ymd(2004, 3, 31), -1, "2004-02-29"},
        {ymd(2004, 1, 15), -1, "2003-12-15"},
        {ymd(2004, 3, 15), -3, "2003-12-15"},
        {ymd(2004, 3, 15), -15, "2002-12-15"},
        {ymd(2004, 5, 31), -13, "2003-04-30"},
        {ymd(2000, 1, 15), -1, "2000-01-15"},
        {ymd(2100, 12, 15), 1, "2100-12-15"},
        {ymd(2050, 6, 15), INT_MAX, "2050-06-15"},
        {ymd(2050, 6, 15), -INT_MAX, "2050-06-15"},
        {ymd(2060, 6, 15), -(50 * 12 + 5), "2010-01-15"},
        {Date(), 1, "null"},
    };
    for (const auto& c : cases) {
        Date added = c.start;
        added.addMonths(c.n);
        EXPECT_EQ(show(added), c.expected) << show(c.start) << " + " << c.n << " months";
        Date subtracted = c.start;
        subtracted.subtractMonths(-c.n);
        EXPECT_EQ(show(subtracted), c.expected) << show(c.start) << " - " << -c.n << " months";
    }
}

TEST(DateArithmetic, MonthStepsNeverWrapIntoATwoDigitYear) {
    // 2030 minus 1990 years is year 40, which a two-digit reading would take as 2040.
    Date d = ymd(2030, 6, 15);
    d.subtractMonths(1990 * 12);
    EXPECT_EQ(d, ymd(2030, 6, 15));
}

TEST(DateArithmetic, DaysSinceIsZeroWithANullDate) {
    // A 0 can thus mean equal dates or a null on either side; a caller that must tell them apart
    // has to check isNull.
    EXPECT_EQ(Date().daysSince(ymd(2004, 1, 5)), 0);
    EXPECT_EQ(ymd(2004, 1, 5).daysSince(Date()), 0);
    EXPECT_EQ(ymd(2004, 3, 1).daysSince(ymd(2004, 2, 1)), 29);
}

TEST(DateToday, IsTheLocalCalendarDate) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const Date today = Date::today();
    // The clock is read twice, here and inside today(), and midnight could fall between the
    // readings. Skipping the last minute of the day keeps that from failing the test.
    if (local.tm_hour == 23 && local.tm_min == 59) GTEST_SKIP() << "too close to midnight to compare";
    EXPECT_EQ(today.day(), local.tm_mday);
    // The C library counts months from 0 and years from 1900, hence the two corrections.
    EXPECT_EQ(today.month(), local.tm_mon + 1);
    EXPECT_EQ(today.year(), local.tm_year + 1900);
}

// ---- names ----

TEST(DateNames, MonthNamesAndTheirLookup) {
    struct Case {
        int month;
        bool abbreviated;
        const char* name;
    };
    // Months 13 and 14 have answers of their own, "Null" and "January", while 0 and negative
    // numbers give "Bad".
    const Case cases[] = {
        {1, true, "Jan"}, {1, false, "January"}, {12, true, "Dec"},  {9, false, "September"},
        {13, true, "Null"}, {14, false, "January"}, {0, false, "Bad"}, {-3, true, "Bad"},
    };
    for (const auto& c : cases) EXPECT_EQ(monthName(c.month, c.abbreviated), c.name) << c.month;

    // The lookup is case-sensitive and wants a whole short or long name, so "jan" and "Janu" both
    // give 0, the answer for not found. "Null" gives 0 as well, although monthName can return it.
    EXPECT_EQ(monthFromName("jan"), 0);
    EXPECT_EQ(monthFromName("January"), 1);
    EXPECT_EQ(monthFromName("Jan"), 1);
    EXPECT_EQ(monthFromName("May"), 5);
    EXPECT_EQ(monthFromName("Dec"), 12);
    EXPECT_EQ(monthFromName("Null"), 0);
    EXPECT_EQ(monthFromName(""), 0);
    EXPECT_EQ(monthFromName("Janu"), 0);
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(monthFromName(monthName(m, true)), m);
        EXPECT_EQ(monthFromName(monthName(m, false)), m);
    }
}

TEST(DateNames, WeekdayNamesStartOnSunday) {
    EXPECT_EQ(weekdayName(0, false), "Sunday");
    EXPECT_EQ(weekdayName(0, true), "Sun");
    EXPECT_EQ(weekdayName(6, false), "Saturday");
    EXPECT_EQ(weekdayName(3, true), "Wed");
    // Ties the name index to weekday(): both count from Sunday as 0, so this Monday is 1.
    EXPECT_EQ(weekdayName(ymd(2004, 1, 5).weekday(), false), "Monday");
}

// ---- Time ----

TEST(TimeSet, ReplacesEachOutOfRangeComponentByZero) {
    struct Case {
        int h, m, s;
        const char* expected;
    };
    // Each component is judged alone and nothing carries over: 24:30:61 keeps its 30 minutes and
    // loses the rest, giving 00:30:00.
    const Case cases[] = {
        {24, 30, 61, "00:30:00"}, {23, 59, 59, "23:59:59"}, {-1, 5, 5, "00:05:05"},
        {5, 60, 5, "05:00:05"},   {5, 5, -1, "05:05:00"},   {0, 0, 0, "00:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(show(hms(c.h, c.m, c.s)), c.expected) << c.h << ":" << c.m << ":" << c.s;
    // Seconds take the low 6 bits, minutes the next 6, and hours start at bit 12: 36 + 3520 +
    // 53248 = 56804. Hour 23 alone shifts to 94208, so the value needs more than 16 bits.
    EXPECT_EQ(hms(13, 55, 36).value, 36u | 55u << 6 | 13u << 12);
}

TEST(TimeParse, StopsAtASeparatorOtherThanColon) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Reading ends at the first separator that isn't a colon, and what wasn't read becomes 0, so
    // "13.55.36" keeps only the hour. An empty, out-of-range or overlong number becomes 0 without
    // ending the parse: "25:61:30" still yields its 30 seconds.
    const Case cases[] = {
        {"13:55:36", "13:55:36"},
        {"13.55.36", "13:00:00"},
        {"  7:5", "07:05:00"},
        {"7::9", "07:00:09"},
        {"", "00:00:00"},
        {"x12:00:00", "00:00:00"},
        {"25:61:30", "00:00:30"},
        {"13:55:36 +0100", "13:55:36"},
        {"99999999999999999999:1:1", "00:01:01"},
        {"1:99999999999999999999:1", "01:00:01"},
    };
    for (const auto& c : cases) {
        // Starting from 09:09:09 shows that parse overwrites all three components; one left alone
        // would appear as 09.
        Time t = hms(9, 9, 9);
        t.parse(c.text);
        EXPECT_EQ(show(t), c.expected) << "'" << c.text << "'";
    }
}

TEST(TimeFormat, JoinsTheChosenComponentsWithColons) {
    const Time t = hms(13, 5, 6);
    EXPECT_EQ(t.format(TimeAll), "13:05:06");
    // Colons go only between the chosen components, so leaving out the minutes doesn't leave a
    // gap.
    EXPECT_EQ(t.format(Hours | Seconds), "13:06");
    EXPECT_EQ(t.format(Minutes), "05");
    EXPECT_EQ(t.format(DateAll), "");
}

TEST(TimeArithmetic, CarriesAndWrapsAtMidnight) {
    struct Case {
        Time start;
        int n;
        const char* afterAdd;
        // Counts midnights passed going forward only; a negative n gives 0 even when the time
        // wraps back into the day before.
        int daysCarried;
    };
    // INT_MAX seconds is 24855 days and 11647 seconds, and the remainder is 03:14:07. INT_MIN
    // leaves 11648 seconds to go back from midnight, which is 20:45:52.
    const Case cases[] = {
        {hms(23, 59, 30), 45, "00:00:15", 1},
        {hms(10, 0, 0), 2 * 86400 + 61, "10:01:01", 2},
        {hms(10, 0, 0), 0, "10:00:00", 0},
        {hms(0, 0, 10), -20, "23:59:50", 0},
        {hms(10, 1, 30), -31, "10:00:59", 0},
        {hms(10, 0, 0), -3 * 86400 - 1, "09:59:59", 0},
        {hms(0, 0, 0), INT_MAX, "03:14:07", INT_MAX / 86400},
        {hms(0, 0, 0), INT_MIN, "20:45:52", 0},
    };
    for (const auto& c : cases) {
        Time added = c.start;
        EXPECT_EQ(added.addSeconds(c.n), c.daysCarried) << show(c.start) << " + " << c.n;
        EXPECT_EQ(show(added), c.afterAdd) << show(c.start) << " + " << c.n;
        if (c.n != INT_MIN) {
            Time subtracted = c.start;
            // The result is 0 for every row, even where subtracting a negative count moves forward
            // past midnight: 23:59:30 minus -45 becomes 00:00:15 and reports no day.
            EXPECT_EQ(subtracted.subtractSeconds(-c.n), 0);
            EXPECT_EQ(show(subtracted), c.afterAdd) << show(c.start) << " - " << -c.n;
        }
    }
}

TEST(TimeArithmetic, SecondsSinceCountsFromMidnight) {
    EXPECT_EQ(hms(13, 0, 1).secondsSince(hms(12, 59, 59)), 2);
    // The difference is signed and doesn't wrap at midnight, so it ranges from -86399 to 86399.
    EXPECT_EQ(hms(0, 0, 0).secondsSince(hms(23, 59, 59)), -86399);
    EXPECT_LT(hms(9, 59, 59), hms(10, 0, 0));
}

// ---- DateTime ----

TEST(DateTimeFormat, DatePartThenTimePartAfterADash) {
    const DateTime dt{ymd(2004, 1, 5), hms(13, 55, 36)};
    // The dash joins the two parts only when both are present; with one part alone there is no
    // stray dash.
    EXPECT_EQ(dt.format(125, DayMonthYear), "05/01/04-13:55:36");
    EXPECT_EQ(dt.format(125, YearMonthDay), "04/01/05-13:55:36");
    EXPECT_EQ(dt.format(13, DayMonthYear), "05/01/04");
    EXPECT_EQ(dt.format(TimeAll, DayMonthYear), "13:55:36");
    EXPECT_EQ(dt.format(MonthShortName | Hours, DayMonthYear), "13");  // a month name alone is no date part
    EXPECT_EQ(dt.format(0, DayMonthYear), "");
}

TEST(DateTimeArithmetic, SecondsSinceAcrossMidnightAndOrdering) {
    // The names refer to the hour of the day, not the order: "late" is the earlier moment, ten
    // seconds before "early".
    const DateTime late{ymd(2004, 1, 1), hms(23, 59, 55)};
    const DateTime early{ymd(2004, 1, 2), hms(0, 0, 5)};
    EXPECT_EQ(early.secondsSince(late), 10);
    EXPECT_EQ(late.secondsSince(early), -10);
    const DateTime farApart{ymd(2100, 12, 31), hms(0, 0, 0)};
    // The span is 3187209600 seconds, more than a 32-bit int holds, so the product is computed as
    // long long and secondsSince must return a wider type as well.
    EXPECT_EQ(farApart.secondsSince(DateTime{ymd(2000, 1, 1), hms(0, 0, 0)}), 36889LL * 86400);
    EXPECT_LT(late, early);  // the date decides before the time
    // On equal dates the time decides. The extra parentheses keep the macro from splitting its
    // arguments at the commas inside the braces.
    EXPECT_LT((DateTime{ymd(2004, 1, 1), hms(1, 0, 0)}), late);
}
