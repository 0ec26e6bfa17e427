// How two rows compare on a column, and how summary rows group.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "ingest/Referrer.h"
#include "views/TestRecords.h"
#include "views/ViewRecord.h"

namespace trawlex {
namespace {

using C = ColumnId;
using testing::at;
using testing::HitFields;
using testing::makeHit;

// The base fixture resets the process-wide state before and after each test, so the tests here can
// set domainLevel and showTextCodes without putting them back.
class RowCompareTest : public testing::ProcessStateTest {};

// Reduces a comparison result to -1, 0 or 1, because only the sign of compareColumn is checked,
// not its size. For -7 it gives 0 - 1 = -1.
int signOf(int v) { return (v > 0) - (v < 0); }

// Checks both directions, so a comparison that ignores its operands fails.
void expectOrder(const ViewRecord& a, const ViewRecord& b, ColumnId c, int expected) {
    EXPECT_EQ(signOf(a.compareColumn(c, b)), expected) << "column " << static_cast<uint32_t>(c);
    EXPECT_EQ(signOf(b.compareColumn(c, a)), -expected) << "column " << static_cast<uint32_t>(c) << ", swapped";
}

// Fields that a case does not name keep the HitFields defaults on both sides, so only the named
// ones can decide the result.
struct TextCase {
    ColumnId column;
    HitFields first;
    HitFields second;
    int expected;  // sign of first compared with second
};

TEST_F(RowCompareTest, HitFieldsCompareByteWiseShorterPrefixFirst) {
    // The \xE9 case needs unsigned bytes: 0xE9 is 233 and sorts after 'z' (122), while as a signed
    // char it would be -23 and sort first.
    const TextCase cases[] = {
        {C::Date, {.when = at(5, 1, 2004, 23, 59, 59)}, {.when = at(6, 1, 2004, 0, 0, 0)}, -1},
        {C::Date, {.when = at(5, 1, 2004, 10, 0, 1)}, {.when = at(5, 1, 2004, 10, 0, 0)}, 1},
        {C::Date, {}, {}, 0},
        {C::File, {.file = "/B.html"}, {.file = "/a.html"}, -1},  // upper case before lower
        {C::File, {.file = "/a"}, {.file = "/ab"}, -1},
        {C::File, {.file = "/same"}, {.file = "/same"}, 0},
        {C::IpAddress, {.ip = "10.0.0.9"}, {.ip = "10.0.0.10"}, 1},
        {C::Referrer, {.referrer = "-"}, {.referrer = ""}, 1},
        {C::RequestType, {.requestType = "GET"}, {.requestType = "HEAD"}, -1},
        {C::UserAgent, {.userAgent = "Opera"}, {.userAgent = "Mozilla"}, 1},
        {C::ReferrerDomain, {.domain = "a.example"}, {.domain = "b.example"}, -1},
        {C::SearchString, {}, {.search = "a"}, -1},  // no search string sorts before any
        {C::SearchString, {.search = "zebra"}, {.search = "apple"}, 1},
        {C::File, {.file = "/\xE9t\xE9"}, {.file = "/zoo"}, 1},  // bytes compare unsigned
        {C::EntryPage, {.file = "/b"}, {.file = "/a"}, 1},
        {C::EntryReferrer, {.referrer = "x"}, {.referrer = "y"}, -1},
        {C::EntryRequestType, {.requestType = "POST"}, {.requestType = "GET"}, 1},
        {C::EntrySearchString, {.search = "b"}, {}, 1},
        {C::EntryReferrerDomain, {.domain = "z.example"}, {.domain = "y.example"}, 1},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Several cases share a column, so the column number in the failure message is not enough
        // to find the one that failed; the index is.
        SCOPED_TRACE(i);
        const TextCase& c = cases[i];
        const FullViewRecord a(std::make_shared<Record>(makeHit(c.first)));
        const FullViewRecord b(std::make_shared<Record>(makeHit(c.second)));
        expectOrder(a, b, c.column, c.expected);
    }
}

TEST_F(RowCompareTest, ReferrerDomainComparesAtTheResolutionLevel) {
    const FullViewRecord a(std::make_shared<Record>(makeHit({.domain = "www.b.example", .partialDomain = "a.example"})));
    const FullViewRecord b(std::make_shared<Record>(makeHit({.domain = "www.a.example", .partialDomain = "b.example"})));
    // The level is read during the comparison, so the same two rows change order without being
    // rebuilt.
    domainLevel = 0;
    expectOrder(a, b, C::ReferrerDomain, 1);
    domainLevel = 1;
    expectOrder(a, b, C::ReferrerDomain, -1);
}

TEST_F(RowCompareTest, EntryAndExitColumnsCompareTheVisitsValues) {
    Record entryA = makeHit({.file = "/b-entry"});
    Record entryB = makeHit({.file = "/a-entry"});
    Record exitA = makeHit({.file = "/a-exit"});
    Record exitB = makeHit({.file = "/b-exit"});
    // Each entry record links to itself as the start of its visit and carries the link to the exit
    // record. The links are plain addresses, so these records must stay where they are while the
    // rows are compared.
    entryA.visitEntry = &entryA;
    entryA.visitExit = &exitA;
    entryB.visitEntry = &entryB;
    entryB.visitExit = &exitB;
    // Both hits have the same file and no exit link of their own, so a difference in the entry or
    // exit column can only come from the linked records.
    auto hitA = std::make_shared<Record>(makeHit({.file = "/same"}));
    auto hitB = std::make_shared<Record>(makeHit({.file = "/same"}));
    hitA->visitEntry = &entryA;
    hitB->visitEntry = &entryB;
    const FullViewRecord a(hitA);
    const FullViewRecord b(hitB);

    expectOrder(a, b, C::File, 0);
    expectOrder(a, b, C::EntryPage, 1);
    expectOrder(a, b, C::ExitPage, -1);
}

// As numbers 200 is below 304, but as text 'O' is above 'N', so the order of the same two rows
// turns round.
TEST_F(RowCompareTest, CodeComparesAsShown) {
    const FullViewRecord ok(std::make_shared<Record>(makeHit({.code = 200})));
    const FullViewRecord notModified(std::make_shared<Record>(makeHit({.code = 304})));
    showTextCodes = false;
    expectOrder(ok, notModified, C::Code, -1);
    showTextCodes = true;  // "OK" after "Not modified"
    expectOrder(ok, notModified, C::Code, 1);
}

// Codes 100, 418 and 999 share one status text, so as text they compare equal and end up next to
// each other.
TEST_F(RowCompareTest, CodesSortedAsTextGroupTheUnknownCodes) {
    std::vector<int> codes{100, 200, 404, 418, 999, 302};
    std::vector<std::unique_ptr<FullViewRecord>> rows;
    for (int code : codes) rows.push_back(std::make_unique<FullViewRecord>(std::make_shared<Record>(makeHit({.code = code}))));
    // Sorts the shared rows in place, so the second call starts from the order the first one left.
    // "Less than" is a negative result, which means rows with equal text must give 0 for std::sort
    // to work.
    auto sortedCodes = [&] {
        std::sort(rows.begin(), rows.end(),
                  [](const auto& a, const auto& b) { return a->compareColumn(C::Code, *b) < 0; });
        std::vector<unsigned> out;
        for (const auto& row : rows) out.push_back(row->code());
        return out;
    };

    EXPECT_EQ(sortedCodes(), (std::vector<unsigned>{100, 200, 302, 404, 418, 999}));

    showTextCodes = true;
    const std::vector<unsigned> byText = sortedCodes();
    // "Found", "Not found", "OK", then the three unknown codes together.
    EXPECT_EQ(std::vector<unsigned>(byText.begin(), byText.begin() + 3), (std::vector<unsigned>{302, 404, 200}));
    // std::sort promises no order among equal rows, so the tail is put in numeric order before it
    // is compared.
    std::vector<unsigned> unknown(byText.begin() + 3, byText.end());
    std::sort(unknown.begin(), unknown.end());
    EXPECT_EQ(unknown, (std::vector<unsigned>{100, 418, 999}));
}

// For counts the larger value compares as less, so an ascending sort lists the biggest first.
// Order is a rank and compares the usual way, with 1 before 2.
TEST_F(RowCompareTest, CountsGoLargestFirstAndOrderSmallestFirst) {
    SummaryViewRecord small(makeHit({.bytes = 10}));
    SummaryViewRecord large(makeHit({.bytes = -1}));  // 4294967295 bytes: no overflow in the difference
    small.setHits(1);
    // The values are too far apart for a 32-bit subtraction: 1 - 4000000000 wraps to 294967297,
    // which has the wrong sign. The byte counts do the same, as 10 - 4294967295 wraps to 11.
    large.setHits(4000000000u);
    small.setOrder(2);
    large.setOrder(1);

    expectOrder(large, small, C::Bytes, -1);
    expectOrder(large, small, C::Hits, -1);
    expectOrder(large, small, C::Order, -1);
    expectOrder(small, small, C::Hits, 0);
}

TEST_F(RowCompareTest, AveragesGoLargestFirstAndKBytesWithinOneAreEqual) {
    struct {
        ColumnId column;
        double first;
        double second;
        int expected;
    } const realCases[] = {
        {C::MonthlyAvKBytes, 10.0, 10.5, 0},
        {C::MonthlyAvKBytes, 10.0, 10.99, 0},
        {C::MonthlyAvKBytes, 10.0, 11.0, 1},
        {C::DailyAvKBytes, 12.5, 10.0, -1},
        {C::DailyAvKBytes, 0.2, 0.9, 0},
        {C::TotalKBytes, 1e12, 0.0, -1},
    };
    for (const auto& c : realCases) {
        SCOPED_TRACE(static_cast<uint32_t>(c.column));
        TotalSummaryViewRecord a;
        TotalSummaryViewRecord b;
        // The three KByte fields get the same value, so one loop body serves whichever column the
        // case names.
        a.monthlyKBytes = a.dailyKBytes = a.kbytes = c.first;
        b.monthlyKBytes = b.dailyKBytes = b.kbytes = c.second;
        expectOrder(a, b, c.column, c.expected);
    }

    TotalSummaryViewRecord busy;
    TotalSummaryViewRecord quiet;
    // This is above 2147483647, the largest signed 32-bit value, so the hit averages must also
    // compare without going through a signed difference.
    busy.monthlyHits = 3000000000u;
    busy.dailyHits = 100;
    quiet.monthlyHits = 2;
    quiet.dailyHits = 99;
    expectOrder(busy, quiet, C::MonthlyAvHits, -1);
    expectOrder(busy, quiet, C::DailyAvHits, -1);
}

// Two total lines compare by their description text. If either row is an ordinary group the result
// is 0, even for group and other, whose files differ.
TEST_F(RowCompareTest, DescriptionComparesOnlyBetweenTotalSummaryLines) {
    TotalSummaryViewRecord files;
    TotalSummaryViewRecord hits;
    files.description = "Files";
    hits.description = "Hits";
    const SummaryViewRecord group(makeHit({.file = "/a"}));
    const SummaryViewRecord other(makeHit({.file = "/b"}));

    expectOrder(files, hits, C::Description, -1);
    expectOrder(files, group, C::Description, 0);
    expectOrder(group, other, C::Description, 0);
}

// The rows differ in file and code, so 0 can only come from the column id itself. Such ids can
// reach a row, because a loaded view definition keeps the ids it read.
TEST_F(RowCompareTest, ColumnsOutsideTheTableCompareEqual) {
    const FullViewRecord a(std::make_shared<Record>(makeHit({.file = "/a", .code = 200})));
    const FullViewRecord b(std::make_shared<Record>(makeHit({.file = "/b", .code = 404})));
    for (uint32_t id : {24u, 99u, 0xFFFFFFFFu}) expectOrder(a, b, static_cast<ColumnId>(id), 0);
}

// Hits, Order and Bytes are measured per group and do not define it, so a and sameGroup are one
// group despite 1 against 50 hits. With an empty column list nothing separates two rows, and the
// result is 0.
TEST_F(RowCompareTest, GroupComparisonSkipsMeasureColumns) {
    SummaryViewRecord a(makeHit({.file = "/a", .code = 200, .bytes = 1}));
    SummaryViewRecord sameGroup(makeHit({.file = "/a", .code = 200, .bytes = 900}));
    SummaryViewRecord otherCode(makeHit({.file = "/a", .code = 404, .bytes = 1}));
    a.setHits(1);
    a.setOrder(5);
    sameGroup.setHits(50);
    sameGroup.setOrder(1);
    const std::vector<ColumnId> columns{C::Hits, C::Order, C::Bytes, C::File, C::Code};

    EXPECT_EQ(a.compareGroup(columns, sameGroup), 0);
    EXPECT_LT(a.compareGroup(columns, otherCode), 0);
    EXPECT_GT(otherCode.compareGroup(columns, a), 0);
    EXPECT_EQ(a.compareGroup({}, otherCode), 0);
}

// The two columns pull in opposite directions: 200 is before 404, but "/b" is after "/a". The sign
// therefore shows which column was looked at first.
TEST_F(RowCompareTest, GroupComparisonTakesTheFirstDifferingColumn) {
    const SummaryViewRecord a(makeHit({.file = "/b", .code = 200}));
    const SummaryViewRecord b(makeHit({.file = "/a", .code = 404}));
    EXPECT_LT(a.compareGroup({C::Code, C::File}, b), 0);
    EXPECT_GT(a.compareGroup({C::File, C::Code}, b), 0);
}

}  // namespace
}  // namespace trawlex
