// How a printed list splits into pages.
#include <gtest/gtest.h>

#include "views/ListPages.h"

namespace trawlex {
namespace {

TEST(ListPages, RowsFillThePagesBelowTheirHeader) {
    const ListPages pages(102, 54, 4);  // 50 items a page
    EXPECT_EQ(pages.itemsPerPage(), 50u);
    ASSERT_EQ(pages.pageCount(), 3);
    EXPECT_EQ(pages.firstItem(1), 0u);
    EXPECT_EQ(pages.endItem(1), 50u);
    EXPECT_EQ(pages.firstItem(3), 100u);
    EXPECT_EQ(pages.endItem(3), 102u);  // the totals row ends the last page
}

TEST(ListPages, AnEmptyListStillPrintsOnePage) {
    const ListPages pages(0, 54, 4);
    EXPECT_EQ(pages.pageCount(), 1);
    EXPECT_EQ(pages.firstItem(1), pages.endItem(1));
}

TEST(ListPages, APageTooSmallForItsHeaderStillTakesOneItem) {
    const ListPages pages(3, 2, 4);
    EXPECT_EQ(pages.itemsPerPage(), 1u);
    EXPECT_EQ(pages.pageCount(), 3);
    EXPECT_EQ(pages.endItem(2), 2u);
}

TEST(ListPages, AnExactFitHasNoEmptyLastPage) {
    EXPECT_EQ(ListPages(100, 54, 4).pageCount(), 2);
}

}  // namespace
}  // namespace trawlex
