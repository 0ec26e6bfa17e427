// Going back and forward through visited views, without a window.
#include <gtest/gtest.h>

#include <memory>

#include "book/RecordBook.h"
#include "support/BookFixture.h"
#include "listing/ViewHistory.h"

namespace trawlex {
namespace {

// Walks a ViewHistory by hand, with row numbers passed in where a window would supply them.
// entryFor() makes the entries, and the tests follow them as they move between the back and
// forward lists. The other tests check what an entry remembers and how the last visible row is
// worked out.
class ViewHistoryTest : public testing::BookTest {};

// The view is selected first because the entry takes its name and type from the book when it is
// built. It has no selected rows, and -1 stands for no visible row.
HistoryEntry entryFor(RecordBook& book, ViewType type, const std::string& name) {
    book.selectView(type, name);
    return std::make_shared<ViewGenerator>(book, std::vector<int32_t>{}, -1);
}

TEST_F(ViewHistoryTest, BackAndForwardMoveOneEntryBetweenTheLists) {
    RecordBook book;
    ViewHistory history;
    history.add(entryFor(book, ViewType::TotalSummary, "Total Summary"));
    EXPECT_FALSE(history.canGoBack());
    EXPECT_EQ(history.goBack(), nullptr);
    history.add(entryFor(book, ViewType::Record, "Default Records"));
    history.add(entryFor(book, ViewType::Summary, "File Summary"));
    ASSERT_TRUE(history.canGoBack());
    EXPECT_FALSE(history.canGoForward());

    EXPECT_EQ(history.goBack()->viewName, "Default Records");
    EXPECT_EQ(history.goBack()->viewName, "Total Summary");
    EXPECT_FALSE(history.canGoBack());
    EXPECT_EQ(history.forwardSize(), 2u);
    EXPECT_EQ(history.goForward()->viewName, "Default Records");
    EXPECT_EQ(history.current()->viewType, ViewType::Record);
    // A new view drops what lay ahead.
    history.add(entryFor(book, ViewType::Visits, "Entry Pages"));
    EXPECT_FALSE(history.canGoForward());
    // Total Summary, Default Records and the new Entry Pages: the current entry is counted, which
    // is why a single entry gives nothing to go back to.
    EXPECT_EQ(history.backSize(), 3u);
    EXPECT_EQ(history.goForward(), nullptr);
}

TEST_F(ViewHistoryTest, AnEntryKeepsTheDrillDownStateAndTheSelection) {
    RecordBook book;
    auto filter = std::make_shared<Filter>();
    book.temporaryFilter = filter;
    ViewGenerator entry(book, {2, 5}, 30);
    EXPECT_EQ(entry.temporaryFilter, filter);
    EXPECT_EQ(entry.viewName, "Total Summary");
    // Replaces both the rows and the last visible row given at construction, and leaves the filter
    // alone.
    entry.recordSelection({7}, 12);
    EXPECT_EQ(entry.selectedRows, std::vector<int32_t>{7});
    EXPECT_EQ(entry.lastVisibleRow, 12);
    EXPECT_EQ(entry.temporaryFilter, filter);
}

TEST_F(ViewHistoryTest, TheLastVisibleRowIsTheBottomOfThePageWithinTheList) {
    EXPECT_EQ(lastVisibleRow(0, 25, 0), -1);
    EXPECT_EQ(lastVisibleRow(0, 25, 10), 9);
    EXPECT_EQ(lastVisibleRow(100, 25, 1000), 124);
    // The page would end at 990 + 25 - 1 = 1014, so it is cut to the last row, 999.
    EXPECT_EQ(lastVisibleRow(990, 25, 1000), 999);
}

}  // namespace
}  // namespace trawlex
