// Database files written by earlier versions of the program: each layout
// change in the history is read as that version wrote it, and what older files
// lack is worked out or filled in on loading.
#include <gtest/gtest.h>

#include <charconv>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "book/ProcessState.h"
#include "book/RecordBook.h"
#include "core/Archive.h"
#include "core/IdStringMap.h"
#include "ingest/SearchEngines.h"
#include "support/OldFileWriter.h"

namespace trawlex {
namespace {

using namespace trawlex::testfiles;

// Gives the texts in the order of the ids, so that comparing the result checks a list's order as
// well as its contents.
std::vector<std::string> texts(const std::vector<StringId>& ids, const IdStringMap& table) {
    std::vector<std::string> out;
    for (StringId id : ids) out.push_back(textOr(table, id));
    return out;
}

// Turns columns back into the raw numbers a file holds, so that loaded views compare directly with
// the numbers given to the sample file.
std::vector<uint32_t> numbers(const std::vector<ColumnId>& columns) {
    std::vector<uint32_t> out;
    for (ColumnId c : columns) out.push_back(static_cast<uint32_t>(c));
    return out;
}

// "V1_021" for version 1.021: a test name part for each version.
std::string versionName(double version) {
    char text[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // so 1.021 gives "1.021" with no stray digits. It adds no terminating zero, so the end pointer
    // sets the length.
    const auto end = std::to_chars(text, text + sizeof text, version).ptr;
    std::string name = "V" + std::string(text, end);
    // A whole number comes out without a point: 1.0 gives "V1", which becomes "V1.0" here and
    // "V1_0" after the loop.
    if (name.find('.') == std::string::npos) name += ".0";
    // GoogleTest accepts only letters, digits and underscores in the name of a parameterised test,
    // so the point has to go.
    for (char& c : name) {
        if (c == '.') c = '_';
    }
    return name;
}

// Works for any case type with a version member. Names within a suite must differ, so two cases of
// one suite cannot share a version.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return versionName(info.param.version);
}

// Ids the sample files use.
enum : uint16_t { IndexPage = 1, Logo = 2, News = 3 };
// The stored domains have ids of their own, apart from the two referrer hosts, so a resolved
// domain read from the file cannot pass for the host it came from.
enum : uint16_t { NoReferrer = 1, SearchHost = 2, StoredPartial = 5, StoredFull = 6 };
enum : uint16_t { StoredTerms = 1 };

// Views a file of the version holds in the layout of its time.
void addSampleViews(BookFileModel& m) {
    if (m.version < V1_001) {
        // Four entries for the four old views, and a fifth that is ignored.
        m.oldColumns = {{0, 1}, {2, 9, 10}, {6, 9, 10}, {2, 6, 9, 10}, {7}};
        // The three lists run in parallel, one entry per view: entry 1 is columns {2, 9, 10}, sort
        // order {10, 2} and not reversed.
        m.oldSortOrders = {{1, 0}, {10, 2}, {10, 6}, {10, 2, 6}, {7}};
        m.oldReverse = {true, false, true, false, true};
        return;
    }
    // A list's position gives its view type: records first, then summaries. Files before 1.011
    // have just these two.
    m.viewLists = {{{"My Records", true, {0, 1}, {1, 0}}}, {{"Top Files", false, {2, 9, 10}, {10, 2}}}};
    if (m.version >= V1_011) {
        // The empty list holds the place of the Visits views, so that "Totals" lands at index 3.
        // Without it the totals would be read as Visits views.
        m.viewLists.push_back({});  // no Visits view yet
        m.viewLists.push_back({{"Totals", false, {15, 9}, {15, 9}}});
    }
}

// Four hits, the earliest stored last; the first is a search referral.
void addSampleRecords(BookFileModel& m) {
    m.fileNames = {{IndexPage, "/index.htm"}, {Logo, "/logo.gif"}, {News, "/news.htm"}};
    m.userAgents = {{1, "Mozilla/4.0"}};
    m.domainNames = {{NoReferrer, "- (no referrer)"}, {SearchHost, "www.search.example.com"}};
    FileRecord search{IndexPage, at(1, 3, 2004, 10, 0, 0), "http://www.search.example.com/find?q=web+log",
                      200, 1200, SearchHost, false, "10.0.0.1", "GET", 1};
    FileRecord image{Logo, at(1, 3, 2004, 10, 0, 5), "-", 200, 5000, NoReferrer, true, "10.0.0.1", "GET", 1};
    // Comes from the same address as the search hit, ten minutes later, so the two belong to one
    // visit even though this record has no user agent.
    FileRecord news{News, at(1, 3, 2004, 10, 10, 0), "-", 404, 0, NoReferrer, false, "10.0.0.1", "POST", NoId};
    FileRecord early{IndexPage, at(1, 3, 2004, 9, 0, 0), "-", 200, 1200, NoReferrer, false, "10.0.0.2", "GET", 1};
    m.records = {search, image, news, early};
    // Deliberately not in name order: a load that keeps the stored list gives "/news.htm" first,
    // one that sorts it gives "/index.htm" first.
    m.fileIds = {News, IndexPage, Logo};
    m.domainIds = {SearchHost, NoReferrer};
    if (m.version > V1_02) {
        // Stored values that differ from what the referrer would give, so
        // that reading them is told apart from working them out.
        m.domainNames.push_back({StoredPartial, "stored.partial"});
        m.domainNames.push_back({StoredFull, "stored.full"});
        m.searchStrings = {{StoredTerms, "stored terms"}};
        for (auto& r : m.records) {
            r.partialDomainId = StoredPartial;
            r.fullDomainId = StoredFull;
        }
        // Just the search referral gets a search string; the other three records stay without one.
        m.records[0].searchStringId = StoredTerms;
        m.partialDomainIds = {StoredPartial};
        m.fullDomainIds = {StoredFull};
    }
}

// The version must be set before the two calls, because both choose what to add by it. No filters
// are added here; the filter test supplies its own.
BookFileModel sampleFile(double version) {
    BookFileModel m;
    m.version = version;
    addSampleViews(m);
    addSampleRecords(m);
    return m;
}

// The string tables and the search engines belong to the process, not to the book, so they are
// reset before and after each test to keep one test's texts out of the next.
class OldVersionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetProcessState();
        // The book has to be made before the engines are set: making one reads the search-engine
        // file, which would replace the test's engine.
        book = std::make_unique<RecordBook>();
        setSearchEngines({{"search.example.com", "q="}});
        // Left over from an earlier document; the loaded file decides instead.
        searchStrings.intern("earlier search");
    }
    void TearDown() override {
        // The book goes first, while the tables that its records' ids refer to are still filled.
        book.reset();
        resetProcessState();
    }
    std::unique_ptr<RecordBook> book;
};

// One file version and where its derived values must come from: worked out from the referrer up to
// 1.02, read as stored from 1.021 on.
struct RecordCase {
    double version;
    bool valuesFromFile;  // search string and resolved domains as stored
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the case
// type. Failures then show the version instead of raw bytes.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << versionName(c.version); }

class RecordsByVersion : public OldVersionsTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(RecordsByVersion, RecordsReadBackInDateOrder) {
    loadBytes(*book, writeBookFile(sampleFile(GetParam().version)));

    // An assertion that stops the test, since the lines below index up to 3. By time the order is
    // early (9:00:00), search (10:00:00), image (10:00:05), news (10:10:00), although early is
    // stored last.
    ASSERT_EQ(book->records.size(), 4u);
    const Record& early = *book->records[0];
    const Record& search = *book->records[1];
    const Record& image = *book->records[2];
    const Record& news = *book->records[3];
    EXPECT_EQ(early.ipAddress.str(), "10.0.0.2");
    EXPECT_EQ(early.dateTime, at(1, 3, 2004, 9, 0, 0));
    EXPECT_EQ(search.fileName(), "/index.htm");
    EXPECT_EQ(search.referrer.str(), "http://www.search.example.com/find?q=web+log");
    EXPECT_EQ(search.bytes, 1200);
    EXPECT_EQ(textOr(userAgents, search.userAgentId), "Mozilla/4.0");
    EXPECT_EQ(textOr(domainNames, search.domainId), "www.search.example.com");
    EXPECT_TRUE(image.isImage);
    EXPECT_EQ(image.fileName(), "/logo.gif");
    EXPECT_EQ(news.code, 404);
    EXPECT_EQ(news.requestType.str(), "POST");
    // A record stored without an agent must come back with the table's own no-id value, not with a
    // number that could name a text.
    EXPECT_EQ(news.userAgentId, IdStringMap::NoId);
    // Visits are worked out again: the index and news pages form one visit.
    EXPECT_EQ(news.visitEntry, &search);
    // The links are compared by address, so they must point at the records the book holds after
    // sorting, and they must agree in both directions.
    EXPECT_EQ(search.visitExit, &news);
}

TEST_P(RecordsByVersion, SearchStringsAndResolvedDomainsAreReadOrWorkedOut) {
    loadBytes(*book, writeBookFile(sampleFile(GetParam().version)));

    ASSERT_EQ(book->records.size(), 4u);
    const Record& early = *book->records[0];
    const Record& search = *book->records[1];
    if (GetParam().valuesFromFile) {
        EXPECT_EQ(textOr(searchStrings, search.searchStringId), "stored terms");
        EXPECT_EQ(textOr(domainNames, search.partialDomainId), "stored.partial");
        EXPECT_EQ(textOr(domainNames, search.fullDomainId), "stored.full");
        EXPECT_EQ(texts(book->partialDomainIds, domainNames), std::vector<std::string>{"stored.partial"});
    } else {
        EXPECT_EQ(textOr(searchStrings, search.searchStringId), "web log");
        EXPECT_EQ(textOr(domainNames, search.partialDomainId), "search.example.com");
        EXPECT_EQ(textOr(domainNames, search.fullDomainId), "search.example");
        EXPECT_EQ(textOr(domainNames, early.partialDomainId), "- (no referrer)");
        EXPECT_EQ(early.searchStringId, IdStringMap::NoId);
        // Only what this file's records gave; nothing of the earlier document.
        EXPECT_EQ(searchStrings.size(), 1u);
    }
    // Holds for both kinds of file: loading must empty the table of what SetUp put there, whether
    // the new texts are stored or worked out.
    EXPECT_EQ(searchStrings.find("earlier search"), IdStringMap::NoId);
}

TEST_P(RecordsByVersion, DomainListsAreRebuiltForFilesBefore1021) {
    const double version = GetParam().version;
    loadBytes(*book, writeBookFile(sampleFile(version)));

    if (version < V1_021) {
        // Rebuilt, and all four lists then put in name order.
        EXPECT_EQ(texts(book->fileIds, fileNames), (std::vector<std::string>{"/index.htm", "/logo.gif", "/news.htm"}));
        EXPECT_EQ(texts(book->partialDomainIds, domainNames),
                  (std::vector<std::string>{"- (no referrer)", "search.example.com"}));
        EXPECT_EQ(texts(book->fullDomainIds, domainNames),
                  (std::vector<std::string>{"- (no referrer)", "search.example"}));
    } else {
        // From 1.021 on the lists are taken as stored, in the file's own order.
        EXPECT_EQ(texts(book->fileIds, fileNames), (std::vector<std::string>{"/news.htm", "/index.htm", "/logo.gif"}));
        EXPECT_EQ(texts(book->fullDomainIds, domainNames), std::vector<std::string>{"stored.full"});
    }
    EXPECT_EQ(book->domainIds.size(), 2u);
}

// The expected source changes between 1.02 and 1.021. The versions given as plain numbers, 1.015,
// 1.03 and 1.05, fall between or above the named ones, so they check that the reader compares
// ranges and not exact versions.
INSTANTIATE_TEST_SUITE_P(History, RecordsByVersion,
                         ::testing::Values(RecordCase{V1_0, false}, RecordCase{V1_001, false},
                                           RecordCase{V1_002, false}, RecordCase{V1_003, false},
                                           RecordCase{V1_01, false}, RecordCase{V1_011, false},
                                           RecordCase{1.015, false}, RecordCase{V1_02, false},
                                           RecordCase{V1_021, true}, RecordCase{1.03, true},
                                           RecordCase{V1_04, true}, RecordCase{1.05, true}),
                         caseName<RecordCase>);

struct ViewCase {
    double version;
    std::vector<std::string> recordViews, summaryViews, visitsViews, totalViews;
};

void PrintTo(const ViewCase& c, std::ostream* os) { *os << versionName(c.version); }

class ViewsByVersion : public OldVersionsTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(ViewsByVersion, ViewListsOfTheVersionAreCompletedOnLoading) {
    // A view of the user's own; files below 1.001 keep it, newer ones replace it.
    auto extra = std::make_shared<ViewDetails>();
    extra->name = "Extra";
    extra->columns = {ColumnId::UserAgent, ColumnId::Hits};
    // Index 1 is the list of summary views. The new view goes after the three the book starts
    // with.
    book->viewsByType[1].push_back(extra);

    loadBytes(*book, writeBookFile(sampleFile(GetParam().version)));

    EXPECT_EQ(viewNames(*book, ViewType::Record), GetParam().recordViews);
    EXPECT_EQ(viewNames(*book, ViewType::Summary), GetParam().summaryViews);
    EXPECT_EQ(viewNames(*book, ViewType::Visits), GetParam().visitsViews);
    EXPECT_EQ(viewNames(*book, ViewType::TotalSummary), GetParam().totalViews);
    // Both layouts of the sample give the first record view the same columns, order and direction,
    // so these checks need no case for the version.
    const ViewDetails& records = *book->viewsByType[0].front();
    EXPECT_EQ(numbers(records.columns), (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(numbers(records.sortOrder), (std::vector<uint32_t>{1, 0}));
    EXPECT_TRUE(records.reverse);
}

// A 1.0 file holds no view names, so the book's own names stay. Up to 1.01 there is no totals list
// and "Total Summary" is filled in; from 1.011 the file's "Totals" is used. The sample never holds
// a Visits view, so every row expects "Entry Pages".
INSTANTIATE_TEST_SUITE_P(
    History, ViewsByVersion,
    ::testing::Values(
        ViewCase{V1_0, {"Records"}, {"File Summary", "Domain Referrer Summary", "Domain Summary by File", "Extra"},
                 {"Entry Pages"}, {"Total Summary"}},
        ViewCase{V1_001, {"My Records"}, {"Top Files"}, {"Entry Pages"}, {"Total Summary"}},
        ViewCase{V1_01, {"My Records"}, {"Top Files"}, {"Entry Pages"}, {"Total Summary"}},
        ViewCase{V1_011, {"My Records"}, {"Top Files"}, {"Entry Pages"}, {"Totals"}},
        ViewCase{V1_04, {"My Records"}, {"Top Files"}, {"Entry Pages"}, {"Totals"}}),
    caseName<ViewCase>);

TEST_F(OldVersionsTest, OldViewBlockFillsTheFourViewsItNames) {
    loadBytes(*book, writeBookFile(sampleFile(V1_0)));

    const auto& summaries = book->viewsByType[1];
    // Entry 0 of the old block goes to the record view and entries 1 to 3 to these summaries in
    // turn, so summaries[1] has entry 2: sort order {10, 6}, reversed. The fifth entry must add
    // nothing.
    ASSERT_EQ(summaries.size(), 3u);
    EXPECT_EQ(numbers(summaries[0]->columns), (std::vector<uint32_t>{2, 9, 10}));
    EXPECT_EQ(numbers(summaries[1]->sortOrder), (std::vector<uint32_t>{10, 6}));
    EXPECT_TRUE(summaries[1]->reverse);
    EXPECT_EQ(numbers(summaries[2]->columns), (std::vector<uint32_t>{2, 6, 9, 10}));
    EXPECT_FALSE(summaries[2]->reverse);
}

TEST_F(OldVersionsTest, AVisitsViewInTheFileIsKept) {
    BookFileModel m = sampleFile(V1_04);
    // Fills the list the sample leaves empty, so the default "Entry Pages" must not be added
    // beside it.
    m.viewLists[2] = {{"Entry Referrers", false, {19, 9, 10}, {10, 19, 9}}};

    loadBytes(*book, writeBookFile(m));

    EXPECT_EQ(viewNames(*book, ViewType::Visits), std::vector<std::string>{"Entry Referrers"});
}

// What the filter sets must be after loading. The four flags are those of the first set whose
// outcome depends on the version.
struct FilterCase {
    double version;
    std::vector<std::string> names;
    int32_t currentFilter;
    bool excludeFiles, pagesOnly, filesOnly, searchEngineOnly;
};

void PrintTo(const FilterCase& c, std::ostream* os) { *os << versionName(c.version); }

class FiltersByVersion : public OldVersionsTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FiltersByVersion, FilterSetsAreReadAsTheVersionWroteThem) {
    // The book's own sets before loading: the first has a criterion old
    // layouts do not store.
    book->filterSets[0]->filesOnly = true;
    book->filterSets.push_back(std::make_shared<Filter>());
    book->filterSets[1]->name = "Prior";
    book->currentFilter = 1;
    BookFileModel m = sampleFile(GetParam().version);
    // Sets the criteria that came in at different versions, so each layout shows which it stores.
    // It leaves filesOnly alone: a true value after loading can come only from the book's earlier
    // set.
    FileFilter mine;
    mine.name = "Mine";
    mine.all = false;
    mine.excludeFiles = true;
    mine.includeCodes = true;
    mine.excludeImages = false;
    mine.dateRange = true;
    mine.start = at(1, 3, 2004, 0, 0, 0);
    mine.end = at(2, 3, 2004, 0, 0, 0);
    mine.files = {"/a.htm"};
    // The superseded lists hold other values than the current ones, so taking the wrong list
    // shows: the result must be "new.example" and 404, not "old.example" and 500.
    mine.supersededDomains = {"old.example"};
    mine.domains = {"new.example"};
    mine.supersededCodes = {500};
    mine.codes = {404};
    mine.pagesOnly = true;
    mine.searchEngineOnly = true;
    FileFilter second;
    second.name = "Second";
    m.filters = {mine, second};
    m.currentFilter = 1;

    loadBytes(*book, writeBookFile(m));

    std::vector<std::string> names;
    for (const auto& f : book->filterSets) names.push_back(f->name);
    EXPECT_EQ(names, GetParam().names);
    EXPECT_EQ(book->currentFilter, GetParam().currentFilter);
    const Filter& first = *book->filterSets.front();
    // Down to the codes, these criteria are expected alike from every version; the four after them
    // are compared with the case.
    EXPECT_FALSE(first.all);
    EXPECT_TRUE(first.includeCodes);
    EXPECT_FALSE(first.excludeImages);
    EXPECT_TRUE(first.dateRange);
    EXPECT_EQ(first.end, at(2, 3, 2004, 0, 0, 0));
    EXPECT_EQ(first.files, std::vector<std::string>{"/a.htm"});
    EXPECT_EQ(first.domains, std::vector<std::string>{"new.example"});
    EXPECT_EQ(first.codes, std::vector<uint32_t>{404});
    EXPECT_EQ(first.excludeFiles, GetParam().excludeFiles);
    EXPECT_EQ(first.pagesOnly, GetParam().pagesOnly);
    EXPECT_EQ(first.filesOnly, GetParam().filesOnly);
    EXPECT_EQ(first.searchEngineOnly, GetParam().searchEngineOnly);
}

// By these rows excludeFiles is stored from 1.003, pagesOnly from 1.02 and searchEngineOnly from
// 1.021. In the first two rows filesOnly stays true because the block is read over the existing
// set, while later files replace the sets.
INSTANTIATE_TEST_SUITE_P(
    History, FiltersByVersion,
    ::testing::Values(
        // One unnamed block read over the first set; the others and the index stay.
        FilterCase{V1_0, {"General", "Prior"}, 1, false, false, true, false},
        FilterCase{V1_001, {"General", "Prior"}, 1, false, false, true, false},
        FilterCase{V1_002, {"Mine", "Second"}, 1, false, false, false, false},
        FilterCase{V1_003, {"Mine", "Second"}, 1, true, false, false, false},
        FilterCase{V1_011, {"Mine", "Second"}, 1, true, false, false, false},
        FilterCase{V1_02, {"Mine", "Second"}, 1, true, true, false, false},
        FilterCase{V1_021, {"Mine", "Second"}, 1, true, true, false, true},
        FilterCase{V1_04, {"Mine", "Second"}, 1, true, true, false, true}),
    caseName<FilterCase>);

TEST_F(OldVersionsTest, Version102SavedAgainIsAVersion104FileWithWhatWasWorkedOut) {
    loadBytes(*book, writeBookFile(sampleFile(V1_02)));
    ArchiveWriter out;
    book->store(out);
    const std::string saved = out.bytes();

    // The file starts with its version as an eight-byte double, checked here byte by byte.
    EXPECT_EQ(saved.substr(0, 8), std::string("\xA4\x70\x3D\x0A\xD7\xA3\xF0\x3F", 8));
    // Clears the tables, so that the texts found below can come only from the saved bytes.
    resetProcessState();
    RecordBook reopened;
    setSearchEngines({});  // nothing can be worked out again: it must come from the file
    loadBytes(reopened, saved);
    ASSERT_EQ(reopened.records.size(), 4u);
    const Record& search = *reopened.records[1];
    EXPECT_EQ(textOr(searchStrings, search.searchStringId), "web log");
    EXPECT_EQ(textOr(domainNames, search.partialDomainId), "search.example.com");
    EXPECT_EQ(textOr(domainNames, search.fullDomainId), "search.example");
    // The list was rebuilt in name order when the 1.02 file was loaded; the saved file must bring
    // it back in that order.
    EXPECT_EQ(texts(reopened.fullDomainIds, domainNames),
              (std::vector<std::string>{"- (no referrer)", "search.example"}));
    // The view added on reading the old file was saved with it.
    EXPECT_EQ(viewNames(reopened, ViewType::Visits), std::vector<std::string>{"Entry Pages"});
}

}  // namespace
}  // namespace trawlex
