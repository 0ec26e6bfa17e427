/*
 * Checks what a book of log hits looks like after records are deleted and after its derived data
 * is worked out anew. Most tests add hits through the fixture, keep the returned pointers, change
 * the book or the global extension and search-engine lists, then read the same records again to
 * see their new state. Deletion goes by record identity and has to leave file choices, rows and
 * visit links in step with the records that remain. Refresh applies lists changed after the hits
 * were added, so each such test changes the list first and calls refreshDatabase() second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "book/RecordBook.h"
#include "core/IdStringMap.h"
#include "ingest/ExtensionLists.h"
#include "ingest/SearchEngines.h"
#include "support/BookFixture.h"
#include "support/OldFileWriter.h"
#include "views/ViewRecord.h"

namespace trawlex {
namespace {

using testing::addHits;
using testing::BookTest;
using testing::columnTexts;
using testing::fileNamesOf;
using testing::makeHit;
using C = ColumnId;

using DeleteRefreshTest = BookTest;

// Keeps book order and repeats, so a comparison with it checks which hits remain, how many and in
// what sequence.
std::vector<std::string> filesOf(const std::vector<RecordPtr>& records) {
    std::vector<std::string> files;
    for (const RecordPtr& r : records) files.push_back(r->fileName());
    return files;
}

TEST_F(DeleteRefreshTest, DeletingEveryHitOfAFileRemovesItFromTheFileChoices) {
    RecordBook book;
    auto hits = addHits(book, {{.when = "2024-03-01 10:00:00", .file = "/a.htm"},
                               {.when = "2024-03-01 10:01:00", .file = "/b.htm"},
                               {.when = "2024-03-01 10:02:00", .file = "/a.htm"},
                               {.when = "2024-03-01 10:03:00", .file = "/b.htm"}});
    // The selection is given in reverse of book order, so deletion must not rely on its argument
    // being sorted.
    book.deleteRecords({hits[2], hits[0]});
    EXPECT_EQ(filesOf(book.records), (std::vector<std::string>{"/b.htm", "/b.htm"}));
    EXPECT_EQ(fileNamesOf(book.fileIds), (std::vector<std::string>{"/b.htm"}));

    // One of two /b.htm hits goes; the name has to stay a choice while a single hit still uses it.
    book.deleteRecords({hits[1]});
    EXPECT_EQ(filesOf(book.records), (std::vector<std::string>{"/b.htm"}));
    EXPECT_EQ(fileNamesOf(book.fileIds), (std::vector<std::string>{"/b.htm"}));
}

TEST_F(DeleteRefreshTest, ExactlyTheSelectedHitsGoWhenOthersShareTheirDateTimeAndFile) {
    RecordBook book;
    auto hits = addHits(book, {{.file = "/a.htm", .ip = "1.1.1.1"},
                               {.file = "/a.htm", .ip = "2.2.2.2"},
                               {.file = "/a.htm", .ip = "3.3.3.3"},
                               {.when = "2024-03-01 10:00:05", .file = "/a.htm"}});
    // The second and third of three alike hits are selected: the first stays.
    book.deleteRecords({hits[2], hits[1]});
    // Comparing RecordPtr values compares addresses, not contents, which is what tells the alike
    // hits apart.
    EXPECT_EQ(book.records, (std::vector<RecordPtr>{hits[0], hits[3]}));

    // A hit the book does not hold deletes nothing, however alike it is.
    book.deleteRecords({makeHit({.file = "/a.htm", .ip = "1.1.1.1"})});
    EXPECT_EQ(book.records, (std::vector<RecordPtr>{hits[0], hits[3]}));
}

TEST_F(DeleteRefreshTest, DeletingNothingChangesNothing) {
    RecordBook book;
    auto hits = addHits(book, {{.file = "/a.htm"}});
    book.selectView(ViewType::Record, "");
    // Holding the row keeps its address in use, so a rebuilt row could not land there and pass for
    // the old one.
    const RowPtr row = book.rows.at(0);
    book.deleteRecords({});
    EXPECT_EQ(book.records, hits);
    EXPECT_EQ(book.rows.at(0), row) << "rows are not even rebuilt";
}

TEST_F(DeleteRefreshTest, DeletingRebuildsTheRowsWhileOldRowsKeepTheirHitsAlive) {
    RecordBook book;
    auto hits = addHits(book, {{.when = "2024-03-01 10:00:00", .file = "/a.htm"},
                               {.when = "2024-03-01 10:01:00", .file = "/b.htm"}});
    book.selectView(ViewType::Record, "");
    const RowPtr oldRow = book.rows.at(0);
    std::weak_ptr<Record> removed = hits[0];
    // Drops the test's own references; otherwise they would keep the deleted hit alive and the
    // expired() check below would prove nothing.
    hits.clear();
    // The record now has to come from the row, as hits is empty. The reference cast throws if the
    // row is of another type.
    book.deleteRecords({dynamic_cast<const FullViewRecord&>(*oldRow).recordPointer()});
    EXPECT_EQ(columnTexts(book, C::File), (std::vector<std::string>{"/b.htm"}));
    EXPECT_FALSE(removed.expired());
    EXPECT_EQ(oldRow->file(), "/a.htm");
}

TEST_F(DeleteRefreshTest, DeletingAVisitsEntryMakesItsNextPageTheEntry) {
    RecordBook book;
    auto hits = addHits(book, {{.when = "2024-03-01 10:00:00", .file = "/a.htm"},
                               {.when = "2024-03-01 10:20:00", .file = "/b.htm"},
                               {.when = "2024-03-01 10:40:00", .file = "/c.htm"}});
    // The pages are 20 minutes apart, so all three form one visit although the last comes 40
    // minutes after the first: the gap between neighbours counts, not the total length.
    ASSERT_EQ(hits[1]->visitEntry, hits[0].get());
    book.deleteRecords({hits[0]});
    // A visit's first page is its own entry, so the link points back at the record itself.
    EXPECT_EQ(hits[1]->visitEntry, hits[1].get());
    EXPECT_EQ(hits[2]->visitEntry, hits[1].get());
    EXPECT_EQ(hits[1]->visitExit, hits[2].get());
}

TEST_F(DeleteRefreshTest, DeletingThePageThatBridgedAGapSplitsTheVisit) {
    RecordBook book;
    auto hits = addHits(book, {{.when = "2024-03-01 10:00:00", .file = "/a.htm"},
                               {.when = "2024-03-01 10:20:00", .file = "/b.htm"},
                               {.when = "2024-03-01 10:45:00", .file = "/c.htm"}});
    ASSERT_EQ(hits[2]->visitEntry, hits[0].get());
    // Gaps of 20 and 25 minutes held the visit together; without /b.htm a single gap of 45 minutes
    // is left, which is too long for one visit.
    book.deleteRecords({hits[1]});
    EXPECT_EQ(hits[2]->visitEntry, hits[2].get()) << "45 minutes after /a.htm";
    // Each remaining page is now a visit of its own, being both its entry and its exit.
    EXPECT_EQ(hits[0]->visitExit, hits[0].get());
    EXPECT_EQ(hits[2]->visitExit, hits[2].get());
}

TEST_F(DeleteRefreshTest, NoKeptHitLinksToADeletedOne) {
    RecordBook book;
    auto hits = addHits(book, {{.when = "2024-03-01 10:00:00", .file = "/a.htm"},
                               {.when = "2024-03-01 10:10:00", .file = "/b.htm"}});
    // /b.htm stops being a page: it keeps its link to the visit of /a.htm.
    pageExtensions = {"php"};
    book.refreshDatabase();
    ASSERT_FALSE(hits[1]->isPage);
    ASSERT_EQ(hits[1]->visitEntry, hits[0].get());
    // The focus is a second link to the hit about to be deleted, besides the one /b.htm keeps.
    book.setVisitFocus(hits[0].get());

    book.deleteRecords({hits[0]});
    // Regrouping works on pages and passes over this hit, so its link has to be cleared separately
    // or it would still point at the deleted record.
    EXPECT_EQ(hits[1]->visitEntry, nullptr);
    EXPECT_EQ(book.visitFocus, nullptr);
}

TEST_F(DeleteRefreshTest, RefreshCountsPagesByTheNewExtensionsAndRegroupsVisits) {
    RecordBook book;
    auto hits = addHits(book, {{.when = "2024-03-01 10:00:00", .file = "/a.htm"},
                               {.when = "2024-03-01 10:10:00", .file = "/b.php"},
                               {.when = "2024-03-01 10:20:00", .file = "/c.htm"},
                               {.when = "2024-03-01 10:30:00", .file = "/d.php"}});
    ASSERT_EQ(hits[1]->visitEntry, hits[0].get());
    EXPECT_EQ(book.rows.at(3)->hits(), 4u);  // the Pages line

    // Relies on "htm" being in the list: erasing at end() is undefined behaviour.
    pageExtensions.erase(std::find(pageExtensions.begin(), pageExtensions.end(), "htm"));
    book.refreshDatabase();
    // Of the four hits the two .php ones still count as pages.
    EXPECT_EQ(book.rows.at(3)->hits(), 2u);
    EXPECT_FALSE(hits[0]->isPage);
    EXPECT_EQ(hits[1]->visitEntry, hits[1].get()) << "the visit is made of the remaining pages";
    // /b.php and /d.php are 20 minutes apart once /c.htm no longer counts, so they still share a
    // visit.
    EXPECT_EQ(hits[3]->visitEntry, hits[1].get());
    EXPECT_EQ(hits[1]->visitExit, hits[3].get());
    EXPECT_EQ(hits[2]->visitEntry, hits[0].get()) << "no longer a page: keeps its link";
}

TEST_F(DeleteRefreshTest, RefreshFindsImagesAndSearchStringsAgainButKeepsTheIdLists) {
    RecordBook book;
    auto hits = addHits(book, {{.file = "/a.svg", .referrer = "http://www.finder.example.com/s?q=blue+sky"}});
    ASSERT_FALSE(hits[0]->isImage);
    ASSERT_EQ(hits[0]->searchStringId, Record::NoId);
    const std::vector<StringId> domains = book.domainIds;
    // Blanks the stored id, so the domain found after the refresh must have been derived again
    // from the referrer.
    hits[0]->domainId = Record::NoId;

    // Both lists change after the hit was added, which is why it starts out as no image and
    // without a search string.
    imageExtensions.push_back("svg");
    setSearchEngines({{"www.finder.example.com", "q="}});
    book.refreshDatabase();
    EXPECT_TRUE(hits[0]->isImage);
    // The plus sign in the query "blue+sky" is decoded to a space.
    EXPECT_EQ(searchStrings.lookup(hits[0]->searchStringId), "blue sky");
    EXPECT_EQ(domainNames.lookup(hits[0]->domainId), "www.finder.example.com");
    EXPECT_EQ(book.domainIds, domains);
}

// A database keeps what it stored for a secure referrer (no domain, as older
// programs derived it); Refresh Database works it out again, as a plain one.
TEST_F(DeleteRefreshTest, AStoredHttpsReferrerGetsItsDomainAndSearchOnRefresh) {
    using namespace testfiles;
    BookFileModel m;
    m.viewLists = defaultViewLists();
    m.fileNames = {{1, "/index.htm"}};
    // The one domain entry is the text for a missing referrer; all three domain ids of the record
    // point at it, although its referrer is a real address.
    m.domainNames = {{1, "- (no referrer)"}};
    FileRecord secure{1, at(1, 3, 2024, 10, 0, 0), "https://duckduckgo.com/?q=trawl+logs", 200, 10, 1, false,
                      "10.0.0.1", "GET", NoId};
    secure.partialDomainId = 1;
    secure.fullDomainId = 1;
    m.records = {secure};
    m.fileIds = {1};
    m.domainIds = {1};
    m.partialDomainIds = {1};
    m.fullDomainIds = {1};
    RecordBook book;
    // Set before loading, so the missing search string below shows that loading keeps the stored
    // value even when a matching engine is known.
    setSearchEngines({{"duckduckgo.com", "q="}});
    loadBytes(book, writeBookFile(m));
    // The reference is read again after the refresh, which must update the record in place rather
    // than replace it.
    const Record& r = *book.records.at(0);
    EXPECT_EQ(domainNames.lookup(r.domainId), "- (no referrer)");
    EXPECT_EQ(r.searchStringId, Record::NoId);

    book.refreshDatabase();
    EXPECT_EQ(domainNames.lookup(r.domainId), "duckduckgo.com");
    EXPECT_EQ(domainNames.lookup(r.partialDomainId), "duckduckgo.com");
    // The full domain is the shorter text here: the name without its ".com" ending.
    EXPECT_EQ(domainNames.lookup(r.fullDomainId), "duckduckgo");
    EXPECT_EQ(searchStrings.lookup(r.searchStringId), "trawl logs");
}

}  // namespace
}  // namespace trawlex
