// What the main list shows for the current view without a window: the rows,
// the empty item and the totals row, and the progress steps of a fill.
#include <gtest/gtest.h>

#include "book/RecordBook.h"
#include "support/BookFixture.h"
#include "listing/ListRows.h"

namespace trawlex {
namespace {

using testing::addHits;

class ListRowsTest : public testing::BookTest {};

TEST_F(ListRowsTest, ProgressStepIsATwentiethOfTheRowsAndAtLeastOne) {
    const std::pair<std::size_t, std::size_t> cases[] = {{0, 1}, {7, 1}, {19, 1}, {20, 1}, {39, 1}, {40, 2},
                                                         {1000000, 50000}};
    for (auto [rows, step] : cases) EXPECT_EQ(progressStep(rows), step) << rows;
}

TEST_F(ListRowsTest, ForFortyRowsTheFillShowsTwentyDots) {
    RecordBook book;
    std::vector<std::size_t> steps;
    for (int i = 0; i < 40; ++i) {
        addHits(book, {{.when = "2024-03-01 10:" + std::to_string(10 + i / 60) + ":" + std::to_string(10 + i % 40)}});
    }
    book.selectView(ViewType::Record, "Default Records");
    ListRows rows;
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
    EXPECT_EQ(rows.cell(4, 0), "");
    EXPECT_EQ(rows.cell(0, 5), "");
}

TEST_F(ListRowsTest, TheTotalSummaryHasNoEmptyItemAndNoTotals) {
    RecordBook book;
    addHits(book, {{.file = "/a.htm"}});
    ListRows rows;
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
    book.rows.pop_back();
    EXPECT_EQ(rows.cell(0, 1), "");
    rows.rebuild(book);
    EXPECT_EQ(rows.cell(0, 1), "/a.htm");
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
    const std::vector<std::string> totals = rows.totalsTexts();
    book.columnClicked(ColumnId::File);
    rows.reordered(book);
    EXPECT_EQ(rows.cell(0, 1), "/a.htm");
    EXPECT_EQ(rows.cell(2, 1), "/c.htm");
    EXPECT_EQ(rows.totalsTexts(), totals);
    EXPECT_EQ(rows.cell(4, 4), "23");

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
    showTextCodes = false;
    EXPECT_FALSE(columnRightAligned(ColumnId::File));
}

TEST_F(ListRowsTest, TheLargeViewQuestionIsDueAboveFiveThousandRecords) {
    EXPECT_FALSE(largeViewQuestionDue(false, true, 5000));
    EXPECT_TRUE(largeViewQuestionDue(false, true, 5001));
    EXPECT_FALSE(largeViewQuestionDue(true, true, 5001));
    EXPECT_FALSE(largeViewQuestionDue(false, false, 5001));
}

}  // namespace
}  // namespace trawlex
