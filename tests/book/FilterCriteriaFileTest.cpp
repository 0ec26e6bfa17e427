// Filter sets that hold host or visitor criteria: the file becomes 2.20 and
// reads back with them, applying them as before; without any the file stays
// 1.04 byte for byte; a damaged criterion is refused with the book as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "book/BookFile.h"
#include "book/ProcessState.h"
#include "book/ReadLog.h"
#include "book/RecordBook.h"
#include "core/Archive.h"
#include "ingest/SearchEngines.h"
#include "support/OldFileWriter.h"
#include "support/ScratchFolder.h"

namespace trawlex {
namespace {

using namespace trawlex::testfiles;
using testing::ScratchFolder;

// Two hosts, a crawler, a tool and a person. The classes come from the
// crawler list and the agent rules; no country database is needed for them.
const std::string VhostLog =
    R"x(shop.example:443 10.0.0.1 - - [05/Jan/2024:10:00:00 +0000] "GET /a.html HTTP/1.1" 200 10 "-" "Mozilla/5.0 (compatible; Googlebot/2.1; +http://www.google.com/bot.html)")x"
    "\n"
    R"x(blog.example:80 10.0.0.2 - - [05/Jan/2024:10:00:05 +0000] "GET /b.html HTTP/1.1" 200 20 "-" "curl/8.5.0")x"
    "\n"
    R"x(blog.example:80 10.0.0.3 - - [05/Jan/2024:10:00:09 +0000] "GET /c.html HTTP/1.1" 200 30 "-" "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Safari/537.36")x"
    "\n";

std::vector<std::string> filteredFiles(const RecordBook& book) {
    std::vector<std::string> files;
    for (const auto& r : book.filteredRecords) files.push_back(r->fileName());
    return files;
}

class FilterCriteriaFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetProcessState();
        setSearchEngines({});
        const ReadLogResult result = readLog(book, folder.writeFile("vhost.log", VhostLog), {}, {});
        ASSERT_TRUE(result.error.empty()) << result.error;
        finishRead(book);
    }
    void TearDown() override { resetProcessState(); }

    // A set with All off (images pass) and `change` applied, made current.
    void addCurrentSet(const std::string& name, void (*change)(Filter&)) {
        auto set = std::make_shared<Filter>();
        set->name = name;
        set->all = false;
        set->excludeImages = false;
        change(*set);
        book.filterSets.push_back(set);
        book.currentFilter = static_cast<int>(book.filterSets.size()) - 1;
    }

    ScratchFolder folder;
    RecordBook book;
};

// Each new criterion alone: saved, reopened and applied, it keeps the same
// records it kept before the save.
TEST_F(FilterCriteriaFileTest, EachNewCriterionSurvivesSaveAndReopenAndKeepsTheSameHits) {
    const struct {
        const char* name;
        void (*change)(Filter&);
        std::vector<std::string> kept;
    } cases[] = {
        {"include hosts", [](Filter& f) { f.includeHosts = true; f.virtualHosts = {"blog.example"}; },
         {"/b.html", "/c.html"}},
        {"exclude hosts", [](Filter& f) { f.excludeHosts = true; f.virtualHosts = {"blog.example"}; }, {"/a.html"}},
        {"exclude crawlers", [](Filter& f) { f.visitors.excludeCrawlers = true; }, {"/b.html", "/c.html"}},
        {"crawlers only", [](Filter& f) { f.visitors.crawlersOnly = true; }, {"/a.html"}},
        {"include classes", [](Filter& f) { f.visitors.includeClasses = {AgentClass::Tool}; }, {"/b.html"}},
        {"exclude classes", [](Filter& f) { f.visitors.excludeClasses = {AgentClass::Person, AgentClass::Tool}; },
         {"/a.html"}},
        // Private addresses read "Private network" with or without a country database.
        {"include countries", [](Filter& f) { f.visitors.includeCountries = {"Private network"}; },
         {"/a.html", "/b.html", "/c.html"}},
        {"exclude countries", [](Filter& f) { f.visitors.excludeCountries = {"Private network"}; }, {}},
    };
    const std::string plain = storedBytes(book);
    ASSERT_DOUBLE_EQ(leadingVersion(plain), 2.1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        addCurrentSet(c.name, c.change);
        book.applyFilter();
        EXPECT_EQ(filteredFiles(book), c.kept);
        const std::string path = folder.file("site.twx");
        saveBook(book, path);
        const std::string saved = readWholeFile(path);
        EXPECT_DOUBLE_EQ(leadingVersion(saved), 2.2);

        resetStringTables();
        RecordBook reopened;
        loadBook(reopened, path);
        ASSERT_EQ(reopened.filterSets.size(), book.filterSets.size());
        EXPECT_EQ(reopened.activeFilter().name, c.name);
        EXPECT_TRUE(reopened.activeFilter().holdsNewCriteria());
        EXPECT_EQ(filteredFiles(reopened), c.kept);
        EXPECT_EQ(storedBytes(reopened), saved);

        book.filterSets.pop_back();
        book.currentFilter = 0;
    }
    EXPECT_EQ(storedBytes(book), plain);
}

// A database of a classic log whose sets hold none of the new criteria is
// 1.04, the same bytes after a save and reopen; adding one makes it 2.20,
// and removing it again gives the 1.04 bytes back.
TEST_F(FilterCriteriaFileTest, WithoutNewCriteriaTheFileIsStill104ByteForByte) {
    resetProcessState();
    setSearchEngines({});
    RecordBook plain;
    const std::string log =
        R"(10.0.0.5 - - [05/Jan/2024:10:04:00 +0000] "GET /a.html HTTP/1.1" 200 50 "-" "curl/8.5.0")" "\n";
    ASSERT_TRUE(readLog(plain, folder.writeFile("plain.log", log), {}, {}).error.empty());
    finishRead(plain);
    // Criteria lists that count only under a flag left off do not make it newer.
    plain.filterSets.front()->virtualHosts.clear();
    const std::string first = storedBytes(plain);
    ASSERT_DOUBLE_EQ(leadingVersion(first), 1.04);
    const std::string path = folder.file("plain.twx");
    saveBook(plain, path);
    resetStringTables();
    RecordBook reopened;
    loadBook(reopened, path);
    EXPECT_EQ(storedBytes(reopened), first);

    auto humans = std::make_shared<Filter>();
    humans->name = "Humans";
    humans->all = false;
    humans->visitors.excludeCrawlers = true;
    reopened.filterSets.push_back(humans);
    EXPECT_DOUBLE_EQ(leadingVersion(storedBytes(reopened)), 2.2);
    reopened.filterSets.pop_back();
    EXPECT_EQ(storedBytes(reopened), first);
}

// A 2.20 file whose criterion is damaged is refused naming the set, and the
// book that was open keeps its records and sets.
TEST_F(FilterCriteriaFileTest, ADamagedCriterionIsRefusedAndTheOpenBookStays) {
    addCurrentSet("Bots", [](Filter& f) { f.visitors.includeClasses = {AgentClass::Crawler}; });
    std::string bytes = storedBytes(book);
    const std::string name = "Crawler";
    const std::size_t at = bytes.rfind(name);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, name.size(), "Crawlex");
    const std::string path = folder.writeFile("damaged.twx", bytes);

    const std::size_t records = book.records.size();
    const std::size_t sets = book.filterSets.size();
    try {
        loadBook(book, path);
        ADD_FAILURE() << "a damaged set was loaded";
    } catch (const ArchiveError& error) {
        const std::string text = error.what();
        EXPECT_NE(text.find("filter set \"Bots\" has the agent class \"Crawlex\""), std::string::npos) << text;
        EXPECT_NE(text.find(path), std::string::npos) << text;
    }
    EXPECT_EQ(book.records.size(), records);
    EXPECT_EQ(book.filterSets.size(), sets);
    EXPECT_EQ(book.activeFilter().name, "Bots");
}

// The built-in "Crawlers" view keeps to crawler hits on top of the set in
// force, in every front end (the book narrows, not the program showing it);
// leaving it gives the set's records back, and a view of one's own of that
// name is not narrowed.
TEST_F(FilterCriteriaFileTest, TheBuiltInCrawlersViewShowsOnlyCrawlerHits) {
    book.selectView(ViewType::Summary, "File Summary");
    EXPECT_EQ(book.filteredRecords.size(), 3u);
    book.selectView(ViewType::Summary, "Crawlers");
    ASSERT_TRUE(book.narrowsToCrawlers());
    EXPECT_EQ(filteredFiles(book), std::vector<std::string>{"/a.html"});
    ASSERT_EQ(book.rows.size(), 1u);
    EXPECT_EQ(book.rows[0]->hits(), 1u);
    // Under a set of its own the narrowing adds to the set's criteria.
    addCurrentSet("Blog", [](Filter& f) { f.includeHosts = true; f.virtualHosts = {"blog.example"}; });
    book.applyFilter();
    EXPECT_TRUE(filteredFiles(book).empty());
    book.currentFilter = 0;
    book.selectView(ViewType::Summary, "File Summary");
    EXPECT_FALSE(book.narrowsToCrawlers());
    EXPECT_EQ(book.filteredRecords.size(), 3u);

    ViewDetails own = *book.currentView;
    book.keepAsOwnView(ViewType::Summary, own, "Crawlers");
    book.selectView(ViewType::Summary, "Crawlers");
    EXPECT_FALSE(book.narrowsToCrawlers());
    EXPECT_EQ(book.filteredRecords.size(), 3u);
}

}  // namespace
}  // namespace trawlex
