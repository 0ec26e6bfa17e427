/*
 * Checks what a book shows in its views: the default view definitions, the grouped rows of the
 * summaries with their ranks and sums, the keys that decide which records share a row, and the
 * averages and daily totals of the total summary. A typical test puts hits into a RecordBook,
 * selects a view or applies the filter, and reads book.rows, so it covers the path from record to
 * displayed row. Those two calls renew the rows, so a reference taken from them must be used
 * before the next one. Settings such as showTextCodes and domainLevel lie outside the book and are
 * set before the grouping that depends on them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "book/GroupKeys.h"
#include "book/RecordBook.h"
#include "ingest/Referrer.h"
#include "ingest/SearchEngines.h"
#include "support/BookFixture.h"
#include "views/ViewRecord.h"

namespace trawlex {
namespace {

using testing::addHits;
using testing::at;
using testing::BookTest;
using testing::columnTexts;
using testing::Hit;
using testing::makeHit;
using C = ColumnId;

using SummariesTest = BookTest;

// One expected view. The order inside both vectors matters, because they are compared element by
// element: columns run left to right and sortOrder starts with the most significant column.
struct DefaultView {
    ViewType type;
    const char* name;
    std::vector<ColumnId> columns;
    std::vector<ColumnId> sortOrder;
};

TEST_F(SummariesTest, NewBookHasTheSixDefaultViews) {
    const std::vector<DefaultView> expected = {
        {ViewType::Record, "Default Records", {C::Date, C::File, C::Referrer, C::Code, C::Bytes},
         {C::Date, C::File, C::Referrer, C::Code, C::Bytes}},
        {ViewType::Summary, "File Summary", {C::File, C::Hits, C::Order, C::Bytes},
         {C::Order, C::File, C::Hits, C::Bytes}},
        {ViewType::Summary, "Domain Referrer Summary", {C::ReferrerDomain, C::Hits, C::Order, C::Bytes},
         {C::Order, C::ReferrerDomain, C::Hits, C::Bytes}},
        {ViewType::Summary, "Domain Summary by File", {C::File, C::ReferrerDomain, C::Hits, C::Order, C::Bytes},
         {C::Order, C::File, C::ReferrerDomain, C::Hits, C::Bytes}},
        {ViewType::Visits, "Entry Pages", {C::EntryPage, C::Hits, C::Order}, {C::Order, C::EntryPage, C::Hits}},
        {ViewType::TotalSummary, "Total Summary",
         {C::Description, C::Hits, C::TotalKBytes, C::MonthlyAvHits, C::MonthlyAvKBytes, C::DailyAvHits,
          C::DailyAvKBytes},
         {C::Description, C::Hits, C::TotalKBytes, C::MonthlyAvHits, C::MonthlyAvKBytes, C::DailyAvHits,
          C::DailyAvKBytes}},
    };
    RecordBook book;
    std::vector<const ViewDetails*> actual;
    // Flattening the lists in index order lets the test walk both sequences with one index. The
    // expected table must therefore keep its entries grouped by type in the order of viewsByType,
    // and by position within each type.
    for (const auto& list : book.viewsByType) {
        for (const ViewPtr& view : list) actual.push_back(view.get());
    }
    // Fatal on purpose: the loop below indexes actual[i] once per expected view and would run past
    // its end if views were missing.
    ASSERT_EQ(actual.size(), expected.size());
    std::size_t i = 0;
    for (const DefaultView& want : expected) {
        const auto& list = book.viewsByType[static_cast<int>(want.type)];
        // actual[i] comes from one of these same lists, so a null view has to stop the test here,
        // before the lines below dereference it.
        ASSERT_TRUE(std::find(list.begin(), list.end(), nullptr) == list.end());
        EXPECT_EQ(actual[i]->name, want.name);
        EXPECT_EQ(actual[i]->columns, want.columns) << want.name;
        EXPECT_EQ(actual[i]->sortOrder, want.sortOrder) << want.name;
        EXPECT_FALSE(actual[i]->reverse);
        // The lookup by name must find the view in the list of its own type; findView answers with
        // the end of the list when there is no match.
        EXPECT_TRUE(std::find(list.begin(), list.end(), book.findView(list, want.name)) != list.end());
        ++i;
    }
}

TEST_F(SummariesTest, OldDocumentsGetTheTotalSummaryViewOnItsOwnList) {
    RecordBook book;
    book.addTotalSummaryView();
    EXPECT_TRUE(book.viewsByType[2].empty());
    ASSERT_EQ(book.viewsByType[3].size(), 1u);
    EXPECT_EQ(book.viewsByType[3][0]->name, "Total Summary");
    book.addEntryPagesView();
    ASSERT_EQ(book.viewsByType[2].size(), 1u);
    EXPECT_EQ(book.viewsByType[2][0]->name, "Entry Pages");
}

// Both at() and the cast to a reference throw, so a missing row or a row of another kind fails the
// test instead of reading invalid memory. The result refers into book.rows and is valid only while
// those rows exist.
const SummaryViewRecord& summaryRow(const RecordBook& book, std::size_t i) {
    return dynamic_cast<const SummaryViewRecord&>(*book.rows.at(i));
}

// The hits arrive with /b.htm first, but the view sorts by Order, so the busier /a.htm leads: 3
// hits and 100 + 20 + 3 = 123 bytes. Different byte counts do not split a group, although Bytes is
// one of the shown columns.
TEST_F(SummariesTest, FileSummaryCountsAndSumsEachFile) {
    RecordBook book;
    addHits(book, {{.when = "2024-03-01 10:00:00", .file = "/b.htm", .bytes = 7},
                   {.when = "2024-03-01 10:01:00", .file = "/a.htm", .bytes = 100},
                   {.when = "2024-03-01 10:02:00", .file = "/a.htm", .bytes = 20},
                   {.when = "2024-03-01 10:03:00", .file = "/a.htm", .bytes = 3}});
    book.selectView(ViewType::Summary, "File Summary");
    ASSERT_EQ(book.rows.size(), 2u);
    EXPECT_EQ(summaryRow(book, 0).file(), "/a.htm");
    EXPECT_EQ(summaryRow(book, 0).hits(), 3u);
    EXPECT_EQ(summaryRow(book, 0).order(), 1u);
    EXPECT_EQ(summaryRow(book, 0).bytes(), 123u);
    EXPECT_EQ(summaryRow(book, 1).file(), "/b.htm");
    EXPECT_EQ(summaryRow(book, 1).hits(), 1u);
    EXPECT_EQ(summaryRow(book, 1).order(), 2u);
    EXPECT_EQ(summaryRow(book, 1).bytes(), 7u);
}

// Each hit's own count is an unsigned 32-bit value; their sum does not wrap.
TEST_F(SummariesTest, GroupBytesAddUpUnsigned32BitCountsWithoutWrapping) {
    RecordBook book;
    // Read as unsigned, -1 is 4294967295, and adding 2 gives 4294967297. A 32-bit sum would end at
    // 1, and a signed reading would give 1 as well.
    addHits(book, {{.file = "/a.htm", .bytes = -1}, {.file = "/a.htm", .bytes = 2}});
    book.selectView(ViewType::Summary, "File Summary");
    ASSERT_EQ(book.rows.size(), 1u);
    EXPECT_EQ(summaryRow(book, 0).bytes(), 4294967297u);
}

// 5,000 hits of 1 MiB are 5,242,880,000 bytes, beyond 32 bits: the summary
// row, its cell, the sort by Bytes, the visit rows and the total summary with
// its per-day totals all carry the true sum.
TEST_F(SummariesTest, FiveThousandHitsOfOneMebibyteSumPastFourGibibytes) {
    constexpr uint64_t Hits = 5000;
    constexpr uint64_t MiB = 1 << 20;
    constexpr uint64_t Sum = Hits * MiB;  // 947,912,704 after wrapping at 2^32
    constexpr int Other = 1'000'000'000;  // more than the wrapped sum, less than the true one
    std::vector<Hit> hits;
    // One hit per second, the last at 01:23:19, keeps the large file on a single day. The
    // addresses alternate between two visitors, so its hits do not all belong to one visitor.
    for (uint64_t i = 0; i < Hits; ++i) {
        char when[32];
        std::snprintf(when, sizeof when, "2024-03-01 %02d:%02d:%02d", static_cast<int>(i / 3600),
                      static_cast<int>(i / 60 % 60), static_cast<int>(i % 60));
        hits.push_back({.when = when, .file = "/big.iso", .ip = "10.0.0." + std::to_string(i % 2), .bytes = MiB});
    }
    hits.push_back({.when = "2024-03-02 10:00:00", .file = "/other.iso", .bytes = Other});
    RecordBook book;
    addHits(book, hits);

    book.selectView(ViewType::Summary, "File Summary");
    // The sort order is changed after the view was selected, so the rows have to be sorted again
    // explicitly. The larger sum comes first; with wrapped sums /other.iso would lead, as
    // 1,000,000,000 exceeds 947,912,704.
    book.currentView->sortOrder = {C::Bytes};
    book.sortRows();
    ASSERT_EQ(book.rows.size(), 2u);
    EXPECT_EQ(book.rows[0]->file(), "/big.iso");
    EXPECT_EQ(book.rows[0]->bytes(), Sum);
    EXPECT_EQ(book.rows[0]->columnText(C::Bytes), "5,242,880,000");
    EXPECT_EQ(book.rows[0]->columnInteger(C::Bytes), static_cast<long long>(Sum));
    EXPECT_EQ(book.rows[1]->bytes(), static_cast<uint64_t>(Other));

    book.selectView(ViewType::TotalSummary, "Total Summary");
    // The first line of the total summary is the one that counts every hit, so it includes the hit
    // of the second day as well.
    const auto& total = dynamic_cast<const TotalSummaryViewRecord&>(*book.rows.at(0));
    EXPECT_DOUBLE_EQ(total.totalKBytes(), static_cast<double>(Sum + Other) / 1024);
    Date first;
    ASSERT_TRUE(first.set(1, 3, 2024));
    // The first day holds only the hits on /big.iso. The per-day sum is checked separately because
    // it is stored apart from the line's own total and could wrap on its own.
    EXPECT_EQ(total.dailyTotals.at(first).bytes, Sum);
}

// Input and expected ranks of one case. Hits of 5, 2 and 5 sort to 5, 5, 2 and rank 1, 1, 3: equal
// counts share a rank, and the next count takes its position in the list rather than the next
// unused number.
struct RankCase {
    std::vector<int> hitsPerFile;  // file i gets this many hits
    std::vector<unsigned> orders;  // of the rows, busiest first
};

// GoogleTest finds this overload through the namespace of the parameter type and uses it to name
// the case in failure messages; it has to stay in the same namespace as RankCase.
void PrintTo(const RankCase& c, std::ostream* os) {
    *os << "hits per file";
    for (int n : c.hitsPerFile) *os << ' ' << n;
}

// BookTest already brings the test base class, so only the parameter interface is added.
// TestWithParam would bring in a second copy of that base.
class RankTest : public BookTest, public ::testing::WithParamInterface<RankCase> {};

TEST_P(RankTest, EqualCountsShareTheFirstPositionOfTheirRun) {
    RecordBook book;
    for (std::size_t file = 0; file < GetParam().hitsPerFile.size(); ++file) {
        for (int n = 0; n < GetParam().hitsPerFile[file]; ++n) {
            book.addRecord(makeHit({.file = "/f" + std::to_string(file) + ".htm"}));
        }
    }
    // The records were added one by one, so the filter has to run before the view is selected; the
    // summary is built from the records that pass it.
    book.applyFilter();
    book.selectView(ViewType::Summary, "File Summary");
    std::vector<unsigned> orders, hits;
    for (const RowPtr& row : book.rows) {
        orders.push_back(row->order());
        hits.push_back(row->hits());
    }
    EXPECT_EQ(orders, GetParam().orders);
    // Not descending from back to front means not rising from front to back. This ties the ranks
    // above to rows that really run from the busiest file to the least busy.
    EXPECT_TRUE(std::is_sorted(hits.rbegin(), hits.rend()));
}

INSTANTIATE_TEST_SUITE_P(Counts, RankTest,
                         ::testing::Values(RankCase{{5, 2, 5}, {1, 1, 3}}, RankCase{{1, 3, 2, 2}, {1, 2, 2, 4}},
                                           RankCase{{4}, {1}}, RankCase{{2, 2, 2}, {1, 1, 1}}));

TEST_F(SummariesTest, EntryPagesCountEachVisitOnceByItsEntry) {
    RecordBook book;
    addHits(book, {{.when = "2024-03-01 10:00:00", .file = "/index.htm", .ip = "1.1.1.1"},
                   {.when = "2024-03-01 10:01:00", .file = "/logo.gif", .ip = "1.1.1.1"},
                   {.when = "2024-03-01 10:02:00", .file = "/news.htm", .ip = "1.1.1.1"},
                   {.when = "2024-03-01 10:03:00", .file = "/index.htm", .ip = "1.1.1.1"},
                   {.when = "2024-03-01 10:04:00", .file = "/index.htm", .ip = "2.2.2.2"},
                   {.when = "2024-03-01 10:05:00", .file = "/news.htm", .ip = "3.3.3.3"},
                   {.when = "2024-03-01 10:06:00", .file = "/index.htm", .ip = "3.3.3.3"}});
    book.selectView(ViewType::Visits, "Entry Pages");
    EXPECT_EQ(columnTexts(book, C::EntryPage), (std::vector<std::string>{"/index.htm", "/news.htm"}));
    EXPECT_EQ(columnTexts(book, C::Hits), (std::vector<std::string>{"2", "1"}));
    EXPECT_EQ(columnTexts(book, C::Order), (std::vector<std::string>{"1", "2"}));
}

TEST_F(SummariesTest, AFilteredSummaryCountsOnlyTheFilteredHits) {
    RecordBook book;
    addHits(book, {{.file = "/a.htm"}, {.file = "/a.gif"}, {.file = "/a.gif"}});
    book.selectView(ViewType::Summary, "File Summary");
    EXPECT_EQ(book.rows.size(), 2u);
    book.filterSets[0]->all = false;  // images are excluded by default
    // No view is selected again: applying the filter alone must renew the rows of the current
    // view, which drop from two files to one.
    book.applyFilter();
    EXPECT_EQ(columnTexts(book, C::File), (std::vector<std::string>{"/a.htm"}));
}

TEST_F(SummariesTest, CodesShownAsTextGroupByTheirText) {
    RecordBook book;
    // Neither code has a text of its own: both show the unknown-code text.
    addHits(book, {{.code = 598}, {.code = 599}, {.code = 599}});
    // The first summary view is the File Summary selected below. Changing its columns changes what
    // the rows are grouped by, so the same view now groups by code instead of file.
    book.viewsByType[1][0]->columns = {C::Code, C::Hits};
    book.viewsByType[1][0]->sortOrder = {C::Code};
    book.selectView(ViewType::Summary, "File Summary");
    EXPECT_EQ(columnTexts(book, C::Code), (std::vector<std::string>{"598", "599"}));
    // The view is selected again because the grouping depends on this setting. As numbers, 598 and
    // 599 make two rows; as text they read the same and merge into one row of 1 + 2 = 3 hits.
    showTextCodes = true;
    book.selectView(ViewType::Summary, "File Summary");
    ASSERT_EQ(book.rows.size(), 1u);
    EXPECT_EQ(book.rows[0]->hits(), 3u);
}

// A hit that stops being a page keeps its visit link, and its old entry can
// join an earlier visit later, so a series of refreshes leaves chains of
// links. Every hit on the chain still shows the visit's one exit page and
// belongs to one Exit Page group.
TEST_F(SummariesTest, ALongChainOfVisitLinksIsStillOneExitPageGroup) {
    RecordBook book;
    std::vector<RecordPtr> chain = addHits(book, {{.file = "/0.htm"}, {.file = "/1.htm"}, {.file = "/2.htm"},
                                                  {.file = "/3.htm"}, {.file = "/4.htm"}, {.file = "/5.htm"},
                                                  {.file = "/6.htm"}, {.file = "/7.htm"}, {.file = "/8.htm"},
                                                  {.file = "/9.htm"}, {.file = "/10.htm"}, {.file = "/11.htm"}});
    // Each hit links to the one before it and the first links to itself, which ends the walk. From
    // the last hit it takes eleven steps to reach the true entry, and only that entry is given the
    // exit used below, so stopping early would yield a different exit page.
    for (std::size_t i = 1; i < chain.size(); ++i) chain[i]->visitEntry = chain[i - 1].get();
    chain[0]->visitEntry = chain[0].get();
    chain[0]->visitExit = chain[5].get();
    book.viewsByType[1][0]->columns = {C::ExitPage, C::Hits, C::Order};
    book.viewsByType[1][0]->sortOrder = {C::Order};
    book.selectView(ViewType::Summary, "File Summary");
    ASSERT_EQ(book.rows.size(), 1u);
    EXPECT_EQ(book.rows[0]->columnText(C::ExitPage), "/5.htm");
    EXPECT_EQ(book.rows[0]->hits(), 12u);
}

// A file a full table cannot keep is "Unknown ID" to the record, and the
// read and the visit pass must classify that same name: an image hit must not
// come out of the visit pass as an image and a page at once.
TEST_F(SummariesTest, AFileTheFullTableRefusedIsClassifiedByTheNameTheRecordHolds) {
    fileNames.setCapacity(fileNames.size() + 100);
    // The fillers use up exactly the 100 free places, provided none of their names is in the table
    // yet. The next new name is then refused, which the assertion on NoId below confirms before
    // anything else is checked.
    for (int i = 0; i < 100; ++i) fileNames.intern("/filler-" + std::to_string(i));
    RecordBook book;
    std::vector<RecordPtr> hits = addHits(book, {{.file = "/logo.gif"}});
    ASSERT_EQ(hits[0]->fileId, IdStringMap::NoId);
    EXPECT_FALSE(hits[0]->isImage && hits[0]->isPage);
    book.selectView(ViewType::TotalSummary, "Total Summary");
    const auto line = [&book](std::size_t i) { return book.rows.at(i)->hits(); };
    EXPECT_EQ(line(2) + line(3), 1u) << "counted as image " << line(2) << " and as page " << line(3);
}

// Records with values that tell apart, and values that only look different:
// ids without a text, texts that read like the missing-id text, empty texts,
// visits with and without exits.
std::vector<RecordPtr> variedRecords() {
    setSearchEngines({{"www.search.example.com", "q="}});
    std::vector<RecordPtr> records;
    // Five referrers by five files give 25 records, numbered by n in nested order. The other
    // fields change with different remainders of n, so they vary independently of the file. Code
    // 598 + n % 3, for instance, gives 598 at n = 0, 599 at n = 4 and 600 at n = 8.
    const char* referrers[] = {"-", "http://www.search.example.com/?q=a+b", "http://www.search.example.com/?q=",
                               "http://mail.other.example.org/x", "http://other.example.org/"};
    const char* files[] = {"/a.htm", "/A.htm", "", "Unknown ID", "/b.gif"};
    int n = 0;
    for (const char* referrer : referrers) {
        for (const char* file : files) {
            auto r = makeHit({.when = n % 3 ? "2024-03-01 10:00:00" : "2024-03-02 10:00:00",
                              .file = file,
                              .ip = n % 2 ? "1.1.1.1" : "2.2.2.2",
                              .code = n % 4 ? 200 : 598 + n % 3,
                              .referrer = referrer,
                              .requestType = n % 5 ? "GET" : "POST",
                              .userAgent = n % 2 ? "" : "agent"});
            records.push_back(r);
            ++n;
        }
    }
    // Record 3 now has no file id, while record 8 still holds a real file named "Unknown ID". Both
    // show the same text but reach it through different ids, which a key made from the bare id
    // would tell apart.
    records[3]->fileId = Record::NoId;
    records[4]->userAgentId = 60000;  // an id the table does not hold
    records[5]->searchStringId = 60001;
    // Visits: 0 enters a visit that 1 and 2 belong to, 7 its own; 9 has no exit.
    for (int i : {0, 1, 2}) records[i]->visitEntry = records[0].get();
    records[0]->visitExit = records[2].get();
    records[7]->visitEntry = records[7].get();
    // The exit is record 3, whose file id was removed above, so this visit has an exit whose page
    // has no text of its own. The links are raw pointers, so the returned vector must stay alive
    // as long as they are followed.
    records[7]->visitExit = records[3].get();
    records[9]->visitEntry = records[9].get();
    return records;
}

struct KeyCase {
    std::vector<ColumnId> columns;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << "columns";
    for (ColumnId column : c.columns) *os << ' ' << static_cast<uint32_t>(column);
}

class GroupKeyTest : public BookTest, public ::testing::WithParamInterface<KeyCase> {};

// Checks keys in both directions: equal keys for rows that compare equal, and different keys for
// rows that do not. A difference missed would merge groups, and one invented would split them.
// Each pair is tried in both orders and each record against itself.
TEST_P(GroupKeyTest, KeysAreEqualExactlyWhenTheRowsCompareEqual) {
    const std::vector<RecordPtr> records = variedRecords();
    std::vector<SummaryViewRecord> rows;
    // The rows are made once, before the settings change, so compareGroup is asked again under
    // every combination of text codes and domain level for the same rows.
    for (const RecordPtr& r : records) rows.emplace_back(*r);
    for (bool asText : {false, true}) {
        for (int level : {0, 1, 2}) {
            showTextCodes = asText;
            domainLevel = level;
            // The keys are made anew for each combination, after both settings are in place, so
            // that they are built under the same settings the comparison uses.
            GroupKeys keys(GetParam().columns);
            std::vector<std::vector<uint64_t>> made;
            for (const RecordPtr& r : records) {
                // make() fills a buffer owned by the caller, which must have room for width()
                // values.
                std::vector<uint64_t> key(keys.width());
                keys.make(*r, key.data());
                made.push_back(key);
            }
            int groups = 0;
            for (std::size_t a = 0; a < rows.size(); ++a) {
                for (std::size_t b = 0; b < rows.size(); ++b) {
                    const bool same = rows[a].compareGroup(GetParam().columns, rows[b]) == 0;
                    EXPECT_EQ(made[a] == made[b], same)
                        << "records " << a << " and " << b << ", level " << level << ", text codes " << asText;
                    // Counts the pairs that differ, each once because of a < b. Without it, a
                    // column set on which all records look alike would pass while proving only
                    // that equal rows get equal keys.
                    groups += a < b && !same;
                }
            }
            EXPECT_GT(groups, 0) << "the records must differ on these columns";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Columns, GroupKeyTest,
    ::testing::Values(KeyCase{{C::File, C::Hits, C::Order, C::Bytes}}, KeyCase{{C::ReferrerDomain}},
                      KeyCase{{C::Date, C::IpAddress}}, KeyCase{{C::Referrer, C::Code}}, KeyCase{{C::Code}},
                      KeyCase{{C::RequestType, C::UserAgent}}, KeyCase{{C::SearchString}},
                      KeyCase{{C::EntryPage, C::EntryReferrer}}, KeyCase{{C::EntryReferrerDomain, C::EntryRequestType}},
                      KeyCase{{C::EntrySearchString}}, KeyCase{{C::ExitPage}},
                      KeyCase{{C::MonthlyAvHits, C::Description, C::TotalKBytes, C::File}}));

// The total-summary lines by description.
const TotalSummaryViewRecord& line(const RecordBook& book, const std::string& description) {
    for (const RowPtr& row : book.rows) {
        const auto& total = dynamic_cast<const TotalSummaryViewRecord&>(*row);
        if (total.description == description) return total;
    }
    ADD_FAILURE() << "no line " << description;
    static const TotalSummaryViewRecord none;
    return none;
}

// `count` hits spread from the first day to the last day, 1024 bytes each.
void spreadHits(RecordBook& book, int count, const char* firstDay, const char* lastDay) {
    const Date first = at(firstDay).date;
    const int span = at(lastDay).date.daysSince(first);
    for (int i = 0; i < count; ++i) {
        auto r = makeHit({.bytes = 1024});
        // Integer steps put the first hit on the first day and the last exactly on the last day:
        // with 62 hits over a span of 30, i = 61 gives 61 * 30 / 61 = 30. A single hit is treated
        // apart because count - 1 would be a division by zero.
        r->dateTime.date = first.plusDays(count == 1 ? 0 : i * span / (count - 1));
        book.addRecord(r);
    }
    book.processVisits(DateTime{});
    book.sortRecords();
    // Filtering comes last because it renews the rows that line() reads, which must reflect the
    // visits and the sorted records.
    book.applyFilter();
}

// The expected averages are whole numbers cut off, not rounded. 100 hits from 1 March to 30 April
// cover 61 days: 100 / 61 gives 1 a day and 100 * 31 / 61 gives 50 a month. The month is thus not
// 31 times the already truncated daily value.
struct AverageCase {
    int hits;
    const char* firstDay;
    const char* lastDay;
    unsigned daily;
    unsigned monthly;
};

void PrintTo(const AverageCase& c, std::ostream* os) {
    *os << c.hits << " hits from " << c.firstDay << " to " << c.lastDay;
}

class AverageTest : public BookTest, public ::testing::WithParamInterface<AverageCase> {};

TEST_P(AverageTest, AveragesUseDaysFromFirstToLastAndMonthsOf31Days) {
    RecordBook book;
    const AverageCase& c = GetParam();
    spreadHits(book, c.hits, c.firstDay, c.lastDay);
    const TotalSummaryViewRecord& hits = line(book, "Hits");
    EXPECT_EQ(hits.hits(), static_cast<unsigned>(c.hits));
    EXPECT_EQ(hits.dailyAverageHits(), c.daily);
    EXPECT_EQ(hits.monthlyAverageHits(), c.monthly);
    EXPECT_DOUBLE_EQ(hits.totalKBytes(), c.hits);
    // KBytes averages keep their fraction while the daily hits are truncated, so they may differ
    // by up to one: 100 KBytes over 61 days are about 1.64 against 1.
    EXPECT_NEAR(hits.dailyAverageKBytes(), c.daily, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Spans, AverageTest,
                         ::testing::Values(AverageCase{62, "2024-03-01", "2024-03-31", 2, 62},
                                           AverageCase{30, "2024-03-01", "2024-03-30", 1, 31},
                                           AverageCase{100, "2024-03-01", "2024-04-30", 1, 50},
                                           AverageCase{10, "2024-03-01", "2024-03-01", 10, 310}));

TEST_F(SummariesTest, AMonthIsThirtyOneTimesTheSinglePrecisionThirtyFirst) {
    RecordBook book;
    spreadHits(book, 62, "2024-03-01", "2024-03-31");
    const TotalSummaryViewRecord& hits = line(book, "Hits");
    // 31 * (float)(1/31) is just below one, so a month's 62 KBytes come out just above 62.
    EXPECT_GT(hits.monthlyAverageKBytes(), 62.0);
    // Rounding to single precision is off by at most about 6e-8 of the value, roughly 4e-6 at 62,
    // so the tolerance leaves ample room yet still catches a month of a different length.
    EXPECT_NEAR(hits.monthlyAverageKBytes(), 62.0, 1e-4);
    EXPECT_DOUBLE_EQ(hits.dailyAverageKBytes(), 2.0);
}

TEST_F(SummariesTest, AnUndatedHitDoesNotStretchTheDays) {
    RecordBook book;
    spreadHits(book, 10, "2024-03-01", "2024-03-01");
    book.addRecord(testing::parsedHit("1.2.3.4 - - [not a date] \"GET /x.htm HTTP/1.0\" 200 10"));
    // Confirms that the unreadable date was left null, without which the test would prove nothing.
    // It must run before sorting, which may move the record away from the back.
    ASSERT_TRUE(book.records.back()->dateTime.date.isNull());
    book.sortRecords();
    book.applyFilter();
    const TotalSummaryViewRecord& hits = line(book, "Hits");
    EXPECT_EQ(hits.hits(), 11u);
    EXPECT_EQ(hits.dailyAverageHits(), 11u);
    // All 11 hits fall on a span of one day, so the month is 11 * 31 = 341. The undated hit counts
    // in the totals but must not serve as the first or last day.
    EXPECT_EQ(hits.monthlyAverageHits(), 341u);
}

TEST_F(SummariesTest, WithoutAnyDateTheAveragesStayZero) {
    RecordBook book;
    addHits(book, {{.when = ""}, {.when = ""}});
    const TotalSummaryViewRecord& hits = line(book, "Hits");
    EXPECT_EQ(hits.hits(), 2u);
    EXPECT_EQ(hits.dailyAverageHits(), 0u);
    EXPECT_EQ(hits.monthlyAverageHits(), 0u);
    // Compared exactly, because without a first and last day there is nothing to divide by and the
    // value must be plain zero.
    EXPECT_EQ(hits.dailyAverageKBytes(), 0.0);
    EXPECT_EQ(hits.monthlyAverageKBytes(), 0.0);
}

TEST_F(SummariesTest, EachLineCountsItsOwnKindOfHit) {
    RecordBook book;
    addHits(book, {{.when = "2024-03-01 10:00:00", .file = "/a.htm", .ip = "1.1.1.1", .bytes = 1024},
                   {.when = "2024-03-01 10:01:00", .file = "/a.gif", .ip = "1.1.1.1", .bytes = 2048},
                   {.when = "2024-03-01 10:02:00", .file = "/b.htm", .ip = "1.1.1.1", .code = 404, .bytes = 512},
                   {.when = "2024-03-02 09:00:00", .file = "/a.htm", .ip = "1.1.1.1", .bytes = 1024},
                   {.when = "2024-03-02 09:00:00", .file = "/a.css", .ip = "2.2.2.2", .code = 304, .bytes = 0},
                   {.when = "2024-03-02 09:30:00", .file = "/c.htm", .ip = "2.2.2.2", .bytes = -1}});
    struct Expected {
        const char* description;
        unsigned hits;
        double kbytes;
        DailyTotals days;
    };
    const double big = 4294967295.0;  // -1 bytes read as unsigned
    const uint64_t secondDay = 1024 + 4294967295ull;  // summed in 64 bits, not wrapped to 1023
    const Date first = at("2024-03-01").date, second = at("2024-03-02").date;
    const std::vector<Expected> expected = {
        {"Hits", 6, (1024 + 2048 + 512 + 1024 + big) / 1024, {{first, {3, 3584}}, {second, {3, secondDay}}}},
        {"Files", 4, (1024 + 2048 + 1024 + big) / 1024, {{first, {2, 3072}}, {second, {2, secondDay}}}},
        {"Images", 1, 2.0, {{first, {1, 2048}}}},
        {"Pages", 4, (1024 + 512 + 1024 + big) / 1024, {{first, {2, 1536}}, {second, {2, secondDay}}}},
        {"Visits", 3, 0.0, {{first, {1, 0}}, {second, {2, 0}}}},
    };
    ASSERT_EQ(book.rows.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& row = dynamic_cast<const TotalSummaryViewRecord&>(*book.rows[i]);
        EXPECT_EQ(row.description, expected[i].description) << "lines stay in category order";
        EXPECT_EQ(row.hits(), expected[i].hits) << row.description;
        EXPECT_DOUBLE_EQ(row.totalKBytes(), expected[i].kbytes) << row.description;
        // The size check together with the lookup of each expected date rules out extra days. A
        // day without a hit of the kind must have no entry, rather than one of zero: Images has
        // only the first day.
        ASSERT_EQ(row.dailyTotals.size(), expected[i].days.size()) << row.description;
        for (const auto& [date, total] : expected[i].days) {
            ASSERT_EQ(row.dailyTotals.count(date), 1u) << row.description;
            EXPECT_EQ(row.dailyTotals.at(date).hits, total.hits) << row.description;
            EXPECT_EQ(row.dailyTotals.at(date).bytes, total.bytes) << row.description;
        }
    }
    EXPECT_EQ(line(book, "Visits").dailyAverageHits(), 1u);  // 3 visits over 2 days
}

TEST_F(SummariesTest, TheTotalSummaryCountsHitsTheFilterHides) {
    RecordBook book;
    addHits(book, {{.file = "/a.htm"}, {.file = "/a.gif"}, {.file = "/b.gif"}});
    book.filterSets[0]->all = false;
    book.applyFilter();
    EXPECT_EQ(book.filteredRecords.size(), 1u);
    // The total summary counts from all records of the book, not from filteredRecords: one hit
    // passes the filter, yet Hits stays 3 and Images 2.
    EXPECT_EQ(line(book, "Hits").hits(), 3u);
    EXPECT_EQ(line(book, "Images").hits(), 2u);
}

TEST_F(SummariesTest, AnEmptyDatabaseShowsNoTotalSummaryLines) {
    RecordBook book;
    book.applyFilter();
    EXPECT_EQ(book.currentViewType, ViewType::TotalSummary);
    // With no records the lines are left out altogether, not shown with zeros, so code that reads
    // rows by index must allow for an empty list.
    EXPECT_TRUE(book.rows.empty());
}

}  // namespace
}  // namespace trawlex
