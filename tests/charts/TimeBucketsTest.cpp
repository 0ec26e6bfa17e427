// The bars of a chart over a long range: a bar per day, per ISO week or per
// month, and the visits and visitors of view rows day by day.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "charts/ChartData.h"
#include "charts/DailySeries.h"
#include "charts/TimeBuckets.h"
#include "support/BookFixture.h"

namespace trawlex::testing {
namespace {

// Checks how a long range is divided into bars and how visits and visitors are spread over days.
// The TimeBuckets tests work on dates alone: the range picks the step, bucketOf maps a day to its
// bar, and sum folds daily values into bars. The fixture tests run a small book through
// dailySeries, rowsChart and dailyChart, selecting a view first because the rows they pass on
// belong to it. Dates are written as text and parsed by at, of which day keeps the date part.
Date day(const char* text) { return at(text).date; }

TEST(TimeBucketsTest, TheLengthOfTheRangeChoosesDaysWeeksOrMonths) {
    // 92 days, 1 January to 1 April 2024, still get a bar each; one day more switches to weeks.
    // The 54 weeks come from 371 days: a lone Sunday, then 370 days from Monday on, which are 52
    // full weeks and a begun one. A range that ends before it starts has no bars and keeps the
    // step Day.
    const struct {
        const char* from;
        const char* to;
        TimeStep step;
        std::size_t bars;
    } cases[] = {
        {"2024-03-01", "2024-03-01", TimeStep::Day, 1},
        {"2024-01-01", "2024-03-31", TimeStep::Day, 91},
        {"2024-01-01", "2024-04-01", TimeStep::Day, 92},
        // Monday 1 January to Tuesday 2 April: weeks 1 to 14, the last one begun.
        {"2024-01-01", "2024-04-02", TimeStep::Week, 14},
        // A Sunday start makes a first week of one day.
        {"2023-12-31", "2024-06-30", TimeStep::Week, 27},
        {"2023-01-01", "2024-01-06", TimeStep::Week, 54},
        // 487 days, from March of one year to June of the next.
        {"2023-03-01", "2024-06-30", TimeStep::Month, 16},
        {"2000-01-01", "2024-12-31", TimeStep::Month, 300},
        {"2024-03-02", "2024-03-01", TimeStep::Day, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        const TimeBuckets buckets(day(c.from), day(c.to));
        EXPECT_EQ(buckets.step(), c.step);
        EXPECT_EQ(buckets.size(), c.bars);
        // Bars without a text still have an entry, so labels and bars can be matched by index.
        EXPECT_EQ(buckets.labels(DayMonthYear).size(), c.bars);
    }
}

TEST(TimeBucketsTest, AWeekRunsFromMondayToSundayAndAMonthIsItsCalendarMonth) {
    const TimeBuckets weeks(day("2023-12-31"), day("2024-06-30"));
    EXPECT_EQ(weeks.bucketOf(day("2023-12-31")), 0u);  // Sunday
    EXPECT_EQ(weeks.bucketOf(day("2024-01-01")), 1u);  // Monday
    EXPECT_EQ(weeks.bucketOf(day("2024-01-07")), 1u);
    EXPECT_EQ(weeks.bucketOf(day("2024-01-08")), 2u);
    const std::vector<std::string> labels = weeks.labels(DayMonthYear);
    EXPECT_EQ(labels[0], "31/12/23");
    EXPECT_EQ(labels[1], "01/01/24");
    EXPECT_EQ(labels[2], "");  // a label for each month's first week only
    // The week before, at index 5, begins on 29 January and so belongs to January although it
    // contains 1 February. The first Monday of February is the 5th.
    EXPECT_EQ(labels[6], "05/02/24");

    // The range starts in mid-month, but the first bar is still March 2023 and bars change on the
    // 1st, which puts January 2024 ten bars later.
    const TimeBuckets months(day("2023-03-15"), day("2024-06-30"));
    EXPECT_EQ(months.bucketOf(day("2023-03-31")), 0u);
    EXPECT_EQ(months.bucketOf(day("2023-04-01")), 1u);
    EXPECT_EQ(months.bucketOf(day("2024-01-01")), 10u);
    EXPECT_EQ(months.labels(DayMonthYear).front(), "03/23");
}

TEST(TimeBucketsTest, BucketsSumTheDaysTheyHold) {
    const TimeBuckets buckets(day("2024-01-01"), day("2024-12-31"));  // 366 days, by week
    std::vector<uint64_t> days(366);
    // Day n holds the value n, so a bar's sum shows exactly which days went into it.
    std::iota(days.begin(), days.end(), 1);
    const std::vector<uint64_t> weeks = buckets.sum(days);
    // 1 January 2024 is a Monday, so 366 days make 52 full weeks and a last one of two days.
    ASSERT_EQ(weeks.size(), 53u);
    EXPECT_EQ(weeks[0], 1u + 2 + 3 + 4 + 5 + 6 + 7);
    EXPECT_EQ(weeks[52], 366u + 365);  // Monday 30 and Tuesday 31 December
    // The sum of 1 to n is n(n + 1) / 2; equality shows that no day was dropped or counted twice.
    EXPECT_EQ(std::accumulate(weeks.begin(), weeks.end(), uint64_t{0}), 366u * 367 / 2);
}

class DailyVisitorsTest : public BookTest {
protected:
    void SetUp() override {
        BookTest::SetUp();
        addHits(book, {
                          {.when = "2024-03-01 23:50:00", .file = "/index.htm", .ip = "10.0.0.1"},
                          {.when = "2024-03-02 00:10:00", .file = "/index.htm", .ip = "10.0.0.1"},
                          {.when = "2024-03-02 09:00:00", .file = "/index.htm", .ip = "10.0.0.2", .userAgent = "A"},
                          {.when = "2024-03-02 09:05:00", .file = "/index.htm", .ip = "10.0.0.2", .userAgent = "B"},
                          {.when = "2024-03-02 09:06:00", .file = "/logo.gif", .ip = "10.0.0.3"},
                      });
    }
    RecordBook book;
};

TEST_F(DailyVisitorsTest, ARowsVisitsCountOnTheirEntryDayAndItsVisitorsOnEachDay) {
    book.selectView(ViewType::Summary, "File Summary");
    const auto index = std::find_if(book.rows.begin(), book.rows.end(),
                                    [](const RowPtr& r) { return r->file() == "/index.htm"; });
    // Has to stop the test on a miss, because the iterator is dereferenced below.
    ASSERT_NE(index, book.rows.end());
    const Date from = day("2024-03-01"), to = day("2024-03-03");
    EXPECT_EQ(dailySeries(book, {*index}, from, to, ChartMeasure::Hits),
              (std::vector<std::vector<uint64_t>>{{1, 3, 0}}));
    // The visit across midnight counts on the 1st; 10.0.0.2's two agents make one visit.
    EXPECT_EQ(dailySeries(book, {*index}, from, to, ChartMeasure::Visits),
              (std::vector<std::vector<uint64_t>>{{1, 1, 0}}));
    EXPECT_EQ(dailySeries(book, {*index}, from, to, ChartMeasure::Visitors),
              (std::vector<std::vector<uint64_t>>{{1, 3, 0}}));
}

TEST_F(DailyVisitorsTest, ATotalSummaryLineCountsTheVisitorsOfItsHits) {
    book.selectView(ViewType::TotalSummary, "Total Summary");
    RowPtr hits;
    RowPtr pages;
    for (const RowPtr& row : book.rows) {
        // The description belongs to this row type only; for a row of another type the cast gives
        // null and the row is passed over.
        const auto* line = dynamic_cast<const TotalSummaryViewRecord*>(row.get());
        if (line && line->description == "Hits") hits = row;
        if (line && line->description == "Pages") pages = row;
    }
    ASSERT_TRUE(hits && pages);
    const Date from = day("2024-03-01"), to = day("2024-03-02");
    EXPECT_EQ(dailySeries(book, {hits, pages}, from, to, ChartMeasure::Visitors),
              (std::vector<std::vector<uint64_t>>{{1, 4}, {1, 3}}));
}

TEST_F(DailyVisitorsTest, AChartOfAViewGroupedByTimeIsVertical) {
    book.selectView(ViewType::Summary, "Hours of the Day");
    const ChartData hours = rowsChart(book.rows, *book.currentView, ChartMeasure::Visitors);
    EXPECT_TRUE(hours.vertical);
    EXPECT_EQ(hours.title, "Hours of the Day: Visitors");
    ASSERT_EQ(hours.groups.size(), 3u);  // 00, 09 and 23
    EXPECT_EQ(hours.groups[0].label, "00 ");
    EXPECT_EQ(hours.groups[1].values, (std::vector<uint64_t>{3}));
    book.selectView(ViewType::Summary, "File Summary");
    EXPECT_FALSE(rowsChart(book.rows, *book.currentView, ChartMeasure::Hits).vertical);
    // Browsers are worked out from the hit like the hours, but are no times.
    book.selectView(ViewType::Summary, "Browsers");
    // Makes sure the view really changed; otherwise the check below could pass on the File Summary
    // selected before.
    ASSERT_EQ(book.currentView->name, "Browsers");
    EXPECT_FALSE(rowsChart(book.rows, *book.currentView, ChartMeasure::Hits).vertical);
}

TEST_F(DailyVisitorsTest, ALongRangeChartHasABarPerMonthAndSaysSo) {
    book.selectView(ViewType::TotalSummary, "Total Summary");
    const ChartData data = dailyChart(book, {book.rows.front()}, day("2023-03-01"), day("2024-06-30"),
                                      ChartMeasure::Hits, DayMonthYear);
    EXPECT_EQ(data.title, "Total Summary: Hits per month");
    ASSERT_EQ(data.groups.size(), 16u);
    // Bar 0 is March 2023, so bar 12 is March 2024, the month that holds all five hits of the
    // book.
    EXPECT_EQ(data.groups[12].label, "03/24");
    EXPECT_EQ(data.groups[12].values, (std::vector<uint64_t>{5}));
}

}  // namespace
}  // namespace trawlex::testing
