// A database decoded on several threads is the database decoded on one: the
// same records and texts, saved back byte for byte, each text pooled once,
// and a damaged file refused with the same message, changing nothing.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "book/BookFile.h"
#include "book/LoadRecords.h"
#include "book/ProcessState.h"
#include "book/ReadLog.h"
#include "book/RecordBook.h"
#include "core/Archive.h"
#include "core/TextPool.h"
#include "ingest/SearchEngines.h"
#include "support/OldFileWriter.h"
#include "support/ScratchFolder.h"

namespace trawlex {
namespace {

using namespace trawlex::testfiles;
using testing::ScratchFolder;

// A log whose database runs over several of the loader's batches: addresses,
// agents and referrers that recur all through it (so equal texts fall to
// different threads), referrers long enough for the longer length prefix,
// and one referrer longer than a whole batch in the middle.
std::string fixtureLog() {
    std::string log;
    for (int i = 0; i < 30000; ++i) {
        char when[40];
        std::snprintf(when, sizeof when, "%02d/Jan/2004:%02d:%02d:%02d", 1 + i / 1500, (i / 60) % 24, i % 60,
                      (i * 7) % 60);
        std::string referrer = "-";
        if (i == 25000) {
            referrer = "http://huge.example.org/" + std::string(std::size_t{9} << 20, 'x');
        } else if (i % 3 == 0) {
            referrer = "http://site" + std::to_string(i % 50) + ".example.org/" + std::string(1000 + i % 50, 'p');
        } else if (i % 3 == 1) {
            referrer = "http://search.example.com/find?q=term+" + std::to_string(i % 37);
        }
        log += "10.0." + std::to_string(i % 13) + "." + std::to_string(i % 29) + " - - [" + when +
               " +0000] \"" + (i % 10 == 0 ? "POST" : "GET") + " /p" + std::to_string(i % 211) +
               (i % 4 == 0 ? ".gif" : ".html") + " HTTP/1.1\" " + (i % 9 == 0 ? "404" : "200") + " " +
               std::to_string(i * 31) + " \"" + referrer + "\" \"Agent " + std::to_string(i % 17) + "\"\n";
    }
    return log;
}

class ParallelLoadTest : public ::testing::Test {
protected:
    void SetUp() override { resetProcessState(); }
    void TearDown() override {
        setLoadThreads(0);
        resetProcessState();
    }

    // The program's own database of the fixture log.
    std::string savedDatabase() {
        const std::string log = folder.writeFile("site.log", fixtureLog());
        const std::string path = folder.file("site.twx");
        RecordBook book;
        setSearchEngines({{"search.example.com", "q="}});
        readLog(book, log, DateTime{}, DateTime{});
        finishRead(book);
        saveBook(book, path);
        return path;
    }

    ScratchFolder folder;
};

// Records compare texts by pointer: every record holding a text must hold the
// one pooled copy of it, and the book's pool must hold nothing else.
void expectEachTextPooledOnce(const RecordBook& book) {
    std::map<std::string_view, const void*> copies;
    std::size_t splits = 0;
    for (const auto& record : book.records) {
        for (const PooledText* text : {&record->referrer, &record->ipAddress, &record->requestType}) {
            if (text->empty()) continue;
            const auto [at, added] = copies.emplace(text->view(), text->key());
            if (!added && at->second != text->key()) ++splits;
        }
    }
    EXPECT_EQ(splits, 0u) << "equal texts pooled as different objects";
    EXPECT_EQ(book.texts->size(), copies.size());
}

TEST_F(ParallelLoadTest, AFileLoadedOnAnyNumberOfThreadsSavesBackByteForByte) {
    const std::string path = savedDatabase();
    const std::string saved = readWholeFile(path);
    ASSERT_GT(saved.size(), std::size_t{16} << 20) << "the fixture must run over several batches";
    for (unsigned threads : {1u, 2u, 5u}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        resetProcessState();
        setLoadThreads(threads);
        RecordBook book;
        loadBook(book, path);
        ASSERT_EQ(book.records.size(), 30000u);
        expectEachTextPooledOnce(book);
        const std::string again = folder.file("again.twx");
        saveBook(book, again);
        // Not EXPECT_EQ: a difference would print megabytes.
        EXPECT_TRUE(readWholeFile(again) == saved) << "the saved file differs from the one loaded";
    }
}

// Many records in the current layout, with the offsets of each, for damage
// far into the record part.
std::string manyRecords(FileOffsets& offsets) {
    BookFileModel m;
    m.viewLists = defaultViewLists();
    m.fileNames = {{1, "/a.htm"}, {2, "/b.gif"}};
    m.userAgents = {{1, "Lynx"}};
    m.domainNames = {{1, "- (no referrer)"}};
    for (int i = 0; i < 30000; ++i) {
        const std::string referrer = i % 3 == 0 ? "-" : "http://x.example/" + std::string(i % 300, 'r');
        m.records.push_back({FileId(1 + i % 2), at(1 + i % 28, 2, 2004, i % 24, i % 60, 0), referrer, 200, i, 1,
                             i % 2 == 1, "10.0.0." + std::to_string(i % 250), "GET", 1, 0, NoId, 1, 1});
    }
    m.fileIds = {1, 2};
    m.domainIds = {1};
    m.partialDomainIds = {1};
    m.fullDomainIds = {1};
    return writeBookFile(m, &offsets);
}

TEST_F(ParallelLoadTest, ADamagedRecordIsRefusedAsOneThreadRefusesIt) {
    FileOffsets at;
    const std::string good = manyRecords(at);
    const auto& starts = at.recordStarts;
    const auto patched = [&good](std::size_t where, std::initializer_list<int> values) {
        std::string bytes = good;
        for (int v : values) bytes.at(where++) = static_cast<char>(v);
        return bytes;
    };
    struct Damage {
        const char* what;
        std::string bytes;
        const char* fragment;
    };
    std::string twice = patched(starts[20000], {77, 0});
    for (int i = 0; i < 4; ++i) twice.at(starts[9000] + 4 + i) = static_cast<char>(0xFF);
    std::string beforeAWideText = patched(starts[9000] + 8, {0xFF, 0xFE, 0xFF});
    beforeAWideText.at(starts[5000]) = 77;
    const Damage damages[] = {
        // The first in the file is the one named, whichever thread met it first.
        {"two damaged records", twice, "record 9001 has the time"},
        {"an unknown file id", patched(starts[20000], {77, 0}), "record 20001 has file id 77"},
        {"an impossible time", patched(starts[15000] + 4, {0xFF, 0xFF, 0xFF, 0xFF}), "record 15001 has the time"},
        // The referrer of record 9001, after its 2-byte file id and 6-byte date.
        {"a text in 16-bit characters", patched(starts[9000] + 8, {0xFF, 0xFE, 0xFF}), "16-bit characters"},
        {"an unknown id before such a text", beforeAWideText, "record 5001 has file id 77"},
        {"cut in a record", good.substr(0, starts[25000] + 5), "ends in the middle of record"},
        {"cut in the last record", good.substr(0, starts.back() + 9), "ends in the middle of record"},
        {"cut after the records", good.substr(0, at.idListCounts[0] + 2), "ends in the middle of"},
    };

    RecordBook book;
    loadBytes(book, good);
    const std::string before = storedBytes(book);
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        std::string messages[2];
        for (unsigned threads : {1u, 4u}) {
            setLoadThreads(threads);
            try {
                loadBytes(book, damage.bytes);
                ADD_FAILURE() << "accepted on " << threads << " threads";
            } catch (const ArchiveError& e) {
                messages[threads == 1 ? 0 : 1] = e.what();
            }
            EXPECT_TRUE(storedBytes(book) == before) << "the failed load changed the book";
        }
        EXPECT_NE(messages[0].find(damage.fragment), std::string::npos) << messages[0];
        EXPECT_EQ(messages[1], messages[0]);
    }
}

}  // namespace
}  // namespace trawlex
