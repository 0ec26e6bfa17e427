// Edit > Copy: the chosen items with the headings, as tab-separated text and
// as an HTML table, each escaped for its reader.
#include <gtest/gtest.h>

#include "book/RecordBook.h"
#include "listing/ListRows.h"
#include "output/CopiedRows.h"
#include "support/BookFixture.h"

namespace trawlex {
namespace {

using testing::addHits;

// Copies chosen items of a record list and checks both results, the tab-separated text and the
// HTML table. SetUp() selects the view after adding the hits and then rebuilds the rows from the
// book. The file names hold markup, a tab and a formula, each of which matters to only some of the
// readers, so the two forms are expected to differ.
class CopiedRowsTest : public testing::BookTest {
protected:
    void SetUp() override {
        testing::BookTest::SetUp();
        addHits(book, {{.when = "2024-03-01 10:00:00", .file = "/a.htm", .bytes = 1000},
                       {.when = "2024-03-01 10:01:00", .file = "/<b>&\"tab\there\".htm", .code = 404, .bytes = 2000},
                       {.when = "2024-03-01 10:02:00", .file = "=cmd|' /C calc'!A0", .bytes = 4000}});
        book.selectView(ViewType::Record, "Default Records");
        rows.rebuild(book);
    }
    RecordBook book;
    ListRows rows;
};

TEST_F(CopiedRowsTest, TwoRowsGiveTheHeadingsAndTheirCellsInListOrder) {
    // Chosen in reverse, yet the result follows the list.
    const CopiedRows copied = copyRows(rows, {2, 0});
    EXPECT_EQ(copied.text,
              "Date\tFile\tReferrer\tCode\tBytes\n"
              "01/03/24-10:00:00\t/a.htm\t-\t200\t1,000\n"
              "01/03/24-10:02:00\t'=cmd|' /C calc'!A0\t-\t200\t4,000\n");
    EXPECT_NE(copied.html.find("<thead><tr><th>Date</th><th>File</th>"), std::string::npos) << copied.html;
    EXPECT_NE(copied.html.find("<td>/a.htm</td>"), std::string::npos);
    EXPECT_NE(copied.html.find("<td style=\"text-align:right\">1,000</td>"), std::string::npos);
    // The leading apostrophe keeps a spreadsheet from evaluating the pasted text; it belongs to
    // the text form alone.
    EXPECT_EQ(copied.html.find("'=cmd"), std::string::npos) << "HTML keeps the text as it is, escaped";
}

TEST_F(CopiedRowsTest, MarkupAndTabsInALogTextAreEscapedForEachForm) {
    const CopiedRows copied = copyRows(rows, {1});
    // The tab inside the name has become a space; left as it was, it would split the name over two
    // columns.
    EXPECT_NE(copied.text.find("\t/<b>&\"tab here\".htm\t"), std::string::npos) << copied.text;
    EXPECT_NE(copied.html.find("<td>/&lt;b&gt;&amp;&quot;tab here&quot;.htm</td>"), std::string::npos) << copied.html;
    EXPECT_EQ(copied.html.find("<b>"), std::string::npos);
}

TEST_F(CopiedRowsTest, TheTotalsRowIsCopiedWhenChosenAndTheEmptyItemNever) {
    // Items: 0..2 rows, 3 the empty item, 4 the totals row.
    const CopiedRows copied = copyRows(rows, {3, 4});
    // Four empty cells, then 1,000 + 2,000 + 4,000 bytes. Item 3 adds no line of its own.
    EXPECT_EQ(copied.text, "Date\tFile\tReferrer\tCode\tBytes\n\t\t\t\t7,000\n");
    // With nothing to copy even the headings are left out, and an item number past the end is
    // skipped.
    EXPECT_TRUE(copyRows(rows, {3}).text.empty());
    EXPECT_TRUE(copyRows(rows, {}).html.empty());
    EXPECT_TRUE(copyRows(rows, {99}).text.empty());
}

}  // namespace
}  // namespace trawlex
