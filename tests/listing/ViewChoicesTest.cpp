// The view choosers' lists: the database's own views, then the built-in
// views the program's features add, never under a name twice.
#include "listing/ViewChoices.h"

#include <gtest/gtest.h>

#include "book/RecordBook.h"
#include "support/BookFixture.h"

namespace trawlex {
namespace {

class ViewChoicesTest : public testing::BookTest {
protected:
    void TearDown() override {
        clearBuiltInViews();
        testing::BookTest::TearDown();
    }
};

std::vector<std::string> names(const std::vector<ViewChoice>& choices, bool builtIn) {
    std::vector<std::string> out;
    for (const ViewChoice& c : choices) {
        if (c.builtIn == builtIn) out.push_back(c.name);
    }
    return out;
}

TEST_F(ViewChoicesTest, BuiltInViewsFollowTheDatabasesOwnOfTheirTypeOnly) {
    RecordBook book;
    const std::vector<ViewChoice> before = viewChoices(book, ViewType::Summary);
    ASSERT_FALSE(before.empty());
    EXPECT_TRUE(names(before, true).empty());
    addBuiltInViews([](ViewType type) {
        return type == ViewType::Summary ? std::vector<std::string>{"Browsers", "File Summary", "", "Days"}
                                         : std::vector<std::string>{};
    });
    addBuiltInViews([](ViewType type) {
        return type == ViewType::Summary ? std::vector<std::string>{"Countries", "Days"} : std::vector<std::string>{};
    });
    const std::vector<ViewChoice> after = viewChoices(book, ViewType::Summary);
    EXPECT_EQ(names(after, false), names(before, false));
    // "File Summary" is the database's own; "Days" is listed once.
    EXPECT_EQ(names(after, true), (std::vector<std::string>{"Browsers", "Days", "Countries"}));
    EXPECT_FALSE(after[before.size() - 1].builtIn);
    EXPECT_TRUE(after[before.size()].builtIn);
    EXPECT_TRUE(names(viewChoices(book, ViewType::Record), true).empty());
}

}  // namespace
}  // namespace trawlex
