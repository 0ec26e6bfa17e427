// The keyed sort of long views must give exactly the order of a stable sort
// by rowLess: texts by their bytes (not by id or pointer), counts largest
// first, ties in the order the rows came in, every key reversed together.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "book/KeyedRowSort.h"
#include "book/RecordBook.h"
#include "support/BookFixture.h"
#include "views/ViewRecord.h"

namespace trawlex {
namespace {

using testing::addHits;
using testing::BookTest;
using testing::Hit;
using C = ColumnId;

// Hits over few values of each field, so that every key has long runs of
// ties, in an order that is not the texts' (ids and pool pointers follow
// first appearance: "/z.htm" comes first, so its id is the smallest).
std::vector<Hit> tiedHits(std::size_t count) {
    const std::vector<std::string> files{"/z.htm", "/B.htm", "/a.htm", "/b.htm", "/a.htm?x", "/", "/%C3%A9.htm"};
    const std::vector<std::string> referrers{"-", "http://b.example/", "http://a.example/x", "http://A.example/"};
    const std::vector<std::string> agents{"Zeta/1", "Mozilla/5.0", "curl/8", ""};
    const std::vector<int> codes{404, 200, 304, 500, 200, 206};
    std::mt19937 random(7);
    std::vector<Hit> hits;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned r = random();
        Hit hit;
        hit.when = "2024-03-0" + std::to_string(1 + r % 3) + " 1" + std::to_string(r / 3 % 3) + ":00:0" +
                   std::to_string(r / 9 % 4);
        hit.file = files[r / 36 % files.size()];
        hit.ip = "10.0." + std::to_string(r / 7 % 3) + "." + std::to_string(r / 11 % 5);
        hit.code = codes[r / 13 % codes.size()];
        hit.bytes = static_cast<int>(r / 17 % 4) * 1000;
        hit.referrer = referrers[r / 19 % referrers.size()];
        hit.requestType = r / 23 % 5 == 0 ? "POST" : "GET";
        hit.userAgent = agents[r / 29 % agents.size()];
        hits.push_back(hit);
    }
    return hits;
}

struct KeyedCase {
    const char* name;
    ViewType type;
    std::vector<ColumnId> sortOrder;
};

void PrintTo(const KeyedCase& c, std::ostream* os) { *os << c.name; }

class KeyedRowSortTest : public BookTest, public ::testing::WithParamInterface<KeyedCase> {};

// 20,000 rows: enough for the numbering, ranking and merging to run on
// several threads.
TEST_P(KeyedRowSortTest, GivesTheStableSortOfRowLess) {
    const KeyedCase& c = GetParam();
    RecordBook book;
    addHits(book, tiedHits(20000));
    book.selectView(c.type, book.viewsByType[static_cast<int>(c.type)].front()->name);
    ASSERT_TRUE(book.currentView);
    book.currentView->columns = c.sortOrder;
    book.currentView->sortOrder = c.sortOrder;
    for (bool codesAsText : {false, true}) {
        showTextCodes = codesAsText;
        for (bool reverse : {false, true}) {
            book.currentView->reverse = reverse;
            book.buildRows();
            ASSERT_GT(book.rows.size(), 1u);
            // From a shuffled order, so that the ties' order comes from the input.
            std::vector<RowPtr> input = book.rows;
            std::shuffle(input.begin(), input.end(), std::mt19937(11));
            std::vector<RowPtr> expected = input;
            std::stable_sort(expected.begin(), expected.end(),
                             [](const RowPtr& a, const RowPtr& b) { return rowLess(*a, *b); });
            std::vector<RowPtr> keyed = input;
            sortRowsByKeys(keyed, *book.currentView);
            ASSERT_EQ(keyed.size(), expected.size());
            std::size_t firstDifference = 0;
            while (firstDifference < keyed.size() && keyed[firstDifference] == expected[firstDifference]) {
                ++firstDifference;
            }
            EXPECT_EQ(firstDifference, keyed.size())
                << (reverse ? "reversed, " : "") << (codesAsText ? "codes as text, " : "") << "first differing row "
                << firstDifference;
        }
    }
    showTextCodes = false;
}

INSTANTIATE_TEST_SUITE_P(
    Columns, KeyedRowSortTest,
    ::testing::Values(
        KeyedCase{"FileThenDate", ViewType::Record, {C::File, C::Date}},
        KeyedCase{"DateThenFileThenReferrer", ViewType::Record, {C::Date, C::File, C::Referrer}},
        KeyedCase{"ReferrerOnly", ViewType::Record, {C::Referrer}},
        KeyedCase{"CodeThenBytesThenAddress", ViewType::Record, {C::Code, C::Bytes, C::IpAddress}},
        KeyedCase{"AgentThenRequestTypeThenDomain", ViewType::Record, {C::UserAgent, C::RequestType, C::ReferrerDomain}},
        KeyedCase{"DayHourWeekday", ViewType::Record, {C::Weekday, C::Hour, C::Day}},
        KeyedCase{"EntryAndExitPages", ViewType::Record, {C::EntryPage, C::ExitPage, C::Date}},
        // Time served compares row by row: the keys after it go with it.
        KeyedCase{"RowByRowAfterAKey", ViewType::Record, {C::Bytes, C::TimeServed, C::File}},
        KeyedCase{"SummaryByHits", ViewType::Summary, {C::Hits, C::File, C::Referrer}},
        KeyedCase{"SummaryByKBytesThenFile", ViewType::Summary, {C::TotalKBytes, C::File}},
        KeyedCase{"SummaryByVisitsAndOrder", ViewType::Summary, {C::Visits, C::Order, C::File, C::Code}}),
    [](const ::testing::TestParamInfo<KeyedCase>& info) { return std::string(info.param.name); });

// A click on a heading of a long view goes through the keyed sort and gives
// the rows a plain sort gives.
TEST_F(BookTest, ClickingAHeadingOfALongViewSortsByTextOrder) {
    RecordBook book;
    addHits(book, tiedHits(KeyedSortLeastRows + 100));
    book.selectView(ViewType::Record, "Default Records");
    book.columnClicked(C::File);
    ASSERT_GE(book.rows.size(), KeyedSortLeastRows);
    EXPECT_TRUE(std::is_sorted(book.rows.begin(), book.rows.end(), [](const RowPtr& a, const RowPtr& b) {
        return a->file() < b->file();
    }));
    EXPECT_EQ(book.rows.front()->file(), "/");
    EXPECT_EQ(book.rows.back()->file(), "/z.htm");
}

}  // namespace
}  // namespace trawlex
