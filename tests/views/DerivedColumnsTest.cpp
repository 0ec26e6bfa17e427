// The time columns worked out from a record's date and time: their texts,
// their keys (which group and sort) and the ISO week at the ends of years.
#include <gtest/gtest.h>

#include <string>

#include "support/BookFixture.h"
#include "views/DerivedColumns.h"
#include "views/ViewRecord.h"

namespace trawlex {
namespace {

using testing::at;
using testing::BookTest;
using testing::Hit;
using testing::makeHit;
using C = ColumnId;

// A day with the ISO year and week it belongs to. The year can differ from the one in the date:
// 2000-01-01 lies in week 52 of 1999.
struct WeekCase {
    const char* day;
    int year;
    int week;
};

// Checked against the ISO 8601 calendar: years with 53 weeks (2004, 2009,
// 2015, 2020), weeks that begin in the year before or end in the year after.
const WeekCase isoWeeks[] = {
    {"2000-01-01", 1999, 52}, {"2000-01-03", 2000, 1},  {"2004-12-31", 2004, 53}, {"2005-01-02", 2004, 53},
    {"2005-01-03", 2005, 1},  {"2007-12-31", 2008, 1},  {"2008-12-28", 2008, 52}, {"2008-12-29", 2009, 1},
    {"2009-12-31", 2009, 53}, {"2010-01-03", 2009, 53}, {"2010-01-04", 2010, 1},  {"2016-01-01", 2015, 53},
    {"2021-01-03", 2020, 53}, {"2021-01-04", 2021, 1},  {"2024-03-01", 2024, 9},  {"2024-12-29", 2024, 52},
    {"2024-12-30", 2025, 1},  {"2026-12-31", 2026, 53}, {"2027-01-01", 2026, 53}, {"2027-01-04", 2027, 1},
};

// For example, 2024-12-30 is a Monday whose Thursday is 2025-01-02, so it opens week 1 of 2025;
// 2021-01-03 is a Sunday whose Thursday was 2020-12-31, so it closes week 53 of 2020.
TEST(IsoWeekTest, WeeksAtTheEndsOfYearsBelongToTheYearOfTheirThursday) {
    for (const WeekCase& c : isoWeeks) {
        SCOPED_TRACE(c.day);
        const IsoWeek week = isoWeek(at(c.day).date);
        EXPECT_EQ(week.year, c.year);
        EXPECT_EQ(week.week, c.week);
    }
}

using TimeColumnsTest = BookTest;

// Builds a new row on each call, with only the time set and the other fields of Hit at their
// defaults. An empty string stands for a hit without a date.
std::string text(const char* when, ColumnId column) {
    const FullViewRecord row(makeHit(Hit{.when = when}));
    return row.columnText(column);
}

TEST_F(TimeColumnsTest, EachColumnShowsItsPartOfTheDateAndTime) {
    options().dateFormat = DayMonthYear;
    EXPECT_EQ(text("2024-03-04 07:05:09", C::Day), "04/03/2024");
    EXPECT_EQ(text("2024-03-04 07:05:09", C::Month), "2024-03");
    EXPECT_EQ(text("2024-03-04 07:05:09", C::Hour), "07");
    EXPECT_EQ(text("2024-03-04 23:59:59", C::Hour), "23");
    EXPECT_EQ(text("2024-03-04 00:00:00", C::Hour), "00");
    EXPECT_EQ(text("2024-03-04 07:05:09", C::Weekday), "Monday");
    EXPECT_EQ(text("2024-03-10 07:05:09", C::Weekday), "Sunday");
    EXPECT_EQ(text("2024-12-30 07:05:09", C::Week), "2025-W01");
    // Changed midway to show that Day follows the date format option.
    options().dateFormat = YearMonthDay;
    EXPECT_EQ(text("2024-03-04 07:05:09", C::Day), "2024/03/04");
}

TEST_F(TimeColumnsTest, AHitWithoutADateShowsNoDayMonthWeekdayOrWeek) {
    for (ColumnId column : {C::Day, C::Month, C::Weekday, C::Week}) {
        EXPECT_EQ(text("", column), "") << columnInfo(column).heading;
    }
    // Hour has no empty form: a hit without a date reads the same as one at midnight.
    EXPECT_EQ(text("", C::Hour), "00");
}

// Sorting follows time, not the text: 10/03 before 09/04 by day, Monday
// before Sunday (alphabetically "Sunday" < "Tuesday" < ...), 2024-W52 before 2025-W01.
TEST_F(TimeColumnsTest, RowsCompareInTimeOrder) {
    // Earlier and later refer to the column's own order, not to the full time. In the Hour case
    // the earlier row is from 10 March and the later one from 1 March, since only 09 against 10
    // counts. The cases that cross into a new year show that Month and Week put the year first:
    // 2023-12 comes before 2024-01.
    const struct {
        ColumnId column;
        const char* earlier;
        const char* later;
    } cases[] = {
        {C::Day, "2024-03-10", "2024-04-09"},
        {C::Day, "2023-12-31", "2024-01-01"},
        {C::Month, "2023-12-31", "2024-01-01"},
        {C::Hour, "2024-03-10 09:59:59", "2024-03-01 10:00:00"},
        {C::Weekday, "2024-03-04", "2024-03-10"},  // Monday, Sunday
        {C::Weekday, "2024-03-08", "2024-03-09"},  // Friday, Saturday
        {C::Week, "2024-12-29", "2024-12-30"},
        {C::Week, "2024-12-30", "2025-01-06"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(columnInfo(c.column).heading) + " " + c.earlier + " " + c.later);
        const FullViewRecord a(makeHit(Hit{.when = c.earlier}));
        const FullViewRecord b(makeHit(Hit{.when = c.later}));
        // Just the sign of the result matters. Checking both directions and a row against itself
        // guards the consistent ordering that sorting depends on.
        EXPECT_LT(a.compareColumn(c.column, b), 0);
        EXPECT_GT(b.compareColumn(c.column, a), 0);
        EXPECT_EQ(a.compareColumn(c.column, a), 0);
    }
}

// Both days are Mondays in March 2024, one week apart, so Hour, Weekday and Month agree while Day
// and Week (10 and 11) differ. Minutes play no part in the hour.
TEST_F(TimeColumnsTest, HitsOfOneHourOnDifferentDaysAreEqualOnHourAndWeekdayAlike) {
    const FullViewRecord a(makeHit(Hit{.when = "2024-03-04 10:01:00"}));
    const FullViewRecord b(makeHit(Hit{.when = "2024-03-11 10:59:00"}));
    EXPECT_EQ(a.compareColumn(C::Hour, b), 0);
    EXPECT_EQ(a.compareColumn(C::Weekday, b), 0);
    EXPECT_NE(a.compareColumn(C::Day, b), 0);
    EXPECT_NE(a.compareColumn(C::Week, b), 0);
    EXPECT_EQ(a.compareColumn(C::Month, b), 0);
}

}  // namespace
}  // namespace trawlex
