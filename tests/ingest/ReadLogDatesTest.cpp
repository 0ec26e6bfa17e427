/*
 * Checks how a date range for reading a log is offered, typed and accepted. A ReadLogDates is
 * built from the time of the last record and a date order; it supplies the text of the start
 * field, and accept turns the two field texts into start and end. accept returns an empty string
 * when it takes the range and the reason when it refuses, so start and end are compared only after
 * an empty result. A null date means no limit on that side. The last tests cover the explanation
 * lines and the ISO date form they name.
 */
#include "ingest/ReadLogDates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trawlex {
namespace {

// Without a time this gives midnight, the moment at which a typed start date begins.
DateTime at(int day, int month, int year, int hours = 0, int minutes = 0, int seconds = 0) {
    DateTime t;
    // EXPECT and not ASSERT, because a gtest ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(t.date.set(day, month, year));
    t.time.set(hours, minutes, seconds);
    return t;
}

TEST(ReadLogDates, AnAppendStartsOneSecondAfterTheLastRecord) {
    struct Case {
        DateTime last;
        DateTime start;
        std::string shown;
    };
    // The added second carries into the day, month and year: 31 December 2004 at 23:59:59 gives 1
    // January 2005 at midnight.
    const std::vector<Case> cases = {
        {at(5, 1, 2004, 23, 59, 59), at(6, 1, 2004), "06/01/04"},
        {at(5, 1, 2004, 10, 0, 0), at(5, 1, 2004, 10, 0, 1), "05/01/04"},
        {at(31, 12, 2004, 23, 59, 59), at(1, 1, 2005), "01/01/05"},
    };
    for (const Case& c : cases) {
        ReadLogDates dates(c.last, false, DayMonthYear);
        EXPECT_TRUE(dates.boxAvailable());
        EXPECT_TRUE(dates.fromLastRecord());
        EXPECT_FALSE(dates.startEditable());
        EXPECT_EQ(dates.startText(), c.shown);
        // The field shows the date only; the time of the start is kept.
        EXPECT_EQ(dates.accept(dates.startText(), ""), "");
        // In the second row the field shows only 05/01/04. Read back as a plain date it would mean
        // midnight, and the records up to 10:00:00 would be added twice; the start must stay
        // 10:00:01.
        EXPECT_EQ(dates.start(), c.start) << c.shown;
        EXPECT_TRUE(dates.end().date.isNull());
    }
}

TEST(ReadLogDates, TheShownStartFollowsTheDateOrder) {
    // The same day under DayMonthYear would show as 05/01/04.
    ReadLogDates dates(at(5, 1, 2004, 12, 0, 0), false, MonthDayYear);
    EXPECT_EQ(dates.startText(), "01/05/04");
}

TEST(ReadLogDates, WithoutALastRecordTheBoxIsUnavailableAndStaysUnchecked) {
    // A null date stands for having no last record to continue from.
    ReadLogDates dates(DateTime{}, true, DayMonthYear);
    EXPECT_FALSE(dates.boxAvailable());
    EXPECT_FALSE(dates.fromLastRecord());
    EXPECT_TRUE(dates.startEditable());
    EXPECT_EQ(dates.startText(), "");
    // Checking the box is ignored without a last record, since there is no date it could supply.
    dates.setFromLastRecord(true);
    EXPECT_FALSE(dates.fromLastRecord());
    EXPECT_EQ(dates.accept("", ""), "");
    EXPECT_TRUE(dates.start().date.isNull()) << "no limit: from the beginning of the file";
}

TEST(ReadLogDates, UncheckingTheBoxEmptiesTheStartAndCheckingItRestoresIt) {
    ReadLogDates dates(at(5, 1, 2004, 23, 59, 59), false, DayMonthYear);
    dates.setFromLastRecord(false);
    EXPECT_TRUE(dates.startEditable());
    EXPECT_EQ(dates.startText(), "");
    EXPECT_EQ(dates.accept("", ""), "");
    // With the box unchecked, an empty start field means no lower limit.
    EXPECT_TRUE(dates.start().date.isNull());

    // The start is worked out from the last record again, so unchecking must not lose that
    // record's time.
    dates.setFromLastRecord(true);
    EXPECT_EQ(dates.startText(), "06/01/04");
    EXPECT_EQ(dates.accept(dates.startText(), ""), "");
    EXPECT_EQ(dates.start(), at(6, 1, 2004));
}

TEST(ReadLogDates, TypedRangesAreCheckedAndMadeInclusive) {
    struct Case {
        std::string start;
        std::string end;
        int order;
        // Empty for a range that is accepted. Only then are readStart and readEnd compared, so the
        // refused rows leave them null.
        std::string refusal;
        DateTime readStart;
        DateTime readEnd;
    };
    // A typed start counts from 00:00:00 and a typed end to 23:59:59, so the same day in both
    // fields covers that whole day. The order decides the reading: "04/01/05" with YearMonthDay is
    // 5 January 2004. When both fields are wrong, as in the last row, the start is the one
    // reported.
    const std::vector<Case> cases = {
        {"05/01/04", "05/01/04", DayMonthYear, "", at(5, 1, 2004), at(5, 1, 2004, 23, 59, 59)},
        {"", "", DayMonthYear, "", {}, {}},
        {"04/01/05", "", YearMonthDay, "", at(5, 1, 2004), {}},
        {"", "01/31/04", MonthDayYear, "", {}, at(31, 1, 2004, 23, 59, 59)},
        {"06/01/04", "05/01/04", DayMonthYear, "Start date is later than end date", {}, {}},
        {"31/02/04", "", DayMonthYear, "Invalid start date", {}, {}},
        {"abc", "05/01/04", DayMonthYear, "Invalid start date", {}, {}},
        {"0/0/0", "", DayMonthYear, "Invalid start date", {}, {}},
        {"", "32/01/04", DayMonthYear, "Invalid end date", {}, {}},
        {"31/02/04", "xyz", DayMonthYear, "Invalid start date", {}, {}},
    };
    for (const Case& c : cases) {
        // A new object for each row keeps one row's range out of the next. Having no last record
        // leaves the start field in use.
        ReadLogDates dates(DateTime{}, true, c.order);
        EXPECT_EQ(dates.accept(c.start, c.end), c.refusal) << c.start << " - " << c.end;
        if (c.refusal.empty()) {
            EXPECT_EQ(dates.start(), c.readStart) << c.start;
            EXPECT_EQ(dates.end(), c.readEnd) << c.end;
        }
    }
}

TEST(ReadLogDates, AnEndBeforeTheStartFromTheLastRecordIsRefused) {
    ReadLogDates dates(at(5, 1, 2004, 23, 59, 59), false, DayMonthYear);
    // The end becomes 5 January at 23:59:59, one second before the start at midnight on the 6th.
    EXPECT_EQ(dates.accept(dates.startText(), "05/01/04"), "Start date is later than end date");
    // A refusal does not block a later accept on the same object.
    EXPECT_EQ(dates.accept(dates.startText(), "06/01/04"), "");
    EXPECT_EQ(dates.start(), at(6, 1, 2004));
    EXPECT_EQ(dates.end(), at(6, 1, 2004, 23, 59, 59));
}

// While the box is checked the start field is not the start: a date typed
// there (or anything else a window may hand over) neither moves the start
// nor is refused, and the start keeps the last record's time.
TEST(ReadLogDates, WithTheBoxCheckedATypedStartIsIgnored) {
    // If the field were read, these would in turn give an earlier start, a later start, a refusal
    // and no limit, so each would show up as a wrong result.
    const struct {
        const char* typed;
    } cases[] = {{"01/01/04"}, {"31/12/09"}, {"not a date"}, {""}};
    for (const auto& c : cases) {
        ReadLogDates dates(at(5, 1, 2004, 10, 0, 0), false, DayMonthYear);
        ASSERT_TRUE(dates.fromLastRecord());
        EXPECT_EQ(dates.accept(c.typed, ""), "") << c.typed;
        EXPECT_EQ(dates.start(), at(5, 1, 2004, 10, 0, 1)) << c.typed;
        // The end is still checked against the start from the last record.
        EXPECT_EQ(dates.accept(c.typed, "04/01/04"), "Start date is later than end date") << c.typed;
    }
    // Unchecked, the typed start counts from midnight.
    ReadLogDates dates(at(5, 1, 2004, 10, 0, 0), false, DayMonthYear);
    dates.setFromLastRecord(false);
    EXPECT_EQ(dates.accept("01/01/04", ""), "");
    // The last record's 10:00:01 must not be carried over to a typed date.
    EXPECT_EQ(dates.start(), at(1, 1, 2004));
}

}  // namespace
}  // namespace trawlex

namespace trawlex {
namespace {

TEST(ReadLogDatesExplanation, NamesTheDateFormatInForce) {
    const struct {
        int order;
        const char* last;
    } cases[] = {
        {DayMonthYear, "whole file. Date format is dd/mm/yy (or yyyy-mm-dd)."},
        {YearMonthDay, "whole file. Date format is yy/mm/dd (or yyyy-mm-dd)."},
        {MonthDayYear, "whole file. Date format is mm/dd/yy (or yyyy-mm-dd)."},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> lines = readLogDatesExplanation(c.order);
        // ASSERT ends the test here if the count is wrong, since front() and back() on an empty
        // vector are undefined.
        ASSERT_EQ(lines.size(), 6u);
        EXPECT_EQ(lines.front(), "Enter the date range to read from the log file");
        EXPECT_EQ(lines.back(), c.last);
    }
}

TEST(ReadLogDatesExplanation, TheIsoFormItNamesIsTaken) {
    ReadLogDates rules(DateTime{}, true, MonthDayYear);
    // The ISO date is read as 5 January although the order is month first, while "01/06/04" beside
    // it follows that order and gives the 6th. The two forms may be mixed in one range.
    EXPECT_EQ(rules.accept("2004-01-05", "01/06/04"), "");
    EXPECT_EQ(rules.start().date.day(), 5);
    EXPECT_EQ(rules.end().date.day(), 6);
}

}  // namespace
}  // namespace trawlex
