/*
 * Checks the order of a book's records and of its rows. Records go by recordLess, that is by date,
 * time and file name, and equal ones keep the order in which they came; rows go by the sort order
 * and reverse flag of the current view, which clicks on headings change. The shorter ways, sorting
 * after an append or for a caller that reads only the first rows, are compared with a whole sort
 * of the same data. The random generators have fixed seeds, so a failure can be repeated. The row
 * comparators find their view through currentBook and so depend on a live book.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <ostream>
#include <string>
#include <vector>

#include "book/RecordBook.h"
#include "support/BookFixture.h"
#include "views/TotalsRow.h"
#include "views/ViewRecord.h"

namespace trawlex {
namespace {

using testing::addHits;
using testing::BookTest;
using testing::columnTexts;
using testing::Hit;
using testing::makeHit;
using C = ColumnId;

using SortingTest = BookTest;

// Both directions are stated because equal hits need a third outcome: false both ways.
struct OrderCase {
    Hit first;
    Hit second;
    bool firstGoesFirst;
    bool secondGoesFirst;
};

void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.first.when << ' ' << c.first.file << " vs " << c.second.when << ' ' << c.second.file;
}

class RecordOrderTest : public BookTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(RecordOrderTest, DateThenTimeThenFileNameByteWise) {
    const RecordPtr a = makeHit(GetParam().first);
    const RecordPtr b = makeHit(GetParam().second);
    // Asked both ways round, since a sort needs a strict order: two hits that each went before the
    // other would break it, while false twice marks them as equal.
    EXPECT_EQ(recordLess(*a, *b), GetParam().firstGoesFirst);
    EXPECT_EQ(recordLess(*b, *a), GetParam().secondGoesFirst);
}

// The byte 0xE9 counts as 233 and so goes after 'z', which is 122; compared as a signed char it
// would be -23 and go first. Where a case leaves out the time, both hits take the same default,
// and the file name decides.
INSTANTIATE_TEST_SUITE_P(
    Pairs, RecordOrderTest,
    ::testing::Values(
        // The date decides before the time and the file.
        OrderCase{{.when = "2024-03-01 23:59:59", .file = "/z"}, {.when = "2024-03-02 00:00:00", .file = "/a"}, true, false},
        OrderCase{{.when = "2023-12-31 10:00:00"}, {.when = "2024-01-01 09:00:00"}, true, false},
        OrderCase{{.when = "2024-03-01 10:00:01", .file = "/a"}, {.when = "2024-03-01 10:00:02", .file = "/A"}, true, false},
        // Upper case goes before lower case; a prefix goes first.
        OrderCase{{.file = "/B.htm"}, {.file = "/a.htm"}, true, false},
        OrderCase{{.file = "/a"}, {.file = "/a.htm"}, true, false},
        OrderCase{{.file = "/\xe9.htm"}, {.file = "/z.htm"}, false, true},
        // Equal in all three: neither goes first.
        OrderCase{{.file = "/a.htm", .ip = "1.1.1.1"}, {.file = "/a.htm", .ip = "2.2.2.2"}, false, false}));

TEST_F(SortingTest, UndatedHitsSortFirst) {
    // An empty time makes a hit without a date. It still needs a fixed place among the dated ones,
    // or the sort would have no consistent order to follow.
    const RecordPtr undated = makeHit({.when = ""});
    const RecordPtr dated = makeHit({.when = "2000-01-01 00:00:00"});
    EXPECT_TRUE(recordLess(*undated, *dated));
}

// Hits in a known order, then shuffled a little or a lot.
class SortRecordsTest : public BookTest, public ::testing::WithParamInterface<int> {};

TEST_P(SortRecordsTest, SortsWhateverOrderTheHitsCameIn) {
    RecordBook book;
    std::vector<RecordPtr> ordered;
    for (int i = 0; i < 500; ++i) {
        auto r = makeHit({.file = "/f" + std::to_string(i % 7) + ".htm"});
        r->dateTime.time.set(10, i / 14, i / 7 % 2 * 30);  // 7 files per second
        ordered.push_back(r);
    }
    std::vector<RecordPtr> shuffled = ordered;
    std::mt19937 random(42);
    const int swaps = GetParam();  // -1: shuffle all
    if (swaps < 0) {
        std::shuffle(shuffled.begin(), shuffled.end(), random);
    } else {
        for (int s = 0; s < swaps; ++s) {
            // The modulus is one less than the size, so that i + 1 is still a valid index: at most
            // 498 and 499 for the 500 hits.
            const std::size_t i = random() % (shuffled.size() - 1);
            std::swap(shuffled[i], shuffled[i + 1]);
        }
    }
    for (const RecordPtr& r : shuffled) book.addRecord(r);
    book.sortRecords();
    // This compares pointers, so the very records that were added must come back, none lost or
    // doubled.
    EXPECT_EQ(book.records, ordered);
}

// 0 leaves the hits in order, where the sort must change nothing. Each swap moves a hit by one
// place only, so even 2000 of them leave the hits roughly in order, which -1 does not.
INSTANTIATE_TEST_SUITE_P(Disorder, SortRecordsTest, ::testing::Values(0, 1, 40, 2000, -1));

// A log over several days in server order, with the odd lines a real log has:
// undated ones (an unreadable date), one dated far ahead, and hits of one
// second in any file order.
TEST_F(SortingTest, SortsAMultiDayLogWithOddlyDatedLines) {
    RecordBook book;
    std::vector<RecordPtr> logOrder;
    std::mt19937 random(7);
    for (int i = 0; i < 3000; ++i) {
        // The running number in the name keeps any two hits from being equal under recordLess.
        // That leaves one correct order, so std::sort, which does not keep equal elements in
        // place, can supply the expected result.
        auto r = makeHit({.file = "/f" + std::to_string(random() % 50) + "-" + std::to_string(i) + ".htm"});
        r->dateTime.date.set(1 + i / 1000, 3, 2024);
        r->dateTime.time.set(i % 1000 / 60, i % 60, 0);
        // Every 97th hit from i = 0 on, 31 in all, loses its date and belongs at the front, while
        // the one of 2099, set in the middle of the log, belongs at the very end. The sort has to
        // carry both kinds far from where they were read.
        if (i % 97 == 0) r->dateTime.date = Date();
        if (i == 1500) r->dateTime.date.set(31, 12, 2099);
        logOrder.push_back(r);
    }
    // Going in steps of two keeps the pairs apart, so no hit moves more than one place.
    for (std::size_t i = 0; i + 1 < logOrder.size(); i += 2) {
        if (random() % 2) std::swap(logOrder[i], logOrder[i + 1]);
    }
    std::vector<RecordPtr> expected = logOrder;
    std::sort(expected.begin(), expected.end(), [](const RecordPtr& a, const RecordPtr& b) { return recordLess(*a, *b); });
    for (const RecordPtr& r : logOrder) book.addRecord(r);
    book.sortRecords();
    EXPECT_EQ(book.records, expected);
}

// Hits of a day from 10:00, a few per second and file from different
// addresses: equal under the record order, told apart only by where they stand.
// The names differ in case, by a prefix and above ASCII; some hits have none.
std::vector<RecordPtr> dayOfHits(int day, int count, int firstSecond, std::mt19937& random) {
    const char* const names[] = {"/a.htm", "/B.htm", "/a", "/\xe9.htm", "/z.htm"};
    std::vector<RecordPtr> hits;
    for (int i = 0; i < count; ++i) {
        // The 5 is the length of names and has to change with it. Four hits share each second, so
        // the same name often comes up twice in one, which gives the equal hits these tests need.
        auto r = makeHit({.file = names[random() % 5], .ip = "10.0.0." + std::to_string(i)});
        // A hit without a file id still has to be given a place by the name comparison.
        if (i % 37 == 0) r->fileId = IdStringMap::NoId;
        r->dateTime.date.set(day, 3, 2024);
        // Time rises by a second every four hits: with firstSecond 40, i = 199 gives 40 + 49 = 89,
        // which is 10:01:29. Within a second the files come in random order, so the list returned
        // is not yet sorted.
        const int second = firstSecond + i / 4;
        r->dateTime.time.set(10 + second / 3600, second / 60 % 60, second % 60);
        hits.push_back(r);
    }
    return hits;
}

// Describes what an append brings to a book that already holds days 1 to 3, and how far the new
// hits are out of order.
struct AppendOrder {
    // Also becomes part of the test's name, so it has to be unique and free of spaces and
    // punctuation.
    const char* name;
    int firstDay;      // of the hits appended
    int firstSecond;   // on that day
    bool strayFarBack;  // one hit of the first day held among them
    int swaps;          // -1: in no order at all
};

void PrintTo(const AppendOrder& c, std::ostream* os) { *os << c.name; }

class SortAfterAppendTest : public BookTest, public ::testing::WithParamInterface<AppendOrder> {};

// After an append only the hits read and the last day held are sorted again;
// the records must still come out exactly as the sort of the whole book puts
// them, equal ones included.
TEST_P(SortAfterAppendTest, EndsInTheOrderTheWholeSortGives) {
    const AppendOrder& c = GetParam();
    std::mt19937 random(11);
    std::vector<RecordPtr> held;
    for (int day = 1; day <= 3; ++day) {
        for (const RecordPtr& r : dayOfHits(day, 300, 0, random)) held.push_back(r);
    }
    // The held records must really be in order, because sortRecords(held.size()) below is told
    // that they are.
    sortRecordsFrom(held, 0);
    std::vector<RecordPtr> appended = dayOfHits(c.firstDay, 200, c.firstSecond, random);
    for (const RecordPtr& r : dayOfHits(c.firstDay + 1, 100, 0, random)) appended.push_back(r);
    // Moves one hit back to day 1, before the last day held. Sorting just that last day and the
    // new hits would leave it in the wrong place. It is picked before the shuffling, so where it
    // ends up among the appended hits varies.
    if (c.strayFarBack) appended[50]->dateTime.date.set(1, 3, 2024);
    if (c.swaps < 0) {
        std::shuffle(appended.begin(), appended.end(), random);
    } else {
        for (int s = 0; s < c.swaps; ++s) {
            const std::size_t i = random() % (appended.size() - 1);
            std::swap(appended[i], appended[i + 1]);
        }
    }

    // Equal hits are told apart by position alone, so the reference has to start from the same
    // sequence in which the book receives them: those held, then those appended.
    std::vector<RecordPtr> whole = held;
    whole.insert(whole.end(), appended.begin(), appended.end());
    sortRecordsFrom(whole, 0);
    // Told or not that the records held are in order.
    for (std::size_t heldInOrder : {std::size_t{0}, held.size()}) {
        // A new book for each round, since the first call to sortRecords has already put the
        // records in order.
        RecordBook book;
        for (const RecordPtr& r : held) book.addRecord(r);
        for (const RecordPtr& r : appended) book.addRecord(r);
        book.sortRecords(heldInOrder);
        EXPECT_EQ(book.records, whole) << heldInOrder << " said to be in order";
    }
}

// The held hits of day 3 end at second 299 / 4 = 74, so 200 hits from second 40 to 89 fall partly
// among them and tie with some. Those starting on day 4 come after everything held.
INSTANTIATE_TEST_SUITE_P(
    Appends, SortAfterAppendTest,
    ::testing::Values(AppendOrder{"AfterTheLastDayHeld", 4, 0, false, 30},
                      AppendOrder{"WithinTheLastDayHeld", 3, 40, false, 30},
                      AppendOrder{"WithinTheLastDayInNoOrder", 3, 40, false, -1},
                      AppendOrder{"WithAStrayOfTheFirstDay", 3, 40, true, 30},
                      AppendOrder{"WithAStrayInNoOrder", 3, 40, true, -1}),
    [](const ::testing::TestParamInfo<AppendOrder>& info) { return std::string(info.param.name); });

struct FirstRowsCase {
    const char* name;
    ViewType type;
    std::vector<ColumnId> columns;
    std::vector<ColumnId> sortOrder;
    bool reverse;
};

void PrintTo(const FirstRowsCase& c, std::ostream* os) { *os << c.name; }

class FirstRowsTest : public BookTest, public ::testing::WithParamInterface<FirstRowsCase> {};

// Every shown cell of the first `count` rows, row by row.
std::vector<std::string> firstRows(const RecordBook& book, std::size_t count) {
    // Texts are collected rather than rows, since buildRows runs again before the next reading is
    // compared with this one.
    std::vector<std::string> cells;
    for (std::size_t i = 0; i < std::min(count, book.rows.size()); ++i) {
        for (ColumnId c : book.currentView->columns) cells.push_back(book.rows[i]->columnText(c));
    }
    return cells;
}

// A caller that reads only the first rows gets those of the whole sort, in
// its order, whether or not the view sorts by every column it shows; the
// totals still count every row.
TEST_P(FirstRowsTest, AreTheFirstRowsOfTheWholeSort) {
    const FirstRowsCase& c = GetParam();
    RecordBook book;
    std::vector<Hit> hits;
    // i * i % 37 takes 19 different values, so the file summaries have 19 rows, enough for counts
    // of 7 and 13 to cut them short. The bytes take five values from 0 to 400, which leaves many
    // ties.
    for (int i = 0; i < 300; ++i) {
        hits.push_back({.when = "2024-03-01 10:0" + std::to_string(i % 3) + ":00",
                        .file = "/f" + std::to_string(i * i % 37) + ".htm",
                        .ip = "10.0.0." + std::to_string(i % 250),
                        .bytes = 100 * (i * 7 % 5)});
    }
    addHits(book, hits);
    book.selectView(c.type, book.viewsByType[static_cast<int>(c.type)].front()->name);
    book.currentView->columns = c.columns;
    book.currentView->sortOrder = c.sortOrder;
    book.currentView->reverse = c.reverse;
    // Setting the fields of the view does not touch the rows, so they have to be built again. This
    // is also the reference build, made before rowsRead is limited.
    book.buildRows();
    const std::size_t all = book.rows.size();
    ASSERT_GT(all, 10u);
    const std::vector<std::string> whole = firstRows(book, all);
    const std::vector<std::string> totals = totalsRow(book.rows, c.columns);
    // The counts include none at all, all but one, and more than there are.
    for (std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{13}, all - 1, all + 5}) {
        book.rowsRead = count;
        book.buildRows();
        ASSERT_EQ(book.rows.size(), all);
        const std::vector<std::string> first = firstRows(book, count);
        EXPECT_EQ(first, std::vector<std::string>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(first.size())))
            << count << " rows";
        // Needed beside the comparison above, which cuts the reference to the length of first and
        // would therefore accept an empty or short result.
        EXPECT_EQ(first.size(), std::min(count, all) * c.columns.size());
        EXPECT_EQ(totalsRow(book.rows, c.columns), totals) << count << " rows";
    }
}

// The third and the last case leave shown columns out of the sort order. Rows that tie there can
// still look different, so a shortened sort has to place them just as the whole sort does.
INSTANTIATE_TEST_SUITE_P(
    Views, FirstRowsTest,
    ::testing::Values(
        FirstRowsCase{"RecordsByBytesThenFile", ViewType::Record, {C::File, C::Bytes}, {C::Bytes, C::File}, false},
        FirstRowsCase{"RecordsReversed", ViewType::Record, {C::Date, C::File, C::Bytes}, {C::File, C::Bytes, C::Date}, true},
        // Equal rows differ in the address, which the sort leaves out.
        FirstRowsCase{"RecordsSortedByPartOfTheirColumns", ViewType::Record, {C::File, C::IpAddress}, {C::File}, false},
        FirstRowsCase{"FileSummary", ViewType::Summary, {C::File, C::Hits, C::Order, C::Bytes},
                      {C::Order, C::File, C::Hits, C::Bytes}, false},
        FirstRowsCase{"SummaryByHitsOnly", ViewType::Summary, {C::File, C::Hits, C::Order}, {C::Hits}, false}),
    [](const ::testing::TestParamInfo<FirstRowsCase>& info) { return std::string(info.param.name); });

// A File Summary over files with these hit counts.
void fileSummary(RecordBook& book, const std::vector<std::pair<std::string, int>>& files) {
    for (const auto& [file, count] : files) {
        for (int i = 0; i < count; ++i) book.addRecord(makeHit({.file = file}));
    }
    // The filter has to run after the last hit is added, or the filtered records would not include
    // them all.
    book.applyFilter();
    book.selectView(ViewType::Summary, "File Summary");
}

TEST_F(SortingTest, ClickingTheFirstKeyTwiceReversesAndRestoresTheRows) {
    RecordBook book;
    fileSummary(book, {{"/b.htm", 2}, {"/a.htm", 3}, {"/c.htm", 1}});
    const std::vector<std::string> first = columnTexts(book, C::File);
    ASSERT_EQ(first, (std::vector<std::string>{"/a.htm", "/b.htm", "/c.htm"}));

    // Order leads this view's sort order, so the click flips reverse instead of moving a key. The
    // rows are read straight afterwards, so columnClicked has to sort them itself.
    book.columnClicked(C::Order);
    EXPECT_TRUE(book.currentView->reverse);
    EXPECT_EQ(columnTexts(book, C::File), (std::vector<std::string>{"/c.htm", "/b.htm", "/a.htm"}));
    book.columnClicked(C::Order);
    EXPECT_FALSE(book.currentView->reverse);
    EXPECT_EQ(columnTexts(book, C::File), first);
}

// The sort order and direction before a click, the column clicked, and both values after it.
struct ClickCase {
    std::vector<ColumnId> sortOrder;
    bool reverse;
    ColumnId clicked;
    std::vector<ColumnId> newOrder;
    bool newReverse;
};

void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << "click " << static_cast<uint32_t>(c.clicked) << (c.reverse ? " on a reversed view" : "");
}

class ColumnClickTest : public BookTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ColumnClickTest, MovesTheClickedKeyToTheFrontOrTogglesReverse) {
    RecordBook book;
    book.selectView(ViewType::Summary, "File Summary");
    book.currentView->sortOrder = GetParam().sortOrder;
    book.currentView->reverse = GetParam().reverse;
    book.columnClicked(GetParam().clicked);
    EXPECT_EQ(book.currentView->sortOrder, GetParam().newOrder);
    EXPECT_EQ(book.currentView->reverse, GetParam().newReverse);
}

// A clicked key moves to the front, the others keep their order and reverse goes off: Hits on a
// reversed Order, File, Hits, Bytes gives Hits, Order, File, Bytes, not reversed. Clicking the
// leading key only toggles reverse. A column that is not a key, like Date here, is not added, but
// the click still turns reverse off; an empty order stays empty.
INSTANTIATE_TEST_SUITE_P(
    Clicks, ColumnClickTest,
    ::testing::Values(
        ClickCase{{C::Order, C::File, C::Hits, C::Bytes}, false, C::File, {C::File, C::Order, C::Hits, C::Bytes}, false},
        ClickCase{{C::Order, C::File, C::Hits, C::Bytes}, false, C::Bytes, {C::Bytes, C::Order, C::File, C::Hits}, false},
        ClickCase{{C::Order, C::File, C::Hits, C::Bytes}, true, C::Hits, {C::Hits, C::Order, C::File, C::Bytes}, false},
        ClickCase{{C::Order, C::File}, false, C::Order, {C::Order, C::File}, true},
        ClickCase{{C::Order, C::File}, true, C::Order, {C::Order, C::File}, false},
        ClickCase{{C::Order, C::File}, true, C::Date, {C::Order, C::File}, false},
        ClickCase{{}, false, C::File, {}, false}));

TEST_F(SortingTest, SortingByHitsPutsTheBusiestFirstAndReverseLast) {
    RecordBook book;
    fileSummary(book, {{"/b.htm", 2}, {"/a.htm", 1}, {"/c.htm", 3}});
    // The first click brings Hits to the front with reverse off, so largest first is the normal
    // direction for counts; the second click reverses it.
    book.columnClicked(C::Hits);
    EXPECT_EQ(columnTexts(book, C::Hits), (std::vector<std::string>{"3", "2", "1"}));
    book.columnClicked(C::Hits);
    EXPECT_EQ(columnTexts(book, C::Hits), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(SortingTest, TotalSummaryLinesKeepTheirOrderUntilAHeadingIsClicked) {
    RecordBook book;
    addHits(book, {{.file = "/a.htm"}, {.file = "/b.gif"}, {.file = "/c.gif"}, {.file = "/d.gif", .code = 404}});
    const std::vector<std::string> categories{"Hits", "Files", "Images", "Pages", "Visits"};
    // Sorted by their text, Files would come first, so this is a fixed order and not the result of
    // a sort.
    EXPECT_EQ(columnTexts(book, C::Description), categories);
    book.columnClicked(C::Hits);
    EXPECT_EQ(columnTexts(book, C::Hits), (std::vector<std::string>{"4", "3", "3", "1", "1"}));
}

TEST_F(SortingTest, MatchingTheSortOrderKeepsShownColumnsInTheirFormerOrder) {
    RecordBook book;
    book.selectView(ViewType::Summary, "File Summary");
    ViewDetails& view = *book.currentView;
    view.sortOrder = {C::Order, C::Hits, C::File, C::Bytes};
    view.columns = {C::File, C::Hits};
    book.matchSortOrderToColumns();
    // Order and Bytes are no longer shown and drop out. Hits stays ahead of File as in the former
    // sort order, although the columns list File first.
    EXPECT_EQ(view.sortOrder, (std::vector<ColumnId>{C::Hits, C::File}));

    view.columns = {C::Code, C::File, C::Hits, C::Date};
    book.matchSortOrderToColumns();
    // Hits and File keep their places at the front; the newly shown Code and Date follow at the
    // end, in column order.
    EXPECT_EQ(view.sortOrder, (std::vector<ColumnId>{C::Hits, C::File, C::Code, C::Date}));
}

TEST_F(SortingTest, RowComparatorsFollowTheCurrentBooksViewAndAnswerFalseWithoutOne) {
    const RecordPtr a = makeHit({.file = "/a.htm"});
    const RecordPtr b = makeHit({.file = "/b.htm"});
    const FullViewRecord rowA(a), rowB(b);
    {
        // The inner block ends the book's life before the last checks, which need currentBook to
        // be null.
        RecordBook book;
        book.selectView(ViewType::Record, "");
        EXPECT_TRUE(rowLess(rowA, rowB));
        EXPECT_FALSE(rowLess(rowB, rowA));
        EXPECT_TRUE(groupLess(rowA, rowB));
        book.currentView->reverse = true;
        EXPECT_TRUE(rowLess(rowB, rowA));
        EXPECT_TRUE(groupLess(rowA, rowB)) << "grouping ignores reverse";
        book.currentView->sortOrder.clear();
        // With no keys left, neither row goes before the other, so they count as equal.
        EXPECT_FALSE(rowLess(rowA, rowB));
        EXPECT_FALSE(rowLess(rowB, rowA));
    }
    ASSERT_EQ(currentBook, nullptr);
    // Without a book there is no view to ask, and the comparators have to answer false instead of
    // following the null pointer.
    EXPECT_FALSE(rowLess(rowA, rowB));
    EXPECT_FALSE(groupLess(rowA, rowB));
}

}  // namespace
}  // namespace trawlex
