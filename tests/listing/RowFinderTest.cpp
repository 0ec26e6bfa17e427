// Find in the list: plain text without case over every shown column, in
// slices, and the list narrowed to what was found with the totals of it.
#include <gtest/gtest.h>

#include "book/RecordBook.h"
#include "listing/ListRows.h"
#include "listing/RowFinder.h"
#include "support/BookFixture.h"

namespace trawlex {
namespace {

using testing::addHits;

// An empty needle is found in every text. "aab" in "aaab" needs a second try from the next byte
// after a partial match. The two accented letters differ in their last byte by 0x20, just as ASCII
// cases do, so folding by that bit alone would wrongly match them.
TEST(ContainsIgnoringCase, MatchesPlainTextInEitherCaseOfAsciiLetters) {
    struct Case {
        std::string_view text, needle;
        bool found;
    } cases[] = {
        {"/Index.HTML", "index.html", true}, {"/index.html", "INDEX", true}, {"/a.htm", "", true},
        {"", "a", false},                    {"ab", "abc", false},           {"/a.htm", "a.h", true},
        // Pattern characters stand for themselves.
        {"/a.htm", ".*", false},             {"/x.*y", ".*", true},          {"/a+b", "A+B", true},
        {"/[id]", "[ID]", true},             {"abc", "a?c", false},
        // Bytes beyond ASCII match only themselves; NUL bytes are bytes.
        {"caf\xC3\xA9", "\xC3\xA9", true},   {"caf\xC3\xA9", "\xC3\x89", false},
        {std::string_view("a\0b", 3), std::string_view("\0b", 2), true},
        {"aaab", "aab", true},
    };
    for (const Case& c : cases) EXPECT_EQ(containsIgnoringCase(c.text, c.needle), c.found) << c.text << " / " << c.needle;
}

// Four records at places 0 to 3 with 100, 200, 400 and 800 bytes. Every choice of rows has a
// different sum, so a Bytes total tells exactly which rows were counted.
class RowFinderTest : public testing::BookTest {
protected:
    void SetUp() override {
        testing::BookTest::SetUp();
        addHits(book, {{.when = "2024-03-01 10:00:00", .file = "/Alpha.htm", .bytes = 100},
                       {.when = "2024-03-01 10:01:00", .file = "/beta.htm", .code = 404, .bytes = 200},
                       {.when = "2024-03-01 10:02:00", .file = "/ALPHABET.htm", .bytes = 400},
                       {.when = "2024-03-01 10:03:00", .file = "/gamma.htm", .bytes = 800,
                        .referrer = "http://alpha.example/"}});
        book.selectView(ViewType::Record, "Default Records");
        rows.rebuild(book);
    }
    RecordBook book;
    ListRows rows;
};

TEST_F(RowFinderTest, FindsRowsWithTheTextInAnyShownColumnInSlices) {
    RowFinder finder;
    finder.start(rows, "alpha");
    // step looks at the given number of rows and returns true once the end is reached. Rows 0 and
    // 1 leave two to go; the second call takes rows 2 and 3 and reports the end at once, without
    // an extra empty step.
    EXPECT_FALSE(finder.step(2));
    EXPECT_EQ(finder.matches(), (std::vector<std::size_t>{0}));
    EXPECT_TRUE(finder.step(2));
    // The last one matches on its referrer.
    EXPECT_EQ(finder.matches(), (std::vector<std::size_t>{0, 2, 3}));
    // Starting again drops the earlier matches, so only the new text's row is left.
    finder.start(rows, "404");
    finder.runToEnd();
    EXPECT_EQ(finder.matches(), (std::vector<std::size_t>{1}));
}

TEST_F(RowFinderTest, DatesAndFiguresAreFoundAndCodesShownAsTextByTheirWords) {
    RowFinder finder;
    finder.start(rows, "10:01");
    finder.runToEnd();
    EXPECT_EQ(finder.matches(), (std::vector<std::size_t>{1}));
    finder.start(rows, "800");
    finder.runToEnd();
    EXPECT_EQ(finder.matches(), (std::vector<std::size_t>{3}));
    showTextCodes = true;
    // The rebuild comes after the flag is set, so the list shows code 404 as words before the
    // search begins.
    rows.rebuild(book);
    finder.start(rows, "not found");
    finder.runToEnd();
    EXPECT_EQ(finder.matches(), (std::vector<std::size_t>{1}));
    showTextCodes = false;
}

TEST_F(RowFinderTest, NarrowingShowsTheFoundRowsWithTheirTotalsAndShowAllBringsBackEvery) {
    RowFinder finder;
    finder.start(rows, "ALPHA");
    finder.runToEnd();
    rows.showOnly(finder.takeMatches());
    ASSERT_TRUE(rows.narrowed());
    ASSERT_EQ(rows.rowCount(), 3u);
    // Three found rows, the empty item and the totals. Item 1 is the book's row 2, since row 1 did
    // not match, and the totals are 100 + 400 + 800.
    EXPECT_EQ(rows.itemCount(), 5u);
    EXPECT_EQ(rows.cell(1, 1), "/ALPHABET.htm");
    EXPECT_EQ(rows.bookRow(1), 2u);
    EXPECT_TRUE(rows.isTotals(4));
    EXPECT_EQ(rows.cell(4, 4), "1,300");
    // A finder started on a narrowed list still looks through every row.
    finder.start(rows, "beta");
    finder.runToEnd();
    EXPECT_EQ(finder.matches(), (std::vector<std::size_t>{1}));
    rows.showAll();
    EXPECT_EQ(rows.rowCount(), 4u);
    EXPECT_EQ(rows.cell(5, 4), "1,500");
}

// An empty choice still narrows the list: the empty item and the totals stay, and the Bytes total
// is blank rather than "0".
TEST_F(RowFinderTest, NothingFoundShowsOnlyTheEmptyTotals) {
    rows.showOnly({});
    EXPECT_EQ(rows.rowCount(), 0u);
    EXPECT_EQ(rows.itemCount(), 2u);
    EXPECT_EQ(rows.cell(1, 4), "");
}

TEST_F(RowFinderTest, RowsRebuiltBehindTheFinderEndTheSearchAtTheirEnd) {
    RowFinder finder;
    finder.start(rows, "htm");
    finder.step(1);
    // Row 0 has been looked at, and two of the four rows remain. The next step must stop at the
    // new end, not at the count seen when the search began, so only row 1 is added.
    book.rows.resize(2);
    EXPECT_TRUE(finder.step(100));
    EXPECT_EQ(finder.matches(), (std::vector<std::size_t>{0, 1}));
    // A narrowing of a list whose book changed is refused.
    rows.showOnly({0});
    EXPECT_FALSE(rows.narrowed());
}

}  // namespace
}  // namespace trawlex
