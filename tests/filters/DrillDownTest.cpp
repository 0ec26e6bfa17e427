// The drill-down filter: from chosen summary rows back to exactly the hits
// behind them, compared with what the book's own rows count.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "book/RecordBook.h"
#include "filters/FilterRules.h"
#include "support/BookFixture.h"
#include "views/ViewRecord.h"
#include "who/VisitorCache.h"

namespace trawlex {
namespace {

using C = ColumnId;
using testing::addHits;
using testing::at;

// Holds seven hits from three addresses over three days: three for /a.htm, two for /logo.gif and
// one each for /b.htm and /c.htm. A test picks summary rows with rowsWith, gets the hits behind
// them with drill, and compares these with the counts known from the data.
class DrillDownTest : public testing::BookTest {
protected:
    void SetUp() override {
        BookTest::SetUp();
        addHits(book, {{.when = "2024-03-01 10:00:00", .file = "/a.htm", .ip = "10.0.0.1",
                        .referrer = "http://www.one.com/x"},
                       {.when = "2024-03-01 10:01:00", .file = "/logo.gif", .ip = "10.0.0.1"},
                       {.when = "2024-03-01 10:02:00", .file = "/b.htm", .ip = "10.0.0.1", .code = 404},
                       {.when = "2024-03-02 09:00:00", .file = "/a.htm", .ip = "10.0.0.2",
                        .referrer = "http://www.two.com/y"},
                       {.when = "2024-03-02 09:05:00", .file = "/logo.gif", .ip = "10.0.0.2"},
                       {.when = "2024-03-03 12:00:00", .file = "/c.htm", .ip = "10.0.0.3",
                        .referrer = "http://www.one.com/z"},
                       {.when = "2024-03-03 12:01:00", .file = "/a.htm", .ip = "10.0.0.3", .code = 304}});
    }

    // The rows of a summary view whose first grouping value is one of `keys`.
    std::vector<const ViewRecord*> rowsWith(ColumnId column, const std::set<std::string>& keys) {
        // The pointers do not own the rows; they are good only while book.rows, or a copy of it,
        // still holds them.
        std::vector<const ViewRecord*> chosen;
        for (const RowPtr& row : book.rows) {
            if (keys.count(row->columnText(column))) chosen.push_back(row.get());
        }
        // Each key must match exactly one row. A key that is missing, or split over several rows
        // by a second grouping column, changes the count.
        EXPECT_EQ(chosen.size(), keys.size());
        return chosen;
    }

    unsigned hitsOf(const std::vector<const ViewRecord*>& rows) {
        unsigned hits = 0;
        for (const ViewRecord* row : rows) hits += row->hits();
        return hits;
    }

    // Applies the drill-down and returns the files of the hits it keeps.
    std::multiset<std::string> drill(const std::vector<const ViewRecord*>& rows) {
        // Built before the switch to the Record view, while currentView still has the columns the
        // rows were grouped by. The base is the set at currentFilter; tests edit set 0, so that
        // must be the current one for their settings to count.
        book.temporaryFilter = std::make_shared<Filter>(
            drillDownFilter(*book.filterSets[book.currentFilter], book.currentView->columns, rows));
        book.applyFilter();
        book.selectView(ViewType::Record, "");
        std::multiset<std::string> files;
        for (const RecordPtr& record : book.filteredRecords) files.insert(record->fileName());
        return files;
    }

    RecordBook book;
};

TEST_F(DrillDownTest, TwoFileRowsGiveExactlyTheHitsOfBothFiles) {
    book.selectView(ViewType::Summary, "File Summary");
    const auto rows = rowsWith(C::File, {"/a.htm", "/logo.gif"});
    // Counted before drilling, because the switch to the Record view replaces the rows these
    // pointers lead to.
    const unsigned counted = hitsOf(rows);
    const auto files = drill(rows);
    EXPECT_EQ(files.size(), counted);
    EXPECT_EQ(files, (std::multiset<std::string>{"/a.htm", "/a.htm", "/a.htm", "/logo.gif", "/logo.gif"}));
    ASSERT_EQ(book.rows.size(), files.size());
}

TEST_F(DrillDownTest, ImagesPassWhenTheSetWasOnAll) {
    Filter& general = *book.filterSets[0];
    ASSERT_TRUE(general.all && general.excludeImages);
    general.includeCodes = true;  // hidden by All; must not narrow the drill-down
    general.codes = {200};
    book.applyFilter();
    book.selectView(ViewType::Summary, "File Summary");
    // If the codes took effect, the /a.htm hit answered with 304 would drop out and leave 2
    // instead of 3; if excludeImages did, /logo.gif would count 0.
    const auto files = drill(rowsWith(C::File, {"/logo.gif", "/a.htm"}));
    EXPECT_EQ(files.count("/logo.gif"), 2u);
    EXPECT_EQ(files.count("/a.htm"), 3u);
}

// A date range the set holds while "All" is on is hidden by it: the
// drill-down loses All and the range with it, so the hits of every day pass.
TEST_F(DrillDownTest, ADateRangeHiddenUnderAllDoesNotNarrowTheDrillDown) {
    Filter& general = *book.filterSets[0];
    ASSERT_TRUE(general.all);
    general.dateRange = true;
    // Of the three /a.htm hits only the one at 09:00 on 2 March lies in this range, so a
    // drill-down that kept it would return one file instead of three.
    general.start = at("2024-03-02 00:00:00");
    general.end = at("2024-03-02 23:59:59");
    book.applyFilter();
    book.selectView(ViewType::Summary, "File Summary");
    const auto rows = rowsWith(C::File, {"/a.htm"});
    const Filter drilled = drillDownFilter(general, book.currentView->columns, rows);
    EXPECT_FALSE(drilled.all);
    EXPECT_FALSE(drilled.dateRange);
    EXPECT_EQ(drill(rows), (std::multiset<std::string>{"/a.htm", "/a.htm", "/a.htm"}));
}

TEST_F(DrillDownTest, DomainRowKeepsTheSetsFileAndDateCriteria) {
    Filter& set = *book.filterSets[0];
    set.all = false;
    set.excludeImages = false;
    set.excludeFiles = true;
    set.files = {"/c.htm"};
    set.excludeDomains = true;
    set.domains = {"www.one.com"};
    set.dateRange = true;
    set.start = at("2024-03-01 00:00:00");
    set.end = at("2024-03-03 23:59:59");
    book.applyFilter();
    // Index 1 is the place of ViewType::Summary, under which the view is selected below.
    book.viewsByType[1].push_back(std::make_shared<ViewDetails>());
    ViewDetails& domains = *book.viewsByType[1].back();
    domains.name = "Domains";
    domains.columns = {C::Hits, C::Order, C::ReferrerDomain};
    domains.sortOrder = domains.columns;
    book.selectView(ViewType::Summary, "Domains");

    // The set excluded www.one.com; no row can offer it, so drill on www.two.com.
    const Filter drilled = drillDownFilter(set, domains.columns, rowsWith(C::ReferrerDomain, {"www.two.com"}));
    EXPECT_TRUE(drilled.includeDomains);
    EXPECT_FALSE(drilled.excludeDomains);
    EXPECT_EQ(drilled.domains, std::vector<std::string>{"www.two.com"});
    EXPECT_TRUE(drilled.excludeFiles);
    EXPECT_TRUE(drilled.dateRange);
    EXPECT_EQ(drilled.end, set.end);
    EXPECT_EQ(drill(rowsWith(C::ReferrerDomain, {"www.two.com"})), std::multiset<std::string>{"/a.htm"});
}

TEST_F(DrillDownTest, EveryGroupingColumnBecomesACriterion) {
    book.viewsByType[1].push_back(std::make_shared<ViewDetails>());
    ViewDetails& view = *book.viewsByType[1].back();
    view.name = "Everything";
    // The twelve columns besides Hits, Order and Bytes each have a flag checked below.
    view.columns = {C::Hits, C::IpAddress, C::Code, C::Referrer, C::RequestType, C::UserAgent, C::SearchString,
                    C::EntryPage, C::EntryReferrer, C::EntryReferrerDomain, C::EntryRequestType,
                    C::EntrySearchString, C::ExitPage, C::Order, C::Bytes};
    view.sortOrder = view.columns;
    book.selectView(ViewType::Summary, "Everything");
    // Each row is one hit here (no two hits share every value), so drilling
    // into any one row must give back exactly that hit.
    ASSERT_EQ(book.rows.size(), book.filteredRecords.size());
    // A copy keeps the row objects alive, since book.rows is refilled as views are selected in the
    // loop.
    const std::vector<RowPtr> summary = book.rows;
    for (const RowPtr& row : summary) {
        book.selectView(ViewType::Summary, "Everything");
        // Starts from set 0 and the kept row, not from the temporary filter of the round before,
        // so criteria do not pile up.
        const Filter f = drillDownFilter(*book.filterSets[0], view.columns, {row.get()});
        EXPECT_TRUE(f.ipAddressFlag && f.includeCodes && f.referrerFlag && f.requestTypeFlag && f.userAgentFlag &&
                    f.searchStringFlag && f.entryPageFlag && f.entryReferrerFlag && f.entryReferrerDomainFlag &&
                    f.entryRequestTypeFlag && f.entrySearchStringFlag && f.exitPageFlag);
        EXPECT_FALSE(f.includeFiles || f.includeDomains);
        book.temporaryFilter = std::make_shared<Filter>(f);
        book.applyFilter();
        book.selectView(ViewType::Record, "");
        ASSERT_EQ(book.filteredRecords.size(), 1u) << row->file();
        EXPECT_EQ(book.filteredRecords.front()->dateTime, row->timestamp());
    }
}

// The row is built outside the book from a file no hit asked for. A value that matches nothing
// must give no hits, rather than a filter that is ignored.
TEST_F(DrillDownTest, RowsWhoseValuesMatchNothingGiveAnEmptyList) {
    book.selectView(ViewType::Summary, "File Summary");
    SummaryViewRecord stray(testing::makeHit({.file = "/never.htm"}));
    const auto files = drill({&stray});
    EXPECT_TRUE(files.empty());
}

// A default-built Filter is named General. Comparison is exact, so another case or a trailing
// space makes a new name, while a name of blanks alone is refused like an empty one.
TEST(FilterRulesTest, NamesAreUniqueByExactComparison) {
    std::vector<FilterPtr> sets{std::make_shared<Filter>()};
    EXPECT_TRUE(filterNameUsed(sets, "General"));
    EXPECT_FALSE(filterNameUsed(sets, "general"));
    EXPECT_EQ(filterNameRefusal(sets, "General"), "The name General has already been used");
    EXPECT_EQ(filterNameRefusal(sets, "General "), std::nullopt);
    EXPECT_EQ(filterNameRefusal(sets, ""), EmptyFilterNameText);
    EXPECT_EQ(filterNameRefusal(sets, "  "), EmptyFilterNameText);
    EXPECT_EQ(deleteFilterRefusal(sets), "Cannot delete the last filter.\nThere must always be at least one filter");
    sets.push_back(std::make_shared<Filter>());
    EXPECT_EQ(deleteFilterRefusal(sets), std::nullopt);
    EXPECT_EQ(deleteFilterQuestion("Pages"), "Delete Pages");
}

TEST(FilterRulesTest, OfferedCodesAndTheirTexts) {
    // With the codes in rising order, group starts at 0, 7, 15 and 33 leave 7 codes in the 200s, 8
    // in the 300s, 18 in the 400s and 6 in the 500s.
    const std::vector<unsigned>& codes = offeredCodes();
    ASSERT_EQ(codes.size(), 39u);
    EXPECT_EQ(codes.front(), 200u);
    EXPECT_EQ(codes[7], 300u);
    EXPECT_EQ(codes[15], 400u);
    EXPECT_EQ(codes[33], 500u);
    EXPECT_EQ(codes.back(), 505u);
    showTextCodes = false;
    EXPECT_EQ(codeChoiceText(404), "404");
    showTextCodes = true;
    EXPECT_EQ(codeChoiceText(404), "404 Not found");
    EXPECT_EQ(codeChoiceText(200), "200 OK");
    EXPECT_NE(codeChoiceText(404), codeChoiceText(403));
    // This switch is global, so it is turned off again for the tests that follow.
    showTextCodes = false;
    EXPECT_EQ(hostChoiceText("shop.example"), "shop.example");
    EXPECT_EQ(hostChoiceText(""), NoHostText);
}

// A row of a view grouped by a visitor column keeps the hits whose agent or
// address gives the row's value, as the row counted them.
TEST_F(DrillDownTest, VisitorColumnRowsGiveTheHitsTheyCounted) {
    auto rules = std::make_shared<AgentClassifier>();
    std::string error;
    // The one browser rule captures the name and the major number, so the agent Firefox/121 reads
    // as Firefox 121. Agents the rule does not match read as Other.
    ASSERT_TRUE(rules->rules.load("user_agent_parsers:\n  - regex: '(Firefox)/(\\d+)'\n"
                                  "os_parsers: []\ndevice_parsers: []\n",
                                  error));
    setVisitorCache(std::make_unique<VisitorCache>(rules, nullptr));
    // Both hits share an agent and an address, so they fall into one row even though the view also
    // groups by country.
    addHits(book, {{.when = "2024-03-04 08:00:00", .file = "/f.htm", .ip = "81.2.69.1", .userAgent = "Firefox/121"},
                   {.when = "2024-03-04 08:01:00", .file = "/g.htm", .ip = "81.2.69.1", .userAgent = "Firefox/121"}});
    auto browsers = std::make_shared<ViewDetails>();
    browsers->name = "Browsers";
    browsers->columns = {C::Browser, C::Country, C::Hits, C::Order};
    browsers->sortOrder = {C::Order, C::Browser, C::Country, C::Hits};
    book.viewsByType[static_cast<std::size_t>(ViewType::Summary)].push_back(browsers);
    book.selectView(ViewType::Summary, "Browsers");
    const auto firefox = rowsWith(C::Browser, {"Firefox 121"});
    ASSERT_EQ(hitsOf(firefox), 2u);
    EXPECT_EQ(drill(firefox), (std::multiset<std::string>{"/f.htm", "/g.htm"}));
    // Without this the book would still hold only the two Firefox hits, and there would be no
    // Other row to choose.
    book.temporaryFilter.reset();
    book.applyFilter();
    book.selectView(ViewType::Summary, "Browsers");
    // "Other" from private addresses: the first set's hits less the images the set leaves out.
    const auto others = rowsWith(C::Browser, {"Other"});
    EXPECT_EQ(drill(others).size(), hitsOf(others));
    // The cache is global too; later tests must not see these rules.
    resetVisitorCache();
}

}  // namespace
}  // namespace trawlex
