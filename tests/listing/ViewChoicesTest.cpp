// The view choosers' lists: the database's own views, then the built-in
// views the program's features add, never under a name twice.
#include "listing/ViewChoices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "book/RecordBook.h"
#include "support/BookFixture.h"

namespace trawlex {
namespace {

using ViewChoicesTest = testing::BookTest;

// Checks the list that viewChoices() builds for one view type from a fresh book. names() splits
// that list by its builtIn flag and keeps the order within each half, so a test can compare one
// half at a time. Where the halves meet is lost in the split and has to be checked on the list
// itself.
std::vector<std::string> names(const std::vector<ViewChoice>& choices, bool builtIn) {
    std::vector<std::string> out;
    for (const ViewChoice& c : choices) {
        if (c.builtIn == builtIn) out.push_back(c.name);
    }
    return out;
}

TEST_F(ViewChoicesTest, BuiltInViewsFollowTheDatabasesOwnOfTheirTypeOnly) {
    RecordBook book;
    const std::vector<ViewChoice> choices = viewChoices(book, ViewType::Summary);
    std::vector<std::string> own;
    for (const ViewPtr& view : book.viewsByType[static_cast<std::size_t>(ViewType::Summary)]) own.push_back(view->name);
    EXPECT_EQ(names(choices, false), own);
    const std::vector<std::string> builtIn = names(choices, true);
    ASSERT_FALSE(builtIn.empty());
    EXPECT_EQ(builtIn.front(), "Days");
    // The book's own views fill indexes 0 to own.size() - 1, so the first built-in one must sit at
    // own.size().
    EXPECT_FALSE(choices[own.size() - 1].builtIn);
    EXPECT_TRUE(choices[own.size()].builtIn);
    EXPECT_TRUE(names(viewChoices(book, ViewType::Record), true).empty());
}

TEST_F(ViewChoicesTest, AViewOfTheDatabaseHidesTheBuiltInOneOfItsName) {
    RecordBook book;
    // A copy of the view, not another pointer to it: renaming through a shared pointer would
    // rename the original too.
    auto days = std::make_shared<ViewDetails>(*book.viewsByType[static_cast<std::size_t>(ViewType::Summary)].front());
    days->name = "Days";
    book.viewsByType[static_cast<std::size_t>(ViewType::Summary)].push_back(days);
    const std::vector<ViewChoice> choices = viewChoices(book, ViewType::Summary);
    // The count spans both halves; the check below shows that the one left is the database's.
    EXPECT_EQ(std::count_if(choices.begin(), choices.end(), [](const ViewChoice& c) { return c.name == "Days"; }), 1);
    const std::vector<std::string> builtIn = names(choices, true);
    EXPECT_EQ(std::find(builtIn.begin(), builtIn.end(), "Days"), builtIn.end());
}

}  // namespace
}  // namespace trawlex
