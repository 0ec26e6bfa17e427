// The charts built from view rows: one bar per row, and day by day.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charts/ChartData.h"
#include "charts/DailySeries.h"
#include "support/BookFixture.h"

namespace trawlex::testing {
namespace {

// Checks how view rows turn into chart data. dayLabels decides which days of a range carry a text,
// dailySeries counts hits or bytes per row and day, and rowsChart and dailyChart join titles,
// labels and values. The label tests need dates only; the others share a book of eight hits placed
// around the range of 1 to 3 March. There selectView has to come before rowOf, since the rows
// searched are those of the view selected last.
Date day(int d, int m, int y) {
    Date date;
    EXPECT_TRUE(date.set(d, m, y));
    return date;
}

// The labels that are not empty, by their day's position in the range.
std::vector<std::pair<int, std::string>> shownLabels(const std::vector<std::string>& labels) {
    // Each text keeps its index in the full list, which has one entry per day, so a label on the
    // wrong day fails as surely as a wrong text.
    std::vector<std::pair<int, std::string>> shown;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (!labels[i].empty()) shown.emplace_back(static_cast<int>(i), labels[i]);
    }
    return shown;
}

TEST(DayLabels, ThirtyOneDaysLabelEveryDayButTheOneAfterAFullDate) {
    const std::vector<std::string> labels = dayLabels(day(20, 2, 2024), day(21, 3, 2024), DayMonthYear);
    // 20 to 29 February are 10 days and 1 to 21 March another 21. Index 10 is therefore 1 March,
    // where the full date appears again.
    ASSERT_EQ(labels.size(), 31u);
    EXPECT_EQ(labels[0], "20/02/24");
    EXPECT_EQ(labels[1], "");
    EXPECT_EQ(labels[2], "22");
    EXPECT_EQ(labels[9], "29");  // 2024 is a leap year
    EXPECT_EQ(labels[10], "01/03/24");
    EXPECT_EQ(labels[11], "");
    EXPECT_EQ(labels[12], "03");
    EXPECT_EQ(labels[30], "21");
}

TEST(DayLabels, FortyDaysLabelEveryFifthDayAndThirtiethOnlyInTheLastMonth) {
    // 31 days of January and 9 of February. 30 January, at index 29, stays blank because another
    // month follows.
    EXPECT_EQ(shownLabels(dayLabels(day(1, 1, 2024), day(9, 2, 2024), YearMonthDay)),
              (std::vector<std::pair<int, std::string>>{
                  {0, "24/01/01"}, {4, "05"}, {9, "10"}, {14, "15"}, {19, "20"}, {24, "25"}, {31, "24/02/01"},
                  {35, "05"}}));
    // 10 days of February and 30 of March. Here the 30th falls in the last month, so index 39 is
    // labelled.
    EXPECT_EQ(shownLabels(dayLabels(day(20, 2, 2024), day(30, 3, 2024), DayMonthYear)),
              (std::vector<std::pair<int, std::string>>{{0, "20/02/24"}, {5, "25"}, {10, "01/03/24"}, {14, "05"},
                                                        {19, "10"}, {24, "15"}, {29, "20"}, {34, "25"}, {39, "30"}}));
}

TEST(DayLabels, SixtyThreeDaysOrMoreLabelEveryTenthDay) {
    // 31 days of March, 30 of April and 2 of May. The 30th of March and of April, at 29 and 60,
    // stay blank just before the full dates at 31 and 61.
    const auto shown = shownLabels(dayLabels(day(1, 3, 2024), day(2, 5, 2024), MonthDayYear));  // 63 days
    EXPECT_EQ(shown, (std::vector<std::pair<int, std::string>>{
                         {0, "03/01/24"}, {9, "10"}, {19, "20"}, {31, "04/01/24"}, {40, "10"}, {50, "20"},
                         {61, "05/01/24"}}));
}

TEST(DayLabels, AnEndBeforeTheStartHasNoDays) {
    EXPECT_TRUE(dayLabels(day(2, 3, 2024), day(1, 3, 2024), DayMonthYear).empty());
    // A default-constructed date as the start also gives an empty list.
    EXPECT_TRUE(dayLabels(Date{}, day(1, 3, 2024), DayMonthYear).empty());
}

class ChartDataTest : public BookTest {
protected:
    void SetUp() override {
        BookTest::SetUp();
        // The first and last hits lie one second before 1 March and on the first second after 3
        // March, so a range that is off by one day at either end changes the counts. The two hits
        // of 2000000000 bytes add up to more than a signed 32-bit number can hold. 2 March has no
        // hit and must still appear as a zero.
        addHits(book, {{.when = "2024-02-29 23:59:59", .file = "/a.htm", .bytes = 1},
                       {.when = "2024-03-01 08:00:00", .file = "/a.htm", .bytes = 100},
                       {.when = "2024-03-01 09:00:00", .file = "/a.htm", .bytes = 200},
                       {.when = "2024-03-01 09:30:00", .file = "/b.htm", .bytes = 50},
                       {.when = "2024-03-03 10:00:00", .file = "/a.htm", .bytes = 2000000000},
                       {.when = "2024-03-03 11:00:00", .file = "/a.htm", .bytes = 2000000000},
                       {.when = "2024-03-03 12:00:00", .file = "/b.htm", .bytes = 7},
                       {.when = "2024-03-04 00:00:00", .file = "/a.htm", .bytes = 1}});
    }

    // Compares the whole column text and returns the first match in the current view. A miss is
    // recorded as a failure but does not stop the test, and the caller gets a null row.
    RowPtr rowOf(ColumnId column, const std::string& text) {
        for (const RowPtr& row : book.rows) {
            if (row->columnText(column) == text) return row;
        }
        ADD_FAILURE() << "no row " << text;
        return nullptr;
    }

    RecordBook book;
};

TEST_F(ChartDataTest, ASummaryRowCountsItsGroupsRecordsPerDayOfTheRange) {
    book.selectView(ViewType::Summary, "File Summary");
    // /b.htm is passed first on purpose of the check below: the series come back in the order of
    // the rows given, one inner list per row and one value per day.
    const std::vector<RowPtr> rows{rowOf(ColumnId::File, "/b.htm"), rowOf(ColumnId::File, "/a.htm")};
    const Date from = day(1, 3, 2024), to = day(3, 3, 2024);

    EXPECT_EQ(dailySeries(book, rows, from, to, false),
              (std::vector<std::vector<uint64_t>>{{1, 0, 1}, {2, 0, 2}}));
    // Byte sums beyond 32 bits stay whole.
    EXPECT_EQ(dailySeries(book, rows, from, to, true),
              (std::vector<std::vector<uint64_t>>{{50, 0, 7}, {300, 0, 4000000000ull}}));
}

TEST_F(ChartDataTest, ATotalSummaryLineGivesItsDailyTotals) {
    book.selectView(ViewType::TotalSummary, "Total Summary");
    const RowPtr hits = rowOf(ColumnId::Description, "Hits");
    // The line covers both files, so 1 March counts two hits of /a.htm and one of /b.htm.
    EXPECT_EQ(dailySeries(book, {hits}, day(29, 2, 2024), day(2, 3, 2024), false),
              (std::vector<std::vector<uint64_t>>{{1, 3, 0}}));
    EXPECT_EQ(dailySeries(book, {hits}, day(3, 3, 2024), day(4, 3, 2024), true),
              (std::vector<std::vector<uint64_t>>{{4000000007ull, 1}}));
}

TEST_F(ChartDataTest, RowsGiveOneBarEachNamedByTheirDescription) {
    book.selectView(ViewType::Summary, "File Summary");
    const ChartData data = rowsChart({rowOf(ColumnId::File, "/a.htm"), rowOf(ColumnId::File, "/b.htm")},
                                     *book.currentView, false);
    EXPECT_EQ(data.title, "File Summary: Hits");
    EXPECT_FALSE(data.vertical);
    EXPECT_FALSE(data.isBytes);
    EXPECT_TRUE(data.seriesNames.empty());
    ASSERT_EQ(data.groups.size(), 2u);
    EXPECT_EQ(data.groups[0].label, "/a.htm ");
    // No range applies to this chart: the hits of 29 February and 4 March count too, 1 + 2 + 2 + 1
    // = 6.
    EXPECT_EQ(data.groups[0].values, std::vector<uint64_t>{6});
    EXPECT_EQ(data.groups[1].values, std::vector<uint64_t>{2});
}

TEST_F(ChartDataTest, ADailyChartHasOneGroupPerDayAndOneSeriesPerRow) {
    book.selectView(ViewType::Summary, "File Summary");
    const ChartData data = dailyChart(book, {rowOf(ColumnId::File, "/a.htm"), rowOf(ColumnId::File, "/b.htm")},
                                      day(1, 3, 2024), day(3, 3, 2024), true, DayMonthYear);
    EXPECT_EQ(data.title, "File Summary: Bytes");
    EXPECT_TRUE(data.vertical);
    EXPECT_TRUE(data.isBytes);
    EXPECT_EQ(data.seriesNames, (std::vector<std::string>{"/a.htm ", "/b.htm "}));
    ASSERT_EQ(data.groups.size(), 3u);
    EXPECT_EQ(data.groups[0].label, "01/03/24");
    // Values are turned round compared with dailySeries: a group holds one day across the rows, in
    // the order of seriesNames.
    EXPECT_EQ(data.groups[0].values, (std::vector<uint64_t>{300, 50}));
    // The day after a full date has no label, yet its group remains, so positions still match
    // days.
    EXPECT_EQ(data.groups[1].label, "");
    EXPECT_EQ(data.groups[2].values, (std::vector<uint64_t>{4000000000ull, 7}));
    // The chart object built from the data takes over its direction.
    EXPECT_TRUE(makeChart(data)->isVertical());
}

}  // namespace
}  // namespace trawlex::testing
