// What the main list shows for the current view without a window: the rows,
// the empty item and the totals row, and the progress steps of a fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "book/RecordBook.h"
#include "support/BookFixture.h"
#include "listing/ListRows.h"

namespace trawlex {
namespace {

using testing::addHits;

// Adds nothing to the shared book fixture but a suite name for the tests below.
class ListRowsTest : public testing::BookTest {};

TEST_F(ListRowsTest, ProgressStepIsATwentiethOfTheRowsAndAtLeastOne) {
    // The division drops the remainder: 39 / 20 is 1 and 40 / 20 is 2. Below 20 rows it would give
    // 0, which is lifted to 1.
    const std::pair<std::size_t, std::size_t> cases[] = {{0, 1}, {7, 1}, {19, 1}, {20, 1}, {39, 1}, {40, 2},
                                                         {1000000, 50000}};
    for (auto [rows, step] : cases) EXPECT_EQ(progressStep(rows), step) << rows;
}

TEST_F(ListRowsTest, ForFortyRowsTheFillShowsTwentyDots) {
    RecordBook book;
    std::vector<std::size_t> steps;
    for (int i = 0; i < 40; ++i) {
        // i / 60 stays 0 here, so the stamps run from 10:10:10 to 10:10:49. Adding 10 keeps both
        // parts at two digits.
        addHits(book, {{.when = "2024-03-01 10:" + std::to_string(10 + i / 60) + ":" + std::to_string(10 + i % 40)}});
    }
    book.selectView(ViewType::Record, "Default Records");
    ListRows rows;
    // 40 rows give a step of 2, so the callback gets 0, 2, 4 and so on up to 38: twenty calls, the
    // last one before the final row.
    rows.rebuild(book, [&](std::size_t k) { steps.push_back(k); });
    EXPECT_EQ(steps.size(), 20u);
    EXPECT_EQ(steps.back(), 38u);
}

TEST_F(ListRowsTest, ARecordViewEndsWithAnEmptyItemAndTheTotals) {
    RecordBook book;
    addHits(book, {{.when = "2024-03-01 10:00:00", .file = "/a.htm", .bytes = 999},
                   {.when = "2024-03-01 10:01:00", .file = "/b.htm", .code = 404, .bytes = 1001}});
    book.selectView(ViewType::Record, "Default Records");
    ListRows rows;
    rows.rebuild(book);
    // Two rows, the empty item at 2 and the totals at 3. The Bytes total is 999 + 1001, chosen so
    // that the thousands separator shows.
    ASSERT_EQ(rows.itemCount(), 4u);
    ASSERT_EQ(rows.columns(), (std::vector<ColumnId>{ColumnId::Date, ColumnId::File, ColumnId::Referrer,
                                                      ColumnId::Code, ColumnId::Bytes}));
    EXPECT_EQ(rows.cell(0, 1), "/a.htm");
    EXPECT_EQ(rows.cell(1, 3), "404");
    for (std::size_t c = 0; c < 5; ++c) EXPECT_EQ(rows.cell(2, c), "") << c;
    // Code is never totalled; Bytes is.
    EXPECT_EQ(rows.cell(3, 3), "");
    EXPECT_EQ(rows.cell(3, 4), "2,000");
    EXPECT_TRUE(rows.isRow(1));
    EXPECT_FALSE(rows.isRow(2));
    // An item or column past the end gives an empty text, not a failure.
    EXPECT_EQ(rows.cell(4, 0), "");
    EXPECT_EQ(rows.cell(0, 5), "");
}

TEST_F(ListRowsTest, TheTotalSummaryHasNoEmptyItemAndNoTotals) {
    RecordBook book;
    addHits(book, {{.file = "/a.htm"}});
    ListRows rows;
    // No view is selected, so this is the view a new book starts with. Its items match the book's
    // rows one for one.
    rows.rebuild(book);
    EXPECT_EQ(rows.itemCount(), book.rows.size());
    EXPECT_EQ(rows.cell(0, 0), "Hits");
}

TEST_F(ListRowsTest, RowsChangedBehindTheListShowEmptyCellsUntilRebuilt) {
    RecordBook book;
    addHits(book, {{.file = "/a.htm"}, {.when = "2024-03-01 10:01:00", .file = "/b.htm"}});
    book.selectView(ViewType::Record, "Default Records");
    ListRows rows;
    rows.rebuild(book);
    // One row is left, and it is the one asked for below. Its cell is still empty, because the
    // list goes by the changed number of rows and not by whether this row still exists.
    book.rows.pop_back();
    EXPECT_EQ(rows.cell(0, 1), "");
    rows.rebuild(book);
    EXPECT_EQ(rows.cell(0, 1), "/a.htm");
}

TEST_F(ListRowsTest, APercentCellsBarIsItsShareOverTheLargestShown) {
    RecordBook book;
    // Hours 10, 11 and 12 hold 4, 2 and 2 of the 8 hits: 50, 25, 25 %.
    std::vector<testing::Hit> hits;
    for (const char* when : {"10:00", "10:10", "10:20", "10:30", "11:00", "11:10", "12:00", "12:10"}) {
        hits.push_back({.when = std::string("2024-03-01 ") + when + ":00"});
    }
    addHits(book, hits);
    book.selectView(ViewType::Summary, "Hours of the Day");
    ListRows rows;
    rows.rebuild(book);
    const auto& columns = rows.columns();
    const auto percent = static_cast<std::size_t>(
        std::find(columns.begin(), columns.end(), ColumnId::HitsPercent) - columns.begin());
    // If the column were absent, find would return the end and the index would equal the size.
    // Stopping here keeps the later checks from running on a column that does not exist.
    ASSERT_LT(percent, columns.size());
    ASSERT_EQ(rows.rowCount(), 3u);
    std::map<std::string, double> lengths;
    for (std::size_t item = 0; item < 3; ++item) {
        const auto length = rows.barLength(item, percent);
        ASSERT_TRUE(length.has_value()) << item;
        // Keyed by the shown text, so the order of the hours does not matter and the two hours at
        // 25.0 share one entry. The bar is the share over the largest share: 25 / 50 is 0.5.
        lengths[rows.cell(item, percent)] = *length;
    }
    // The busiest hour fills its cell; the others are as long as their share.
    EXPECT_EQ(lengths, (std::map<std::string, double>{{"50.0", 1.0}, {"25.0", 0.5}}));
    EXPECT_FALSE(rows.barLength(0, 1).has_value());        // Hits
    EXPECT_FALSE(rows.barLength(3, percent).has_value());  // the empty item
    EXPECT_FALSE(rows.barLength(4, percent).has_value());  // the totals
    EXPECT_FALSE(rows.barLength(0, columns.size()).has_value());

    // Narrowed to the two quieter hours, each is now the largest shown.
    std::vector<std::size_t> quiet;
    for (std::size_t item = 0; item < 3; ++item) {
        // showOnly takes places in the book, so each list item is translated with bookRow first.
        if (rows.cell(item, percent) == "25.0") quiet.push_back(rows.bookRow(item));
    }
    rows.showOnly(quiet);
    ASSERT_EQ(rows.rowCount(), 2u);
    // The largest share is now 25, and 25 / 25 fills the cell.
    EXPECT_EQ(rows.barLength(0, percent), 1.0);
    EXPECT_EQ(rows.barLength(1, percent), 1.0);

    book.rows.pop_back();
    EXPECT_FALSE(rows.barLength(0, percent).has_value());  // rows changed behind the list
}

TEST_F(ListRowsTest, TheBarStepRoundsButNeverHidesAShare) {
    // The length times 20, rounded: 0.074 gives 1.48 and so 1, 0.076 gives 1.52 and so 2. A share
    // above zero gets at least 1, so 0.024 (0.48) is still seen. Negative lengths and NaN give 0,
    // and lengths above 1 stop at 20.
    const std::pair<double, int> cases[] = {{0.0, 0},    {-0.03, 0},   {0.0001, 1}, {0.024, 1},
                                            {0.074, 1},  {0.076, 2},   {0.5, 10},   {0.974, 19},
                                            {0.976, 20}, {1.0, 20},    {2.5, 20},   {std::nan(""), 0}};
    for (auto [length, step] : cases) EXPECT_EQ(barStep(length, 20), step) << length;
    EXPECT_EQ(barStep(0.5, 0), 0);
}

// A heading clicked: the rows show in their new order with the totals a
// fresh rebuild gives; a list narrowed by Find, whose picks are places in
// the old order, and a list of another view are rebuilt.
TEST_F(ListRowsTest, ReorderedRowsShowTheNewOrderWithTheSameTotals) {
    RecordBook book;
    addHits(book, {{.when = "2024-03-01 10:00:00", .file = "/b.htm", .bytes = 5},
                   {.when = "2024-03-01 10:01:00", .file = "/a.htm", .bytes = 7},
                   {.when = "2024-03-01 10:02:00", .file = "/c.htm", .bytes = 11}});
    book.selectView(ViewType::Record, "Default Records");
    ListRows rows;
    rows.rebuild(book);
    // Taken before the click, to show that a new order leaves the totals alone.
    const std::vector<std::string> totals = rows.totalsTexts();
    book.columnClicked(ColumnId::File);
    rows.reordered(book);
    EXPECT_EQ(rows.cell(0, 1), "/a.htm");
    EXPECT_EQ(rows.cell(2, 1), "/c.htm");
    EXPECT_EQ(rows.totalsTexts(), totals);
    // Three rows and the empty item put the totals at item 4: 5 + 7 + 11 is 23.
    EXPECT_EQ(rows.cell(4, 4), "23");

    // Place 2 holds "/c.htm" only in the ascending order. After the second click the same place
    // holds "/a.htm", so a kept pick would show the wrong row.
    rows.showOnly({2});  // narrowed to "/c.htm"
    ASSERT_EQ(rows.cell(0, 1), "/c.htm");
    book.columnClicked(ColumnId::File);  // reversed: "/c.htm" is now the first row
    rows.reordered(book);
    EXPECT_FALSE(rows.narrowed());
    EXPECT_EQ(rows.rowCount(), 3u);
    EXPECT_EQ(rows.cell(0, 1), "/c.htm");

    book.selectView(ViewType::Summary, "File Summary");
    rows.reordered(book);
    EXPECT_EQ(rows.columns(), book.currentView->columns);
}

TEST_F(ListRowsTest, TheCodeColumnIsLeftAlignedWhileCodesShowAsText) {
    EXPECT_TRUE(columnRightAligned(ColumnId::Code));
    showTextCodes = true;
    EXPECT_FALSE(columnRightAligned(ColumnId::Code));
    EXPECT_TRUE(columnRightAligned(ColumnId::Bytes));
    // The flag is global and has to be put back for later tests. The checks above are EXPECTs,
    // which do not leave the test when they fail, so this line is still reached.
    showTextCodes = false;
    EXPECT_FALSE(columnRightAligned(ColumnId::File));
}

// The limit itself is still allowed: 5000 asks nothing, 5001 does. A true first argument or a
// false second one keeps the question away at any size tried here.
TEST_F(ListRowsTest, TheLargeViewQuestionIsDueAboveFiveThousandRecords) {
    EXPECT_FALSE(largeViewQuestionDue(false, true, 5000));
    EXPECT_TRUE(largeViewQuestionDue(false, true, 5001));
    EXPECT_FALSE(largeViewQuestionDue(true, true, 5001));
    EXPECT_FALSE(largeViewQuestionDue(false, false, 5001));
}

}  // namespace
}  // namespace trawlex
