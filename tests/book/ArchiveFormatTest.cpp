// The database file as this program writes it: the exact bytes of a new
// database, reopening, saving again, and saving over a file that is there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "book/BookFile.h"
#include "book/ProcessState.h"
#include "book/RecordBook.h"
#include "core/Archive.h"
#include "core/IdStringMap.h"
#include "ingest/ExtensionLists.h"
#include "ingest/SearchEngines.h"
#include "support/OldFileWriter.h"
#include "support/ScratchFolder.h"

namespace trawlex {
namespace {

namespace fs = std::filesystem;
using namespace trawlex::testfiles;
using testing::ScratchFolder;

// Everything a record shows, by text, visit columns included.
std::string describe(const Record& r) {
    // The exit is read from the entry record, so a hit in the middle of a visit shows the same two
    // ends as the visit's other hits.
    const Record& entry = r.entry();
    // Ids are turned into text, so two books compare by what they show, whatever numbers their
    // tables gave the strings.
    return r.dateTime.format(DateAll | TimeAll, YearMonthDay) + " | " + r.ipAddress.str() + " | " +
           r.requestType.str() + " | " + r.fileName() + " | " + r.referrer.str() + " | " +
           std::to_string(r.code) + " | " + std::to_string(r.bytes) + " | " + (r.isImage ? "image" : "-") +
           " | " + (r.isPage ? "page" : "-") + " | " + textOr(userAgents, r.userAgentId) + " | " +
           textOr(domainNames, r.domainId) + " | " + textOr(domainNames, r.partialDomainId) + " | " +
           textOr(domainNames, r.fullDomainId) + " | " + textOr(searchStrings, r.searchStringId) +
           " | entry " + entry.fileName() + " | exit " + (entry.visitExit ? entry.visitExit->fileName() : "-");
}

std::vector<std::string> describeRecords(const RecordBook& book) {
    std::vector<std::string> out;
    for (const auto& r : book.records) out.push_back(describe(*r));
    return out;
}

class ArchiveFormatTest : public ::testing::Test {
protected:
    // The string tables belong to the process and not to a book, so state is reset on both sides
    // of a test.
    void SetUp() override { resetProcessState(); }
    void TearDown() override { resetProcessState(); }

    void addHit(RecordBook& book, const char* ip, const char* file, const std::string& referrer, DateTime when,
                int code = 200, int bytes = 1000, const char* agent = "Mozilla/4.0") {
        auto r = std::make_shared<Record>();
        r->setFile(file);
        r->setReferrer(referrer);
        r->ipAddress = ip;
        r->requestType = "GET";
        r->dateTime = when;
        r->code = code;
        r->bytes = bytes;
        r->userAgentId = userAgents.intern(agent);
        book.addRecord(r);
    }

    // Two visits from one address (the second starts more than 30 minutes
    // after the first ends), an image between pages, a search referral, a
    // referrer long enough for the two-byte length form, and two hits of one
    // file in the same second from different addresses.
    void fillBook(RecordBook& book) {
        // Set up before any hit is added; the first hit's referrer carries this engine's q= term.
        loadExtensionLists();
        setSearchEngines({{"search.example.com", "q="}});
        // 23 + 300 = 323 characters, more than a single length byte can count (255).
        const std::string longReferrer = "http://www.example.org/" + std::string(300, 'x');
        addHit(book, "10.0.0.1", "/index.htm", "http://www.search.example.com/find?q=web+log", at(1, 3, 2004, 10, 0, 0));
        addHit(book, "10.0.0.1", "/logo.gif", "http://www.example.org/index.htm", at(1, 3, 2004, 10, 0, 1), 200, 5000);
        addHit(book, "10.0.0.1", "/news.htm", longReferrer, at(1, 3, 2004, 10, 20, 0));
        addHit(book, "10.0.0.2", "/news.htm", "-", at(1, 3, 2004, 10, 20, 0), 404, 0, "Lynx");
        // 70 minutes after this address's hit at 10:20, past the 30-minute limit, so a new visit
        // starts.
        addHit(book, "10.0.0.1", "/about.htm", "", at(1, 3, 2004, 11, 30, 0));
        addHit(book, "10.0.0.1", "/contact.htm", "-", at(2, 3, 2004, 9, 0, 0), 304, 0);
        // The filter runs last, when visits, value lists and record order are settled.
        book.processVisits(DateTime{});
        book.sortValueLists();
        book.sortRecords();
        book.applyFilter();
    }

    // A view and a filter set of the user's own, so every block has content.
    void addUserDefinitions(RecordBook& book) {
        auto view = std::make_shared<ViewDetails>();
        view->name = "Addresses";
        view->columns = {ColumnId::IpAddress, ColumnId::Hits, ColumnId::Order, ColumnId::Bytes};
        view->sortOrder = {ColumnId::Bytes, ColumnId::IpAddress};
        view->reverse = true;
        // Appended behind the three default summaries, so it has index 3 there.
        book.viewsByType[static_cast<int>(ViewType::Summary)].push_back(view);
        auto filter = std::make_shared<Filter>();
        filter->name = "Not found";
        filter->includeCodes = true;
        filter->codes = {404, 410};
        filter->excludeDomains = true;
        filter->domains = {"www.example.org"};
        filter->dateRange = true;
        filter->start = at(1, 3, 2004, 0, 0, 0);
        filter->end = at(31, 3, 2004, 23, 59, 59);
        book.filterSets.push_back(filter);
        // The added set follows the default one at index 0. A current filter other than 0 shows
        // that the index really goes through the file.
        book.currentFilter = 1;
    }
};

TEST_F(ArchiveFormatTest, NewDatabaseIsWrittenExactlyAsTheLayoutDescribes) {
    RecordBook book;
    BookFileModel expected;  // version 1.04, one default filter, index 0, nothing else
    expected.viewLists = defaultViewLists();

    const std::string bytes = storedBytes(book);

    EXPECT_EQ(bytes, writeBookFile(expected));
    // Spelled out as bytes, so a mistake shared by the program's writer and the test's model
    // writer would still show.
    const std::string leadingVersion("\xA4\x70\x3D\x0A\xD7\xA3\xF0\x3F", 8);
    EXPECT_EQ(bytes.substr(0, 8), leadingVersion);
    // Four empty tables, no records and four empty id lists: nine zero counts.
    EXPECT_EQ(bytes.substr(bytes.size() - 36), std::string(36, '\0'));
}

TEST_F(ArchiveFormatTest, NewDatabaseReopensWithItsDefaults) {
    RecordBook fresh;
    // Taken before fillBook, because the strings it interns go into the shared tables and could
    // end up in these bytes.
    const std::string bytes = storedBytes(fresh);
    // The target is filled first, so the load has to replace records, views, filters and tables,
    // not add to them.
    RecordBook book;
    fillBook(book);
    addUserDefinitions(book);

    loadBytes(book, bytes);

    EXPECT_EQ(viewNames(book, ViewType::Record), std::vector<std::string>{"Default Records"});
    EXPECT_EQ(viewNames(book, ViewType::Summary),
              (std::vector<std::string>{"File Summary", "Domain Referrer Summary", "Domain Summary by File"}));
    EXPECT_EQ(viewNames(book, ViewType::Visits), std::vector<std::string>{"Entry Pages"});
    EXPECT_EQ(viewNames(book, ViewType::TotalSummary), std::vector<std::string>{"Total Summary"});
    ASSERT_EQ(book.filterSets.size(), 1u);
    EXPECT_EQ(book.filterSets[0]->name, "General");
    EXPECT_EQ(book.currentFilter, 0);
    EXPECT_TRUE(book.records.empty());
    EXPECT_TRUE(book.filteredRecords.empty());
    EXPECT_TRUE(book.fileIds.empty());
    EXPECT_TRUE(book.domainIds.empty());
    for (const IdStringMap* table : {&fileNames, &userAgents, &domainNames, &searchStrings}) {
        EXPECT_EQ(table->size(), 0u);
    }
}

TEST_F(ArchiveFormatTest, ReopenedBookHasTheSameRecordsAndVisits) {
    ScratchFolder folder;
    const std::string path = folder.file("site.twx");
    RecordBook book;
    fillBook(book);
    // Described while the tables are still filled; after the reset below these ids would no longer
    // lead to their text.
    const std::vector<std::string> before = describeRecords(book);
    // The fixture must really contain visits for the comparison to mean anything.
    ASSERT_NE(book.records.front()->visitExit, nullptr);
    ASSERT_EQ(before.size(), 6u);
    saveBook(book, path);

    // With the tables emptied, the names seen after loading must have come from the file.
    resetStringTables();
    RecordBook reopened;
    setSearchEngines({});  // what was worked out at reading time must come from the file
    loadBook(reopened, path);

    EXPECT_EQ(describeRecords(reopened), before);
    EXPECT_EQ(reopened.filteredRecords.size(), book.filteredRecords.size());
    EXPECT_EQ(reopened.fileIds.size(), book.fileIds.size());
    EXPECT_EQ(reopened.domainIds.size(), book.domainIds.size());
    EXPECT_EQ(reopened.partialDomainIds.size(), book.partialDomainIds.size());
    EXPECT_EQ(reopened.fullDomainIds.size(), book.fullDomainIds.size());
}

// Comparing bytes covers order and ids as well as content; the user's own view and filter set are
// included, so their blocks are not tested empty.
TEST_F(ArchiveFormatTest, SavingWhatWasLoadedGivesTheSameBytes) {
    RecordBook book;
    fillBook(book);
    addUserDefinitions(book);
    const std::string first = storedBytes(book);

    resetStringTables();
    RecordBook reopened;
    loadBytes(reopened, first);

    EXPECT_EQ(storedBytes(reopened), first);
    EXPECT_EQ(reopened.currentFilter, 1);
    // Three defaults and the added view, still last and still reversed.
    ASSERT_EQ(reopened.viewsByType[1].size(), 4u);
    EXPECT_TRUE(reopened.viewsByType[1][3]->reverse);
}

TEST_F(ArchiveFormatTest, LoadedBookNeverKeepsAViewItNoLongerHas) {
    RecordBook source;
    source.viewsByType[1].front()->name = "Top Files";
    const std::string bytes = storedBytes(source);
    RecordBook book;
    fillBook(book);
    book.selectView(ViewType::Summary, "Domain Referrer Summary");
    // The focus is a plain pointer to a record that the load replaces, so it has to be null
    // afterwards.
    book.setVisitFocus(book.records.front().get());

    loadBytes(book, bytes);

    ASSERT_EQ(book.currentViewType, ViewType::Summary);
    // The type stays Summary, but the view becomes the first in the loaded list, although the file
    // also holds a Domain Referrer Summary. Comparing the pointers shows that it is the loaded
    // view and not a leftover of the old list.
    EXPECT_EQ(book.currentView, book.viewsByType[1].front());
    EXPECT_EQ(book.currentView->name, "Top Files");
    EXPECT_EQ(book.visitFocus, nullptr);
    EXPECT_EQ(book.temporaryFilter, nullptr);
}

TEST_F(ArchiveFormatTest, SavingOverAFileReplacesItWhole) {
    ScratchFolder folder;
    const std::string path = folder.file("site.twx");
    RecordBook book;
    fillBook(book);
    saveBook(book, path);
    RecordBook empty;

    saveBook(empty, path);

    // The shared tables still hold the first book's strings. Both sides are written with the same
    // tables, so they agree even though this book has no records.
    EXPECT_EQ(readWholeFile(path), storedBytes(empty));
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder.path)) left.push_back(entry.path().filename().string());
    // A single name in the folder means the save left no helper file beside the database.
    EXPECT_EQ(left, std::vector<std::string>{"site.twx"});
}

// Takes away write access to the folder for the life of the object. Running
// as root ignores permissions, so then the effective user is switched to an
// unprivileged one meanwhile.
class NoWriteAccess {
public:
    explicit NoWriteAccess(const fs::path& folder) : folder(folder) {
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        // Done after the mode change, which the unprivileged user could not make on a folder it
        // does not own. Only the effective user changes, so the destructor can return to root.
        if (geteuid() == 0) switched = seteuid(65534) == 0;
    }
    ~NoWriteAccess() {
        // Root comes back before the mode is restored, for the same reason. If that fails, the
        // process stops, as later tests would run under the wrong user.
        if (switched && seteuid(0) != 0) std::abort();
        fs::permissions(folder, fs::perms::owner_all);
    }
    // False when the switch away from root failed; the folder could then still be written despite
    // its mode.
    bool effective() const { return geteuid() != 0; }

private:
    fs::path folder;
    bool switched = false;
};

TEST_F(ArchiveFormatTest, FailedSaveLeavesTheOldFileAsItWas) {
    ScratchFolder folder;
    const std::string path = folder.file("site.twx");
    RecordBook book;
    fillBook(book);
    saveBook(book, path);
    const std::string saved = readWholeFile(path);
    RecordBook other;

    {
        // The inner block gives write access back before the final comparison and before the
        // scratch folder is destroyed.
        NoWriteAccess readOnly(folder.path);
        // A failed assertion returns from the test, and the destructor of readOnly still restores
        // access.
        ASSERT_TRUE(readOnly.effective());
        try {
            saveBook(other, path);
            ADD_FAILURE() << "saving into a read-only folder succeeded";
        } catch (const std::runtime_error& e) {
            // The message has to name the file, so that the user learns which save failed.
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }

    // The book that failed to save is empty, so even a partial overwrite would differ from these
    // bytes.
    EXPECT_EQ(readWholeFile(path), saved);
}

}  // namespace
}  // namespace trawlex
