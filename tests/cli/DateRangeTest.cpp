// Typed dates and the bounds of a read: the rules of the date-range dialog.
#include <gtest/gtest.h>

#include "cli/CliError.h"
#include "cli/DateRange.h"

namespace trawlex::cli {
namespace {

// Follows a read's bounds from typed text to exact seconds. parseTypedDate turns one text into a
// day or nothing, parseTypedRange pairs two of them and throws a CliError on a bad one, and
// readRange widens the days to instants, taking the last record of the database into account.
// parseInstantRange goes from text to instants in one step, since its texts may carry a time. The
// helpers here take day, month, year whatever order a case types, so expected values read alike
// throughout.
Date date(int day, int month, int year) {
    Date d;
    d.set(day, month, year);
    return d;
}

DateTime instant(int day, int month, int year, int h, int m, int s) {
    DateTime dt;
    dt.date = date(day, month, year);
    dt.time.set(h, m, s);
    return dt;
}

TEST(TypedDate, ReadsTheUsersDateOrder) {
    // The first three rows write the same day, 5 January 2004, in the three orders. 29/02/04 is
    // accepted because 2004 is a leap year, while 31/02/04 is refused rather than carried into
    // March. A four-digit year in front makes the order argument irrelevant, and spaces around the
    // text are ignored.
    const struct {
        const char* text;
        int order;
        std::optional<Date> expected;
    } cases[] = {
        {"05/01/04", DayMonthYear, date(5, 1, 2004)},
        {"04/01/05", YearMonthDay, date(5, 1, 2004)},
        {"01/05/04", MonthDayYear, date(5, 1, 2004)},
        {"5-1-2004", DayMonthYear, date(5, 1, 2004)},
        {"29/02/04", DayMonthYear, date(29, 2, 2004)},
        {"31/02/04", DayMonthYear, std::nullopt},
        {"abc", DayMonthYear, std::nullopt},  // reads as the null date
        {"", DayMonthYear, std::nullopt},
        {"01/01/99", DayMonthYear, std::nullopt},  // 1999 cannot be held
        // ISO dates, whatever the order.
        {"2026-12-30", DayMonthYear, date(30, 12, 2026)},
        {"2026-12-30", MonthDayYear, date(30, 12, 2026)},
        {" 2004-1-5 ", YearMonthDay, date(5, 1, 2004)},
        {"2026-02-30", DayMonthYear, std::nullopt},
        {"2026-12", DayMonthYear, std::nullopt},
        {"2026-12-30x", DayMonthYear, std::nullopt},
        {"0000-00-00", DayMonthYear, std::nullopt},
        {"1999-12-31", DayMonthYear, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseTypedDate(c.text, c.order), c.expected) << c.text << " in order " << c.order;
    }
}

// Returns the error so that a table can compare its status and its text. A null pointer stands for
// an option that was not given, which is different from an empty text.
CliError rangeError(const char* from, const char* to, int order) {
    try {
        parseTypedRange(from ? std::optional<std::string>(from) : std::nullopt,
                        to ? std::optional<std::string>(to) : std::nullopt, order);
    } catch (const CliError& error) {
        return error;
    }
    // Reached only if nothing was thrown; the success status then fails the caller's check for
    // ExitUsage.
    return CliError(ExitSuccess, "");
}

TEST(TypedRange, RefusesBadDatesAsUsageErrors) {
    // The message spells out the date order in force, dd/mm/yy or mm/dd/yy. In the last row the
    // year comes first, so the days compared are 6 and 5 January 2004.
    const struct {
        const char* from;
        const char* to;
        int order;
        const char* message;
    } cases[] = {
        {"31/02/04", nullptr, DayMonthYear, "invalid --from date '31/02/04' (expected dd/mm/yy or yyyy-mm-dd)"},
        {nullptr, "abc", MonthDayYear, "invalid --to date 'abc' (expected mm/dd/yy or yyyy-mm-dd)"},
        {"06/01/04", "05/01/04", DayMonthYear, "start date is later than end date"},
        {"04/01/06", "04/01/05", YearMonthDay, "start date is later than end date"},
    };
    for (const auto& c : cases) {
        const CliError error = rangeError(c.from, c.to, c.order);
        EXPECT_EQ(error.status, ExitUsage) << c.message;
        EXPECT_STREQ(error.what(), c.message);
    }
}

// Equal ends are a range of one day; only a start later than the end is refused. An option left
// out gives an empty bound, not an error.
TEST(TypedRange, AcceptsOneDayAndOpenEnds) {
    const TypedRange day = parseTypedRange("05/01/04", "05/01/04", DayMonthYear);
    EXPECT_EQ(day.from, date(5, 1, 2004));
    EXPECT_EQ(day.to, date(5, 1, 2004));
    const TypedRange open = parseTypedRange(std::nullopt, std::nullopt, DayMonthYear);
    EXPECT_FALSE(open.from);
    EXPECT_FALSE(open.to);
}

TEST(InstantRange, TakesIsoDatesWithOrWithoutATime) {
    // A date alone means the whole day: as a start it is 00:00:00, as an end 23:59:59. A time
    // without seconds means second 0 at either end, so "31/12/26 17:00" ends at 17:00:00. A space,
    // a "T" or a hyphen may separate date and time.
    const struct {
        const char* from;
        const char* to;
        DateTime start;
        DateTime end;
    } cases[] = {
        {"2026-12-30", "2026-12-30", instant(30, 12, 2026, 0, 0, 0), instant(30, 12, 2026, 23, 59, 59)},
        {"2026-12-30 08:15", "2026-12-31T17:00:30", instant(30, 12, 2026, 8, 15, 0), instant(31, 12, 2026, 17, 0, 30)},
        {"2026-12-30-08:15", "31/12/26 17:00", instant(30, 12, 2026, 8, 15, 0), instant(31, 12, 2026, 17, 0, 0)},
    };
    for (const auto& c : cases) {
        const InstantRange range = parseInstantRange(std::string(c.from), std::string(c.to), DayMonthYear);
        EXPECT_EQ(range.start, c.start) << c.from;
        EXPECT_EQ(range.end, c.end) << c.to;
    }
    try {
        parseInstantRange(std::string("2026-12-30T25:00"), std::nullopt, DayMonthYear);
        // FAIL() returns from the test instead of throwing a CliError, so the handler below can't
        // hide a missing exception.
        FAIL() << "an hour 25 taken";
    } catch (const CliError& error) {
        EXPECT_STREQ(error.what(),
                     "invalid --from time in '2026-12-30T25:00' (expected dd/mm/yy or yyyy-mm-dd, then hh:mm or hh:mm:ss)");
    }
}

TEST(ReadRange, CoversWholeDays) {
    // The end is the last second of 6 January, not its midnight; otherwise the hits of the final
    // day would be lost.
    const TypedRange typed{date(5, 1, 2004), date(6, 1, 2004)};
    const ReadRange range = readRange(typed, std::nullopt);
    EXPECT_EQ(range.start, instant(5, 1, 2004, 0, 0, 0));
    EXPECT_EQ(range.end, instant(6, 1, 2004, 23, 59, 59));
}

// The added second has to carry: 23:59:59 on 31 December 2004 becomes 00:00:00 on 1 January 2005.
// Starting at the last record's own second would let that record be read twice.
TEST(ReadRange, AppendingStartsOneSecondAfterTheLastRecord) {
    const struct {
        DateTime last;
        DateTime start;
    } cases[] = {
        {instant(5, 1, 2004, 23, 59, 59), instant(6, 1, 2004, 0, 0, 0)},
        {instant(31, 12, 2004, 23, 59, 59), instant(1, 1, 2005, 0, 0, 0)},
        {instant(5, 1, 2004, 10, 0, 0), instant(5, 1, 2004, 10, 0, 1)},
    };
    for (const auto& c : cases) {
        const ReadRange range = readRange(TypedRange{}, c.last);
        EXPECT_EQ(range.start, c.start);
        // A null date marks an open end, so an append without a typed end has no upper limit.
        EXPECT_TRUE(range.end.date.isNull());
    }
}

TEST(ReadRange, ATypedStartWinsOverTheLastRecord) {
    // The typed day lies four days before the last record, so an explicit start may go back over
    // time the database already covers.
    const ReadRange range = readRange(TypedRange{date(1, 1, 2004), std::nullopt}, instant(5, 1, 2004, 12, 0, 0));
    EXPECT_EQ(range.start, instant(1, 1, 2004, 0, 0, 0));
}

TEST(ReadRange, AnAppendThatWouldStartAfterTheEndIsRefused) {
    const TypedRange typed{std::nullopt, date(1, 1, 2004)};
    try {
        // The start would be 7 January 10:00:01, after the typed end of 1 January 23:59:59. The
        // message gives the last record's time, 10:00:00, not the start worked out from it.
        readRange(typed, instant(7, 1, 2004, 10, 0, 0));
        FAIL() << "no error";
    } catch (const CliError& error) {
        EXPECT_EQ(error.status, ExitUsage);
        EXPECT_EQ(std::string(error.what()),
                  "start date is later than end date: the database already holds records up to 07/01/04-10:00:00");
    }
    // With the last record on the end day itself there is still time left, from 10:00:01 to
    // 23:59:59, so this is accepted.
    const ReadRange sameDay = readRange(typed, instant(1, 1, 2004, 10, 0, 0));
    EXPECT_EQ(sameDay.start, instant(1, 1, 2004, 10, 0, 1));
}

TEST(ReadRange, NoBoundsReadsEverything) {
    const ReadRange range = readRange(TypedRange{}, std::nullopt);
    EXPECT_TRUE(range.start.date.isNull());
    EXPECT_TRUE(range.end.date.isNull());
}

}  // namespace
}  // namespace trawlex::cli
