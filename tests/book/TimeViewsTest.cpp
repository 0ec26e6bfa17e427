// The built-in views of when people visit, and the Visits, Visitors and
// share measures, against counts worked out by hand from small fixtures.
#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "book/RecordBook.h"
#include "filters/FilterRules.h"
#include "support/BookFixture.h"
#include "views/BuiltInViews.h"
#include "views/ViewRecord.h"

namespace trawlex {
namespace {

using testing::addHits;
using testing::BookTest;
using testing::columnTexts;
using testing::Hit;
using C = ColumnId;

// Holds the book under test. The tests add their hits first, then select a view, and read the
// resulting rows either through texts() or directly from book.rows.
class TimeViewsTest : public BookTest {
protected:
    void SetUp() override {
        BookTest::SetUp();
        // Comes after the base SetUp so that it has the last word on the format. Expected texts
        // such as 2024/03/01 need the year first.
        options().dateFormat = YearMonthDay;
    }
    std::vector<std::string> texts(ColumnId column) { return columnTexts(book, column); }
    // A summary view of one's own, made current.
    void showSummary(std::vector<ColumnId> columns) {
        auto view = std::make_shared<ViewDetails>();
        view->name = "own";
        view->columns = columns;
        // The columns double as the sort order, so the leftmost one decides the order of the rows.
        // With File first, /big.zip comes before /index.htm.
        view->sortOrder = columns;
        book.viewsByType[static_cast<std::size_t>(ViewType::Summary)].push_back(view);
        // The view is found by its name, so it has to be in the Summary list before this call.
        book.selectView(ViewType::Summary, "own");
    }
    RecordBook book;
};

// A visit from 10.0.0.1 that begins before midnight and goes on after it, a
// second client with two user agents on the second day, and images that are
// hits but no visits.
const std::vector<Hit> acrossMidnight = {
    {.when = "2024-03-01 23:50:00", .file = "/index.htm", .ip = "10.0.0.1"},
    {.when = "2024-03-01 23:55:00", .file = "/logo.gif", .ip = "10.0.0.1"},
    {.when = "2024-03-02 00:10:00", .file = "/news.htm", .ip = "10.0.0.1"},
    {.when = "2024-03-02 09:00:00", .file = "/index.htm", .ip = "10.0.0.2", .userAgent = "Firefox"},
    {.when = "2024-03-02 09:01:00", .file = "/index.htm", .ip = "10.0.0.2", .userAgent = "Chrome"},
    {.when = "2024-03-02 11:00:00", .file = "/index.htm", .ip = "10.0.0.2", .userAgent = "Firefox"},
};

TEST_F(TimeViewsTest, DaysCountAVisitOnItsEntryDayAndAVisitorOnEveryDayItCame) {
    addHits(book, acrossMidnight);
    book.selectView(ViewType::Summary, "Days");
    ASSERT_NE(book.currentView, nullptr);
    EXPECT_EQ(book.currentView->name, "Days");
    EXPECT_EQ(texts(C::Day), (std::vector<std::string>{"2024/03/01", "2024/03/02"}));
    // The image at 23:55 is the second hit of the 1st. The four on the 2nd are the page at 00:10
    // and the three requests of 10.0.0.2.
    EXPECT_EQ(texts(C::Hits), (std::vector<std::string>{"2", "4"}));
    // The visit of 10.0.0.1 entered on the 1st; 10.0.0.2 made two visits on the
    // 2nd, the second more than 30 minutes after the first.
    EXPECT_EQ(texts(C::Visits), (std::vector<std::string>{"1", "2"}));
    // 10.0.0.1 on both days; 10.0.0.2 with two agents is two visitors.
    EXPECT_EQ(texts(C::Visitors), (std::vector<std::string>{"1", "3"}));
}

TEST_F(TimeViewsTest, AVisitsViewByDayCountsTheVisitsEnteringEachDay) {
    addHits(book, acrossMidnight);
    auto view = std::make_shared<ViewDetails>();
    view->name = "visits by day";
    // The same measures as in a summary, but in a view of type Visits, where the rows are built
    // from entry hits rather than from all hits.
    view->columns = {C::Day, C::Hits, C::Order, C::Visitors};
    view->sortOrder = {C::Day, C::Hits, C::Order, C::Visitors};
    book.viewsByType[static_cast<std::size_t>(ViewType::Visits)].push_back(view);
    book.selectView(ViewType::Visits, "visits by day");
    EXPECT_EQ(texts(C::Day), (std::vector<std::string>{"2024/03/01", "2024/03/02"}));
    // Three hits of the six begin a visit: 23:50 on the 1st, then 09:00 and 11:00 on the 2nd. The
    // hit at 09:01 continues the visit of 09:00 although its agent differs, since visits go by
    // address.
    EXPECT_EQ(texts(C::Hits), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(texts(C::Visitors), (std::vector<std::string>{"1", "1"}));
}

// Every hour of every day of March 2024 from one client, busier at 09:00 on
// weekdays: the counts follow from the calendar alone.
std::vector<Hit> aMonthOfHours() {
    std::vector<Hit> hits;
    for (int day = 1; day <= 31; ++day) {
        for (int hour = 0; hour < 24; ++hour) {
            char when[32];
            std::snprintf(when, sizeof when, "2024-03-%02d %02d:15:00", day, hour);
            // The last part of the address is the hour, so an address comes back at the same hour
            // on each day: 31 days of 24 hours give 744 hits, and no two hits of one day share an
            // address.
            hits.push_back({.when = when, .file = "/a.gif", .ip = "10.0.0." + std::to_string(hour)});
        }
    }
    return hits;
}

TEST_F(TimeViewsTest, HoursAndWeekdaysOfAMonthFollowTheCalendar) {
    addHits(book, aMonthOfHours());
    book.selectView(ViewType::Summary, "Hours of the Day");
    // Stops the test here if an hour is missing, because the loop below indexes rows 0 to 23
    // directly.
    ASSERT_EQ(book.rows.size(), 24u);
    for (std::size_t hour = 0; hour < 24; ++hour) {
        SCOPED_TRACE(hour);
        // Hours are padded to two digits, so row 9 reads 09 and row 10 reads 10.
        EXPECT_EQ(book.rows[hour]->columnText(C::Hour), (hour < 10 ? "0" : "") + std::to_string(hour));
        EXPECT_EQ(book.rows[hour]->hits(), 31u);
        EXPECT_EQ(book.rows[hour]->visitors(), 31u);  // one a day, summed over the days
        EXPECT_EQ(book.rows[hour]->visits(), 0u);     // images make no visits
    }
    book.selectView(ViewType::Summary, "Weekdays");
    // March 2024 begins on a Friday: Friday, Saturday and Sunday come five times.
    EXPECT_EQ(texts(C::Weekday), (std::vector<std::string>{"Monday", "Tuesday", "Wednesday", "Thursday", "Friday",
                                                           "Saturday", "Sunday"}));
    // A weekday that comes four times has 4 * 24 = 96 hits, one that comes five times 120.
    // Together that is 4 * 96 + 3 * 120 = 744, the whole month.
    EXPECT_EQ(texts(C::Hits), (std::vector<std::string>{"96", "96", "96", "96", "120", "120", "120"}));
    // 96 of 744 is 12.903 and 120 of 744 is 16.129, shown with one decimal. The rounded texts add
    // up to 99.9, so a check for a sum of 100 has to use the values and not the texts.
    EXPECT_EQ(texts(C::HitsPercent), (std::vector<std::string>{"12.9", "12.9", "12.9", "12.9", "16.1", "16.1", "16.1"}));
}

TEST_F(TimeViewsTest, SharesOfWhatIsShownSumToAHundred) {
    std::vector<Hit> hits = acrossMidnight;
    // One file far larger than the rest sets the two shares apart: it has 1 of 7 hits but 7777 of
    // 8377 bytes. The other six hits make up the remaining 600 bytes.
    hits.push_back({.when = "2024-03-03 12:00:00", .file = "/big.zip", .bytes = 7777});
    addHits(book, hits);
    showSummary({C::File, C::Hits, C::Order, C::HitsPercent, C::BytesPercent});
    double hitShares = 0;
    double byteShares = 0;
    for (const RowPtr& row : book.rows) {
        hitShares += row->columnValue(C::HitsPercent);
        byteShares += row->columnValue(C::BytesPercent);
    }
    EXPECT_NEAR(hitShares, 100.0, 1e-9);
    EXPECT_NEAR(byteShares, 100.0, 1e-9);
    // /index.htm: 4 of 7 hits, 400 of 8377 bytes.
    EXPECT_EQ(book.rows[0]->columnText(C::File), "/big.zip");
    // The tolerance allows for floating-point division and nothing more; a share rounded to one
    // decimal would fail.
    EXPECT_NEAR(book.rows[0]->bytesPercent(), 100.0 * 7777 / 8377, 1e-9);
    const auto index = std::find_if(book.rows.begin(), book.rows.end(),
                                    [](const RowPtr& r) { return r->columnText(C::File) == "/index.htm"; });
    // Keeps the next line from dereferencing the end iterator when the row is absent.
    ASSERT_NE(index, book.rows.end());
    EXPECT_NEAR((*index)->hitsPercent(), 100.0 * 4 / 7, 1e-9);

    // A filter shows fewer hits: the shares are of those.
    book.filterSets[0]->all = false;
    // The criterion is set while all is off, and prepare() follows once the file list is complete.
    // applyFilter() then rebuilds the rows of the view already selected, so no new selectView() is
    // needed.
    book.filterSets[0]->includeFiles = true;
    book.filterSets[0]->files = {"/index.htm", "/news.htm"};
    book.filterSets[0]->prepare();
    book.applyFilter();
    hitShares = 0;
    // Five hits are left, four of /index.htm and one of /news.htm, so the shares become 80 and 20.
    // Shares still taken of all seven hits would add up to about 71.
    for (const RowPtr& row : book.rows) hitShares += row->hitsPercent();
    EXPECT_EQ(book.rows.size(), 2u);
    EXPECT_NEAR(hitShares, 100.0, 1e-9);
}

// Visitors of a summary by file, counted here independently: one per
// (file, day, address, agent).
TEST_F(TimeViewsTest, VisitorsOfAnyGroupingAgreeWithACountOfDistinctClientsPerDay) {
    std::vector<Hit> hits;
    for (int i = 0; i < 400; ++i) {
        char when[32];
        // Day, file, address and agent repeat with periods 5, 7, 11 and 3, which mixes them
        // thoroughly. A few clients still come twice: i = 1 and i = 386 agree in day, file,
        // address and agent B, and must count as one visitor.
        std::snprintf(when, sizeof when, "2024-03-%02d %02d:%02d:00", 1 + i % 5, (i * 7) % 24, i % 60);
        hits.push_back({.when = when,
                        .file = "/p" + std::to_string(i % 7) + ".htm",
                        .ip = "10.0.0." + std::to_string(i % 11),
                        .userAgent = i % 3 == 0 ? "A" : "B"});
    }
    addHits(book, hits);
    std::map<std::string, std::set<std::tuple<std::string, std::string, std::string>>> expected;
    // The set drops repeated clients. The first ten characters of the time are the date, so the
    // same client on another day counts again.
    for (const Hit& hit : hits) expected[hit.file].insert({hit.when.substr(0, 10), hit.ip, hit.userAgent});
    showSummary({C::File, C::Hits, C::Order, C::Visitors});
    // Checked before the loop because operator[] on the map would quietly add an empty set for a
    // file that was not expected.
    ASSERT_EQ(book.rows.size(), expected.size());
    for (const RowPtr& row : book.rows) {
        EXPECT_EQ(row->visitors(), expected[row->columnText(C::File)].size()) << row->columnText(C::File);
    }

    // The same with the records out of date order, as a book never keeps them.
    std::reverse(book.filteredRecords.begin(), book.filteredRecords.end());
    // Rebuilds the rows from the filtered list just reversed. The count of visitors must come out
    // the same, so it may not depend on the hits of a day arriving in date order.
    book.buildSummaryView(false);
    for (const RowPtr& row : book.rows) {
        EXPECT_EQ(row->visitors(), expected[row->columnText(C::File)].size()) << row->columnText(C::File);
    }
}

TEST_F(TimeViewsTest, DetailsOfDaysWeeksOrMonthsShowTheHitsOfThoseDays) {
    std::vector<Hit> hits = acrossMidnight;
    hits.push_back({.when = "2024-03-04 08:00:00", .file = "/monday.htm"});
    hits.push_back({.when = "2024-04-01 08:00:00", .file = "/april.htm"});
    addHits(book, hits);
    const struct {
        const char* view;
        std::size_t row;
        std::size_t hits;
    } cases[] = {
        {"Days", 1, 4},    // 2 March
        {"Weekdays", 0, 8},  // Weekday has no criterion: every hit
        {"Months", 0, 7},  // March
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        // Each case starts again from the whole book, so no temporary filter carries over into the
        // next one.
        book.clearTemporaryFilter();
        book.applyFilter();
        book.selectView(ViewType::Summary, c.view);
        ASSERT_GT(book.rows.size(), c.row);
        // A copy, so the drill-down filter is derived from the current one without touching what
        // the book shows.
        const Filter current = *book.filterSets[0];
        const Filter drill = drillDownFilter(current, book.currentView->columns, {book.rows[c.row].get()});
        std::size_t passed = 0;
        // Runs over all records rather than the filtered ones, so the filter alone decides the
        // count; each bool adds 0 or 1.
        for (const RecordPtr& r : book.records) passed += drill.passes(*r);
        EXPECT_EQ(passed, c.hits);
    }
    auto weeks = std::make_shared<ViewDetails>();
    weeks->name = "weeks";
    weeks->columns = weeks->sortOrder = {C::Week, C::Hits, C::Order};
    // The plain index must be that of the Summary list, or selectView() below would not find the
    // view by its name.
    book.viewsByType[1].push_back(weeks);
    book.selectView(ViewType::Summary, "weeks");
    // 1 March 2024 is a Friday in week 9 and the 4th is the Monday that opens week 10. 1 April,
    // also a Monday, opens week 14. Weeks without hits have no row.
    ASSERT_EQ(texts(C::Week), (std::vector<std::string>{"2024-W09", "2024-W10", "2024-W14"}));
    // Two rows drill down together: the six hits of the first week and /monday.htm of the second
    // pass, the April hit does not.
    const Filter drill = drillDownFilter(*book.filterSets[0], weeks->columns, {book.rows[0].get(), book.rows[1].get()});
    std::size_t passed = 0;
    for (const RecordPtr& r : book.records) passed += drill.passes(*r);
    EXPECT_EQ(passed, 7u);  // 26 February to 10 March
}

TEST_F(TimeViewsTest, BuiltInViewsAreOfferedAfterTheOwnAndHiddenByAnOwnOfTheSameName) {
    std::vector<std::string> names;
    for (const ViewPtr& view : book.offeredViews(ViewType::Summary)) names.push_back(view->name);
    EXPECT_EQ(names, (std::vector<std::string>{"File Summary", "Domain Referrer Summary", "Domain Summary by File",
                                               "Days", "Hours of the Day", "Weekdays", "Months", "Browsers",
                                               "Operating Systems", "Devices", "Crawlers", "Countries"}));
    // Three views of the book's own come first, so position 3 is the first built-in one.
    const ViewPtr days = book.offeredViews(ViewType::Summary)[3];
    EXPECT_TRUE(book.isBuiltIn(days));

    const ViewPtr own = book.keepAsOwnView(ViewType::Summary, *days, "Days");
    EXPECT_FALSE(book.isBuiltIn(own));
    EXPECT_EQ(own->columns, days->columns);
    names.clear();
    for (const ViewPtr& view : book.offeredViews(ViewType::Summary)) names.push_back(view->name);
    // The same names in the same order, since the own Days now stands fourth and the built-in one
    // is left out. The names cannot tell the two apart, so the checks of isBuiltIn() and of the
    // pointer do.
    EXPECT_EQ(names, (std::vector<std::string>{"File Summary", "Domain Referrer Summary", "Domain Summary by File",
                                               "Days", "Hours of the Day", "Weekdays", "Months", "Browsers",
                                               "Operating Systems", "Devices", "Crawlers", "Countries"}));
    book.selectView(ViewType::Summary, "Days");
    EXPECT_EQ(book.currentView, own);
}

}  // namespace
}  // namespace trawlex
