// Logs of busy sites hold more distinct URLs, agents, referrer hosts and
// search strings than 16-bit ids can number. Every value is kept, the
// database is written in the wider layout, and it reads back as it was; a
// database that fits keeps the 1.04 layout byte for byte.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "book/BookFile.h"
#include "book/ProcessState.h"
#include "book/ReadLog.h"
#include "book/RecordBook.h"
#include "core/Archive.h"
#include "core/IdStringMap.h"
#include "ingest/SearchEngines.h"
#include "support/OldFileWriter.h"
#include "support/ScratchFolder.h"

namespace trawlex {
namespace {

using namespace trawlex::testfiles;
using testing::ScratchFolder;

constexpr int DistinctValues = 70000;

// One line per value: its own URL, agent, referrer host and search terms.
std::string distinctValuesLog() {
    std::string log;
    log.reserve(DistinctValues * 200);
    for (int i = 0; i < DistinctValues; ++i) {
        const std::string n = std::to_string(i);
        char when[32];
        std::snprintf(when, sizeof when, "%02d/Mar/2024:%02d:%02d:%02d", 1 + i / 3600 % 28, i / 60 % 24, i % 60,
                      i % 60);
        log += "10." + std::to_string(i / 65536) + "." + std::to_string(i / 256 % 256) + "." +
               std::to_string(i % 256) + " - - [" + when + " +0000] \"GET /item?id=" + n + " HTTP/1.1\" 200 " +
               n + " \"http://www.site" + n + ".example/find?q=term+" + n + "\" \"Agent/" + n + "\"\n";
    }
    return log;
}

// Every text a record holds by id, as the views show it.
std::string describe(const Record& r) {
    return r.fileName() + " | " + textOr(userAgents, r.userAgentId) + " | " + textOr(domainNames, r.domainId) +
           " | " + textOr(domainNames, r.partialDomainId) + " | " + textOr(domainNames, r.fullDomainId) + " | " +
           textOr(searchStrings, r.searchStringId) + " | " + r.ipAddress.str() + " | " + std::to_string(r.bytes);
}

std::vector<std::string> describeRecords(const RecordBook& book) {
    std::vector<std::string> out;
    for (const auto& r : book.records) out.push_back(describe(*r));
    return out;
}

class ManyValuesTest : public ::testing::Test {
protected:
    void SetUp() override { resetProcessState(); }
    void TearDown() override { resetProcessState(); }

    // A book reads the search-engine file when it is made; this one engine
    // takes its place.
    static void useTestEngine() { setSearchEngines({{"example", "q="}}); }

    ScratchFolder folder;
};

TEST_F(ManyValuesTest, EveryDistinctValueOfALogKeepsItsOwnText) {
    RecordBook book;
    useTestEngine();
    const std::string log = folder.writeFile("busy.log", distinctValuesLog());
    const ReadLogResult result = readLog(book, log, {}, {});
    finishRead(book);
    ASSERT_EQ(book.records.size(), std::size_t{DistinctValues});
    EXPECT_EQ(result.refusedValues, 0u);

    std::set<std::string> files, agents, hosts, searches;
    for (const auto& r : book.records) {
        const std::string n = std::to_string(r->bytes);  // each line's bytes are its number
        EXPECT_EQ(r->fileName(), "/item?id=" + n);
        EXPECT_EQ(userAgents.lookup(r->userAgentId), "Agent/" + n);
        EXPECT_EQ(domainNames.lookup(r->domainId), "www.site" + n + ".example");
        EXPECT_EQ(domainNames.lookup(r->partialDomainId), "site" + n + ".example");
        EXPECT_EQ(domainNames.lookup(r->fullDomainId), "site" + n);
        EXPECT_EQ(searchStrings.lookup(r->searchStringId), "term " + n);
        if (::testing::Test::HasFailure()) break;  // one line names the fault; 70,000 would bury it
        files.insert(r->fileName());
        agents.insert(userAgents.lookup(r->userAgentId));
        hosts.insert(domainNames.lookup(r->domainId));
        searches.insert(searchStrings.lookup(r->searchStringId));
    }
    EXPECT_EQ(files.size(), std::size_t{DistinctValues});
    EXPECT_EQ(agents.size(), std::size_t{DistinctValues});
    EXPECT_EQ(hosts.size(), std::size_t{DistinctValues});
    EXPECT_EQ(searches.size(), std::size_t{DistinctValues});
    EXPECT_EQ(book.domainIds.size(), std::size_t{DistinctValues});

    // One File Summary row per URL, none of them "Unknown ID".
    book.selectView(ViewType::Summary, "File Summary");
    ASSERT_EQ(book.rows.size(), std::size_t{DistinctValues});
    for (const auto& row : book.rows) {
        ASSERT_NE(row->file(), "Unknown ID");
        ASSERT_EQ(row->hits(), 1u);
    }
}

TEST_F(ManyValuesTest, ADatabaseBeyondSixteenBitIdsIsSavedWideAndReadsBackAsItWas) {
    const std::string path = folder.file("busy.twx");
    std::vector<std::string> before;
    std::string firstSave;
    {
        RecordBook book;
        useTestEngine();
        readLog(book, folder.writeFile("busy.log", distinctValuesLog()), {}, {});
        finishRead(book);
        before = describeRecords(book);
        saveBook(book, path);
        firstSave = readWholeFile(path);
    }
    EXPECT_EQ(leadingVersion(firstSave), 2.0);

    resetStringTables();
    RecordBook reopened;
    setSearchEngines({});  // what the read worked out must come from the file
    loadBook(reopened, path);
    EXPECT_EQ(describeRecords(reopened), before);
    EXPECT_EQ(reopened.domainIds.size(), std::size_t{DistinctValues});
    EXPECT_EQ(storedBytes(reopened), firstSave);
}

// Two records: one whose every id is `id` (a text in each table), one with
// ids 1 and the missing user agent and search string.
BookFileModel twoRecordModel(double version, FileId id) {
    BookFileModel m;
    m.version = version;
    m.viewLists = defaultViewLists();
    m.fileNames = {{1, "/a.htm"}, {id, "/far.htm"}};
    m.userAgents = {{id, "Agent"}};
    m.domainNames = {{1, "- (no referrer)"}, {id, "site.example"}};
    m.searchStrings = {{id, "terms"}};
    FileRecord far{id, at(1, 3, 2024, 10, 0, 0), "http://site.example/?q=terms", 200, 10, id, false, "10.0.0.1",
                   "GET", id};
    far.searchStringId = id;
    far.partialDomainId = id;
    far.fullDomainId = id;
    FileRecord near{1, at(1, 3, 2024, 11, 0, 0), "-", 404, 0, 1, false, "10.0.0.2", "GET", NoId};
    near.partialDomainId = 1;
    near.fullDomainId = 1;
    m.records = {far, near};
    m.fileIds = {1, id};
    m.domainIds = {1, id};
    m.partialDomainIds = {1, id};
    m.fullDomainIds = {1, id};
    return m;
}

// The wider layout field by field, against the independent file writer: ids
// of u32 everywhere a 1.04 file has u16, and the no-id value as 0xFFFFFFFF.
TEST_F(ManyValuesTest, TheWiderLayoutIsThe104LayoutWithFourByteIds) {
    const std::string bytes = writeBookFile(twoRecordModel(V2_00, 65536));
    RecordBook book;
    loadBytes(book, bytes);
    ASSERT_EQ(book.records.size(), 2u);
    EXPECT_EQ(describe(*book.records[0]),
              "/far.htm | Agent | site.example | site.example | site.example | terms | 10.0.0.1 | 10");
    EXPECT_EQ(describe(*book.records[1]), "/a.htm | <none> | - (no referrer) | - (no referrer) | "
                                          "- (no referrer) | <none> | 10.0.0.2 | 0");
    EXPECT_EQ(storedBytes(book), bytes);
}

// A database whose tables fit in 16 bits is written as 1.04, exactly as the
// independent writer lays that version out, the missing id as 65535.
TEST_F(ManyValuesTest, ADatabaseThatFitsIsWrittenAs104ByteForByte) {
    const std::string bytes = writeBookFile(twoRecordModel(V1_04, 65534));
    RecordBook book;
    loadBytes(book, bytes);
    ASSERT_EQ(book.records.size(), 2u);
    EXPECT_EQ(book.records[0]->fileId, 65534u);
    EXPECT_EQ(book.records[1]->userAgentId, IdStringMap::NoId);
    const std::string written = storedBytes(book);
    EXPECT_EQ(leadingVersion(written), 1.04);
    EXPECT_EQ(written, bytes);
}

}  // namespace
}  // namespace trawlex
