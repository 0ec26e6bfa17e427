// Which records a filter lets through, and in which order its tests decide.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "filters/Filter.h"
#include "ingest/Referrer.h"
#include "views/TestRecords.h"
#include "views/ViewRecord.h"

namespace trawlex {
namespace {

using C = ColumnId;
using testing::at;
using testing::HitFields;
using testing::makeHit;

class FilterTest : public testing::ProcessStateTest {};

// A filter with every criterion off, so each case switches on only what it tests.
Filter nothingSet() {
    Filter f;
    // Of the criteria tested here, these two are the ones a new filter has on, so clearing both is
    // enough.
    f.all = false;
    f.excludeImages = false;
    return f;
}

TEST_F(FilterTest, NewFilterIsGeneralWithAllAndExcludeImages) {
    const Filter f;
    EXPECT_EQ(f.name, "General");
    EXPECT_TRUE(f.all);
    EXPECT_TRUE(f.excludeImages);
    for (bool flag : {f.dateRange, f.includeFiles, f.excludeFiles, f.includeDomains, f.excludeDomains,
                      f.includeCodes, f.excludeCodes, f.filesOnly, f.pagesOnly, f.searchEngineOnly}) {
        EXPECT_FALSE(flag);
    }
    EXPECT_EQ(f.start, DateTime{});
    EXPECT_EQ(f.end, DateTime{});
}

struct PassCase {
    const char* name;
    std::function<void(Filter&)> setUp;
    HitFields hit;
    std::function<void(Record&)> adjust;  // record marks the fields cannot set
    bool passes;
};

// Sets one criterion on a filter that has nothing else set.
std::function<void(Filter&)> only(bool Filter::*flag) {
    // Replaces the whole filter before turning the flag on, so whatever it held before is gone.
    // The flag is captured by value because the lambda is called after only has returned.
    return [flag](Filter& f) {
        f = nothingSet();
        f.*flag = true;
    };
}

void markImage(Record& r) { r.isImage = true; }
void markPage(Record& r) { r.isPage = true; }
// Fills the adjust step where nothing is to be marked; an empty std::function would throw when
// called.
void noChange(Record&) {}

TEST_F(FilterTest, TestsDecideInTheirFixedOrder) {
    // The table fixes precedence through hits on which two criteria disagree. A 404 that include
    // codes would accept is still stopped by files only, and a code on the shared list is stopped
    // when exclude and include are both on. All decides before the others, so even the default
    // excludeImages has no effect while it is set.
    const PassCase cases[] = {
        {"the default filter passes images: All comes first", [](Filter&) {}, {}, markImage, true},
        {"All beats every other criterion",
         [](Filter& f) {
             f.all = true;
             f.filesOnly = f.pagesOnly = f.searchEngineOnly = f.includeFiles = f.includeCodes = true;
         },
         {.code = 404},
         noChange,
         true},
        {"images excluded once All is clear", [](Filter& f) { f.all = false; }, {}, markImage, false},
        {"non-images pass once All is clear", [](Filter& f) { f.all = false; }, {}, noChange, true},
        {"files only beats include codes",
         [](Filter& f) {
             f = nothingSet();
             f.filesOnly = f.includeCodes = true;
             f.codes = {404};
         },
         {.code = 404},
         noChange,
         false},
        {"files only passes 200", only(&Filter::filesOnly), {.code = 200}, noChange, true},
        {"pages only stops a non-page", only(&Filter::pagesOnly), {}, noChange, false},
        {"pages only passes a page", only(&Filter::pagesOnly), {}, markPage, true},
        {"search engine only stops a hit without search string",
         only(&Filter::searchEngineOnly), {}, noChange, false},
        {"search engine only passes a hit with one",
         only(&Filter::searchEngineOnly), {.search = "q"}, noChange, true},
        {"exclude codes beats include codes on the shared list",
         [](Filter& f) {
             f = nothingSet();
             f.excludeCodes = f.includeCodes = true;
             f.codes = {404};
         },
         {.code = 404},
         noChange,
         false},
        {"exclude files stops a listed file",
         [](Filter& f) {
             f = nothingSet();
             f.excludeFiles = true;
             f.files = {"/a.html"};
         },
         {.file = "/a.html"},
         noChange,
         false},
        {"exclude files passes others",
         [](Filter& f) {
             f = nothingSet();
             f.excludeFiles = true;
             // Matching is case-sensitive: the hit's /A.html is not this entry.
             f.files = {"/a.html"};
         },
         {.file = "/A.html"},
         noChange,
         true},
        {"include files with an empty list passes nothing",
         only(&Filter::includeFiles), {}, noChange, false},
        {"include files passes a listed file",
         [](Filter& f) {
             f = nothingSet();
             f.includeFiles = true;
             f.files = {"/b.html", "/index.html"};
         },
         {},
         noChange,
         true},
        {"include domains stops an unlisted domain",
         [](Filter& f) {
             f = nothingSet();
             f.includeDomains = true;
             f.domains = {"www.other.example"};
         },
         {},
         noChange,
         false},
        {"exclude domains stops a listed domain",
         [](Filter& f) {
             f = nothingSet();
             f.excludeDomains = true;
             f.domains = {"www.example.com"};
         },
         {},
         noChange,
         false},
        {"every include criterion must hold",
         [](Filter& f) {
             f = nothingSet();
             f.includeFiles = f.includeCodes = true;
             // The file matches and the code does not, 200 against 304, so meeting one include
             // criterion is not enough.
             f.files = {"/index.html"};
             f.codes = {304};
         },
         {.code = 200},
         noChange,
         false},
        {"exclude codes compares the code as unsigned",
         [](Filter& f) {
             f = nothingSet();
             f.excludeCodes = true;
             // The hit's code is negative while the list is unsigned: -1 converts to 4294967295
             // and so matches this entry.
             f.codes = {4294967295u};
         },
         {.code = -1},
         noChange,
         false},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.name);
        Filter f;
        c.setUp(f);
        // Has to come after setUp, which fills the lists: passes uses binary search and may miss
        // entries in an unsorted list.
        f.prepare();
        Record r = makeHit(c.hit);
        c.adjust(r);
        EXPECT_EQ(f.passes(r), c.passes);
        EXPECT_EQ(f(std::make_shared<Record>(r)), c.passes);
    }
}

TEST_F(FilterTest, DateRangeIncludesBothEndsOfTheDay) {
    Filter f = nothingSet();
    f.dateRange = true;
    // Both bounds belong to the range, so one day is written as 00:00:00 to 23:59:59. No prepare
    // is needed, as no list is used.
    f.start = at(5, 1, 2004, 0, 0, 0);
    f.end = at(5, 1, 2004, 23, 59, 59);
    // The last case, 5 February at 10:00, has a day number and a time that lie within the range;
    // it would get through if the month were left out of the comparison.
    struct {
        DateTime when;
        bool passes;
    } const cases[] = {
        {at(4, 1, 2004, 23, 59, 59), false},
        {at(5, 1, 2004, 0, 0, 0), true},
        {at(5, 1, 2004, 12, 30, 0), true},
        {at(5, 1, 2004, 23, 59, 59), true},
        {at(6, 1, 2004, 0, 0, 0), false},
        {at(5, 2, 2004, 10, 0, 0), false},  // a later month on the same day number
    };
    for (const auto& c : cases) {
        EXPECT_EQ(f.passes(makeHit({.when = c.when})), c.passes) << c.when.format(125, 0);
    }
}

TEST_F(FilterTest, DomainListsMatchTheDomainAtTheLevelInForce) {
    Filter f = nothingSet();
    f.excludeDomains = true;
    f.domains = {"example.com"};  // a partially resolved domain
    f.prepare();
    const Record hit = makeHit({.domain = "www.example.com", .partialDomain = "example.com"});

    domainLevel = 1;
    EXPECT_FALSE(f.passes(hit));
    domainLevel = 0;  // the domain as read, with its host prefix, is compared now
    EXPECT_TRUE(f.passes(hit));
}

TEST_F(FilterTest, PrepareSortsEveryListForTheBinarySearch) {
    using TextList = std::vector<std::string> Filter::*;
    // A list that passes searches has to be sorted by prepare. A new one belongs both there and
    // here, or lookups in it can fail without any error.
    const TextList lists[] = {&Filter::files, &Filter::domains, &Filter::ipAddresses, &Filter::referrers,
                              &Filter::requestTypes, &Filter::userAgentTexts, &Filter::searchStringTexts,
                              &Filter::entryPages, &Filter::entryReferrers, &Filter::entryReferrerDomains,
                              &Filter::entryRequestTypes, &Filter::entrySearchStrings, &Filter::exitPages};
    Filter f;
    // The expected order is by unsigned bytes: B (0x42) comes before a (0x61), and 0xE9 comes
    // last, where a signed comparison would put it ahead of the letters.
    for (TextList list : lists) f.*list = {"b", "a", "B", "\xE9", "ab", ""};
    // Duplicates are kept, and the codes compare as unsigned; as a signed number 4294967295 would
    // be -1 and come first.
    f.codes = {500, 200, 404, 200, 4294967295u};
    f.prepare();
    for (TextList list : lists) {
        EXPECT_EQ(f.*list, (std::vector<std::string>{"", "B", "a", "ab", "b", "\xE9"}));
    }
    EXPECT_EQ(f.codes, (std::vector<uint32_t>{200, 200, 404, 500, 4294967295u}));

    // After preparing, a value that sat at the end of the unsorted list is found.
    Filter include = nothingSet();
    include.includeCodes = true;
    // Left unsorted, a binary search for 200 would start at 404 or 302, find a larger value, turn
    // left and never reach the last entry.
    include.codes = {500, 404, 302, 200};
    include.prepare();
    EXPECT_TRUE(include.passes(makeHit({.code = 200})));
    EXPECT_FALSE(include.passes(makeHit({.code = 201})));
}

// Each drill-down criterion must find the records behind the row it came from,
// so the filter is given the texts the row shows for that column.
struct DrillDownCase {
    ColumnId column;
    bool Filter::*flag;
    std::vector<std::string> Filter::*list;
};

TEST_F(FilterTest, DrillDownCriteriaMatchTheTextsTheRowsShow) {
    const DrillDownCase cases[] = {
        {C::IpAddress, &Filter::ipAddressFlag, &Filter::ipAddresses},
        {C::Referrer, &Filter::referrerFlag, &Filter::referrers},
        {C::RequestType, &Filter::requestTypeFlag, &Filter::requestTypes},
        {C::UserAgent, &Filter::userAgentFlag, &Filter::userAgentTexts},
        {C::SearchString, &Filter::searchStringFlag, &Filter::searchStringTexts},
        {C::EntryPage, &Filter::entryPageFlag, &Filter::entryPages},
        {C::EntryReferrer, &Filter::entryReferrerFlag, &Filter::entryReferrers},
        {C::EntryReferrerDomain, &Filter::entryReferrerDomainFlag, &Filter::entryReferrerDomains},
        {C::EntryRequestType, &Filter::entryRequestTypeFlag, &Filter::entryRequestTypes},
        {C::EntrySearchString, &Filter::entrySearchStringFlag, &Filter::entrySearchStrings},
        {C::ExitPage, &Filter::exitPageFlag, &Filter::exitPages},
    };
    // Set before any row gives its texts, so that row and filter work at the same level.
    domainLevel = 1;
    Record entry = makeHit({.file = "/entry.html",
                            .referrer = "http://find.example/?q=nets",
                            .requestType = "POST",
                            .partialDomain = "find.example",
                            .search = "nets"});
    Record exit = makeHit({.file = "/exit.html"});
    // The entry hit is its own visit entry. Only entry is given a visitExit here, so the exit page
    // of inVisit has to be found by way of its visitEntry. These are plain pointers to locals,
    // which must therefore outlive the rows and filters that use them.
    entry.visitEntry = &entry;
    entry.visitExit = &exit;
    auto inVisit = std::make_shared<Record>(makeHit({.file = "/middle.html", .ip = "192.0.2.7"}));
    inVisit->visitEntry = &entry;
    // A hit without visit links: the entry and exit criteria must still match whatever text the
    // row shows for it.
    auto alone = std::make_shared<Record>(makeHit({.file = "/alone.html", .search = "solo"}));

    for (const RecordPtr& hit : {inVisit, alone}) {
        const FullViewRecord row(hit);
        for (const DrillDownCase& c : cases) {
            SCOPED_TRACE(columnInfo(c.column).heading + " of " + row.file());
            Filter f = nothingSet();
            f.*c.flag = true;
            f.*c.list = {"zz-not-this", row.columnText(c.column), "-"};
            f.prepare();
            EXPECT_TRUE(f.passes(*hit));

            // One character more must already fail, which shows that the whole text is compared
            // and that the criterion is in force at all.
            f.*c.list = {row.columnText(c.column) + "x"};
            f.prepare();
            EXPECT_FALSE(f.passes(*hit));
        }
    }
}

TEST_F(FilterTest, AllDrillDownCriteriaMustHold) {
    const Record hit = makeHit({.ip = "192.0.2.1", .requestType = "GET"});
    Filter f = nothingSet();
    f.ipAddressFlag = f.requestTypeFlag = true;
    f.ipAddresses = {"192.0.2.1"};
    f.requestTypes = {"HEAD"};
    f.prepare();
    EXPECT_FALSE(f.passes(hit));
    // A single entry is in order as it stands, so prepare is not called again.
    f.requestTypes = {"GET"};
    EXPECT_TRUE(f.passes(hit));
}

}  // namespace
}  // namespace trawlex
