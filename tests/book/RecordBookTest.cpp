/*
 * Exercises the state a RecordBook keeps: the id lists of files and domains, the chosen view, the
 * filter sets with a drill-down filter laid over them, and the focus on one visit. Most tests fill
 * a book with made-up hits, change a public field or call one method, and then read the filtered
 * records, the rows or the texts of a column. Part of the state lies outside the book:
 * currentBook, domainLevel, the string maps and the options belong to the process. So the order in
 * which options are set and books are made and destroyed matters, and the last test checks the
 * reset of those globals.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "book/RecordBook.h"
#include "ingest/Referrer.h"
#include "ingest/SearchEngines.h"
#include "settings/Options.h"
#include "support/BookFixture.h"
#include "views/ColumnTable.h"
#include "views/ViewRecord.h"

namespace trawlex {
namespace {

using testing::addHits;
using testing::appendHits;
using testing::BookTest;
using testing::columnTexts;
using testing::domainNamesOf;
using testing::fileNamesOf;
using testing::makeHit;

using RecordBookTest = BookTest;

TEST_F(RecordBookTest, NewBookStartsWithGeneralAndShowsTheTotalSummary) {
    RecordBook book;
    ASSERT_EQ(book.filterSets.size(), 1u);
    EXPECT_EQ(book.filterSets[0]->name, "General");
    EXPECT_TRUE(book.filterSets[0]->all);
    EXPECT_EQ(book.currentFilter, 0);
    EXPECT_EQ(book.temporaryFilter, nullptr);
    EXPECT_EQ(book.currentViewType, ViewType::TotalSummary);
    ASSERT_NE(book.currentView, nullptr);
    EXPECT_EQ(book.currentView->name, "Total Summary");
    // Compares the pointers, not the names: currentView is one of the views held in viewsByType,
    // so a change made through it changes the stored view too. Index 3 is where the TotalSummary
    // views stand.
    EXPECT_EQ(book.currentView, book.viewsByType[3].front());
    EXPECT_EQ(book.visitFocus, nullptr);
    EXPECT_FALSE(book.visitFocusShown);
    EXPECT_EQ(currentBook, &book);
    EXPECT_TRUE(book.records.empty());
    EXPECT_TRUE(book.rows.empty());
}

TEST_F(RecordBookTest, NewBookReadsTheSearchEnginesAndTakesTheDomainLevelFromTheOptions) {
    // The option has to be set before the book is made, because making the book is what carries it
    // over into domainLevel.
    options().domainResolution = 2;
    RecordBook book;
    EXPECT_EQ(domainLevel, 2);
    EXPECT_FALSE(searchEngines.empty());
}

TEST_F(RecordBookTest, OnlyTheCurrentBookClearsCurrentBookWhenDestroyed) {
    auto older = std::make_unique<RecordBook>();
    auto newer = std::make_unique<RecordBook>();
    EXPECT_EQ(currentBook, newer.get());
    // The older book goes while currentBook points to the newer one. A destructor that cleared the
    // pointer without comparing it first would leave the newer book alive but no longer current.
    older.reset();
    EXPECT_EQ(currentBook, newer.get());
    newer.reset();
    EXPECT_EQ(currentBook, nullptr);
}

TEST_F(RecordBookTest, IdListsHoldEachFileAndDomainOnceInOrderOfFirstUse) {
    RecordBook book;
    // The second /b.htm and the second /a.htm add nothing, and /b.htm stays first because it was
    // used first, although /a.htm sorts before it.
    appendHits(book, {{.file = "/b.htm", .referrer = "http://www.one.example.com/x"},
                      {.file = "/a.htm", .referrer = "http://www.one.example.com/y"},
                      {.file = "/b.htm", .referrer = "http://news.two.example.org/"},
                      {.file = "/a.htm", .referrer = "http://www.one.example.com/x"}});
    EXPECT_EQ(fileNamesOf(book.fileIds), (std::vector<std::string>{"/b.htm", "/a.htm"}));
    EXPECT_EQ(domainNamesOf(book.domainIds),
              (std::vector<std::string>{"www.one.example.com", "news.two.example.org"}));
    // The four hits carry three different referrers, but those ending in /x and /y share a host
    // and count once: the path plays no part in these lists.
    EXPECT_EQ(book.partialDomainIds.size(), 2u);
    EXPECT_EQ(book.fullDomainIds.size(), 2u);
    EXPECT_EQ(book.records.size(), 4u);
}

TEST_F(RecordBookTest, IdListsStayFreeOfDuplicatesWhenReplacedFromOutside) {
    RecordBook book;
    appendHits(book, {{.file = "/a.htm"}, {.file = "/b.htm"}});
    // As loading a document does: the lists are moved in whole.
    std::vector<StringId> loaded{fileNames.find("/b.htm")};
    book.fileIds = std::move(loaded);
    // /b.htm is in the list moved in and must not be added twice. /a.htm was only in the list that
    // was replaced, so it has to be added again; a set of known ids remembered from before the
    // move would wrongly skip it.
    appendHits(book, {{.file = "/b.htm"}, {.file = "/c.htm"}, {.file = "/a.htm"}});
    EXPECT_EQ(fileNamesOf(book.fileIds), (std::vector<std::string>{"/b.htm", "/c.htm", "/a.htm"}));

    book.clearContents();
    EXPECT_TRUE(book.fileIds.empty());
    // /c.htm was listed before the clearing, so this also fails if clearContents empties the list
    // but leaves behind a note of what it held.
    appendHits(book, {{.file = "/c.htm"}});
    EXPECT_EQ(fileNamesOf(book.fileIds), (std::vector<std::string>{"/c.htm"}));
}

TEST_F(RecordBookTest, ValueListsSortByNameWithoutRegardToCase) {
    RecordBook book;
    appendHits(book, {{.file = "/b.htm", .referrer = "http://Zeta.example.com/"},
                      {.file = "/C.htm", .referrer = "http://alpha.example.com/"},
                      {.file = "/a.htm", .referrer = "http://Beta.example.com/"}});
    // A comparison by bytes would put /C.htm first, as 'C' is 67 and 'a' is 97. The lists ignore
    // case, unlike recordLess, which orders the records.
    book.sortValueLists();
    EXPECT_EQ(fileNamesOf(book.fileIds), (std::vector<std::string>{"/a.htm", "/b.htm", "/C.htm"}));
    EXPECT_EQ(domainNamesOf(book.domainIds),
              (std::vector<std::string>{"alpha.example.com", "Beta.example.com", "Zeta.example.com"}));
}

TEST_F(RecordBookTest, RebuildingValueListsKeepsOnlyWhatTheRecordsStillUse) {
    RecordBook book;
    appendHits(book, {{.file = "/b.htm", .referrer = "http://www.gone.example.com/"},
                      {.file = "/a.htm"},
                      {.file = "/gone.htm"}});
    // Changing records directly leaves the lists as they were until rebuildValueLists runs. What
    // remains is /a.htm, followed by the /B.htm added below.
    book.records.pop_back();
    book.records.erase(book.records.begin());
    book.records.push_back(makeHit({.file = "/B.htm"}));
    book.rebuildValueLists();
    // The list shows /B.htm and not the /b.htm of the erased record: names that differ only in
    // case have ids of their own.
    EXPECT_EQ(fileNamesOf(book.fileIds), (std::vector<std::string>{"/a.htm", "/B.htm"}));
    EXPECT_EQ(domainNamesOf(book.domainIds), (std::vector<std::string>{"- (no referrer)"}));
    // A file the rebuilt list lacks is added again, once.
    appendHits(book, {{.file = "/gone.htm"}, {.file = "/gone.htm"}, {.file = "/a.htm"}});
    EXPECT_EQ(fileNamesOf(book.fileIds), (std::vector<std::string>{"/a.htm", "/B.htm", "/gone.htm"}));
}

TEST_F(RecordBookTest, ClearContentsKeepsViewsAndFilterSets) {
    RecordBook book;
    addHits(book, {{.file = "/a.htm"}});
    book.filterSets.push_back(std::make_shared<Filter>());
    book.clearContents();
    EXPECT_TRUE(book.records.empty());
    EXPECT_TRUE(book.filteredRecords.empty());
    EXPECT_TRUE(book.rows.empty());
    EXPECT_TRUE(book.fileIds.empty() && book.domainIds.empty() && book.partialDomainIds.empty() &&
                book.fullDomainIds.empty());
    // These are General, which a new book brings along, and the set added above.
    EXPECT_EQ(book.filterSets.size(), 2u);
    EXPECT_EQ(book.viewsByType[1].size(), 3u);
}

// A request to selectView and the name of the view it has to end on. The two names differ where
// the request matches no view of that type.
struct ViewChoice {
    ViewType type;
    std::string name;
    std::string shown;
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stay beside
// ViewChoice. Without it a failing case would be printed as raw bytes.
void PrintTo(const ViewChoice& c, std::ostream* os) {
    *os << "type " << static_cast<uint32_t>(c.type) << " \"" << c.name << '"';
}

class SelectViewTest : public BookTest, public ::testing::WithParamInterface<ViewChoice> {};

TEST_P(SelectViewTest, FallsBackToTheFirstViewOfTheType) {
    RecordBook book;
    const ViewChoice& choice = GetParam();
    book.selectView(choice.type, choice.name);
    EXPECT_EQ(book.currentViewType, choice.type);
    ASSERT_NE(book.currentView, nullptr);
    EXPECT_EQ(book.currentView->name, choice.shown);
}

// Names are matched exactly and only within the type asked for: "domain referrer summary" differs
// in case alone and still falls back to File Summary, and "Entry Pages" asked of TotalSummary
// gives Total Summary, though Visits has a view of that name.
INSTANTIATE_TEST_SUITE_P(
    Names, SelectViewTest,
    ::testing::Values(ViewChoice{ViewType::Summary, "Domain Referrer Summary", "Domain Referrer Summary"},
                      ViewChoice{ViewType::Summary, "No Such View", "File Summary"},
                      ViewChoice{ViewType::Summary, "domain referrer summary", "File Summary"},
                      ViewChoice{ViewType::Summary, "Domain Summary by File", "Domain Summary by File"},
                      ViewChoice{ViewType::Record, "", "Default Records"},
                      ViewChoice{ViewType::Visits, "Entry Pages", "Entry Pages"},
                      ViewChoice{ViewType::TotalSummary, "Entry Pages", "Total Summary"}));

TEST_F(RecordBookTest, SelectViewBuildsTheRowsOfTheChosenType) {
    RecordBook book;
    addHits(book, {{.file = "/a.htm"}, {.when = "2024-03-01 10:01:00", .file = "/a.htm"},
                   {.when = "2024-03-01 10:02:00", .file = "/b.htm"}});
    EXPECT_EQ(book.rows.size(), 5u);  // the five total-summary lines
    // The same three hits make three rows as records, two as files and one as entry pages, so rows
    // left over from the view before would show up in each of these checks.
    book.selectView(ViewType::Record, "Default Records");
    EXPECT_EQ(book.rows.size(), 3u);
    book.selectView(ViewType::Summary, "File Summary");
    EXPECT_EQ(columnTexts(book, ColumnId::File), (std::vector<std::string>{"/a.htm", "/b.htm"}));
    book.selectView(ViewType::Visits, "Entry Pages");
    EXPECT_EQ(columnTexts(book, ColumnId::EntryPage), (std::vector<std::string>{"/a.htm"}));
}

TEST_F(RecordBookTest, VisitFocusAppliesToTheNextSelectionOnly) {
    RecordBook book;
    auto hits = addHits(book, {{.when = "2024-03-01 10:00:00", .file = "/a.htm", .ip = "1.1.1.1"},
                               {.when = "2024-03-01 10:05:00", .file = "/b.htm", .ip = "2.2.2.2"},
                               {.when = "2024-03-01 10:10:00", .file = "/c.htm", .ip = "1.1.1.1"},
                               {.when = "2024-03-01 10:11:00", .file = "/d.gif", .ip = "1.1.1.1"}});
    book.setVisitFocus(hits[0].get());
    book.selectView(ViewType::Record, "Default Records");
    // /b.htm comes from another address. /d.gif comes from the focused one, yet the focus leaves
    // it out; the same view without a focus lists it, as the four rows below show.
    EXPECT_EQ(columnTexts(book, ColumnId::File), (std::vector<std::string>{"/a.htm", "/c.htm"}));
    EXPECT_TRUE(book.visitFocusShown);

    // Asking for the view already shown must not be skipped as no change, since this second
    // selection is what ends the focus and brings back the other rows.
    book.selectView(ViewType::Record, "Default Records");
    EXPECT_EQ(book.visitFocus, nullptr);
    EXPECT_FALSE(book.visitFocusShown);
    EXPECT_EQ(book.rows.size(), 4u);
}

// A drill-down filter that lets through the hits of one file only.
FilterPtr onlyFile(const std::string& file) {
    auto filter = std::make_shared<Filter>();
    // With all left on, the list of files would not count. Excluding images is turned off so that
    // the name alone decides, even if it is that of an image.
    filter->all = false;
    filter->excludeImages = false;
    filter->includeFiles = true;
    filter->files = {file};
    return filter;
}

struct TemporaryFilterCase {
    ViewType type;
    bool kept;
};

void PrintTo(const TemporaryFilterCase& c, std::ostream* os) { *os << "type " << static_cast<uint32_t>(c.type); }

class TemporaryFilterTest : public BookTest, public ::testing::WithParamInterface<TemporaryFilterCase> {};

TEST_P(TemporaryFilterTest, SummariesDropTheDrillDownFilterOtherViewsKeepIt) {
    RecordBook book;
    addHits(book, {{.file = "/a.htm"}, {.when = "2024-03-01 11:00:00", .file = "/b.htm"}});
    book.temporaryFilter = onlyFile("/a.htm");
    book.applyFilter();
    // Makes sure the drill-down filter is in force before the view changes; otherwise the cases
    // that drop it would prove nothing.
    ASSERT_EQ(book.filteredRecords.size(), 1u);

    book.selectView(GetParam().type, "");
    EXPECT_EQ(book.temporaryFilter != nullptr, GetParam().kept);
    // Clearing the pointer is not enough. The records have to be filtered again with the current
    // set, which brings /b.htm back and makes two, or the summary would cover a single file.
    EXPECT_EQ(book.filteredRecords.size(), GetParam().kept ? 1u : 2u);
}

INSTANTIATE_TEST_SUITE_P(Types, TemporaryFilterTest,
                         ::testing::Values(TemporaryFilterCase{ViewType::Record, true},
                                           TemporaryFilterCase{ViewType::TotalSummary, true},
                                           TemporaryFilterCase{ViewType::Summary, false},
                                           TemporaryFilterCase{ViewType::Visits, false}));

TEST_F(RecordBookTest, FilterSetsAreFoundByExactName) {
    RecordBook book;
    auto second = std::make_shared<Filter>();
    second->name = "Pages";
    book.filterSets.push_back(second);
    // The result is an index into filterSets, where General stands at 0 and the pushed set at 1.
    // -1 means no match, and neither another case nor a mere prefix counts as one.
    EXPECT_EQ(book.findFilter("General"), 0);
    EXPECT_EQ(book.findFilter("general"), -1);
    EXPECT_EQ(book.findFilter("Pages"), 1);
    EXPECT_EQ(book.findFilter("Page"), -1);
}

TEST_F(RecordBookTest, SelectFilterDropsTheDrillDownFilterAndKeepsTheSetWhenNotFound) {
    RecordBook book;
    auto second = std::make_shared<Filter>();
    second->name = "Pages";
    book.filterSets.push_back(second);

    book.temporaryFilter = onlyFile("/a.htm");
    EXPECT_EQ(book.selectFilter("Pages"), 1);
    EXPECT_EQ(book.currentFilter, 1);
    EXPECT_EQ(book.temporaryFilter, nullptr);

    book.temporaryFilter = onlyFile("/a.htm");
    // A failed search still drops the drill-down filter. The -1 is only returned and not stored,
    // so the set chosen before stays current.
    EXPECT_EQ(book.selectFilter("pages"), -1);
    EXPECT_EQ(book.currentFilter, 1);
    EXPECT_EQ(book.temporaryFilter, nullptr);
}

TEST_F(RecordBookTest, ApplyFilterKeepsRecordOrderAndEvaluatesAPreparedCopy) {
    RecordBook book;
    addHits(book, {{.when = "2024-03-01 10:00:00", .file = "/z.htm"},
                   {.when = "2024-03-01 10:01:00", .file = "/m.htm"},
                   {.when = "2024-03-01 10:02:00", .file = "/a.htm"}});
    Filter& set = *book.filterSets[0];
    set.all = false;
    set.includeFiles = true;
    set.files = {"/z.htm", "/a.htm"};  // not in order: the book prepares its own copy
    book.applyFilter();
    ASSERT_EQ(book.filteredRecords.size(), 2u);
    // The result follows the records, /z.htm of 10:00 before /a.htm of 10:02, and not the ordered
    // copy of the names, where /a.htm would come first.
    EXPECT_EQ(book.filteredRecords[0]->fileName(), "/z.htm");
    EXPECT_EQ(book.filteredRecords[1]->fileName(), "/a.htm");
    // The preparation must not reach the set itself, whose list keeps the order it was given.
    EXPECT_EQ(set.files, (std::vector<std::string>{"/z.htm", "/a.htm"}));
}

TEST_F(RecordBookTest, ClearTemporaryFilterFiltersAgainWithTheCurrentSet) {
    RecordBook book;
    addHits(book, {{.file = "/a.htm"}, {.when = "2024-03-01 11:00:00", .file = "/b.htm"}});
    book.selectView(ViewType::Record, "");
    book.temporaryFilter = onlyFile("/b.htm");
    book.applyFilter();
    // No selectView stands between the filtering and this reading, so applyFilter has to renew the
    // rows as well as the filtered records; the same goes for clearTemporaryFilter below.
    EXPECT_EQ(columnTexts(book, ColumnId::File), (std::vector<std::string>{"/b.htm"}));
    book.clearTemporaryFilter();
    EXPECT_EQ(book.temporaryFilter, nullptr);
    EXPECT_EQ(columnTexts(book, ColumnId::File), (std::vector<std::string>{"/a.htm", "/b.htm"}));
}

TEST_F(RecordBookTest, AnInvalidCurrentFilterIndexCountsEveryHit) {
    RecordBook book;
    addHits(book, {{.file = "/a.htm"}, {.file = "/b.gif"}});
    book.filterSets[0]->all = false;  // would hide the image
    // Index 0 is the only valid one here: -1 is also what a failed findFilter returns, and 1 is
    // the first past the end. Falling back to set 0 would count one hit, so a count of two shows
    // that no set was applied.
    for (int index : {-1, 1, 7}) {
        book.currentFilter = index;
        book.applyFilter();
        EXPECT_EQ(book.filteredRecords.size(), 2u) << "index " << index;
    }
}

TEST_F(RecordBookTest, ResetProcessStateRestoresAFreshProgram) {
    fileNames.intern("/a.htm");
    domainNames.intern("example.com");
    userAgents.intern("agent");
    searchStrings.intern("terms");
    pageExtensions = {"htm"};
    imageExtensions = {"gif"};
    setSearchEngines({{"www.google.", "q="}});
    domainLevel = 2;
    setColumnWidth(ColumnId::File, 999);
    showTextCodes = true;
    options().dateFormat = 2;

    // Everything checked below was first moved away from its fresh value, so a global that the
    // reset forgets fails its check. No book is alive at this point; one that was would hold ids
    // into the emptied maps.
    resetProcessState();

    // The sizes are unsigned, so the sum is zero only if each of the four maps is empty.
    EXPECT_EQ(fileNames.size() + domainNames.size() + userAgents.size() + searchStrings.size(), 0u);
    EXPECT_TRUE(pageExtensions.empty());
    EXPECT_TRUE(imageExtensions.empty());
    // Empty is the state before the first book: making a RecordBook is what fills the list.
    EXPECT_TRUE(searchEngines.empty());
    EXPECT_EQ(domainLevel, 0);
    EXPECT_EQ(columnInfo(ColumnId::File).width, 200);
    EXPECT_FALSE(showTextCodes);
    EXPECT_EQ(options().dateFormat, 0);
}

}  // namespace
}  // namespace trawlex
