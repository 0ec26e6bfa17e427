/*
 * Reads small made-up logs into a book, from a path or from a source, and checks both the book and
 * the result returned. A read reloads the extension lists from the options, appends its records
 * and leaves the visits pending. settleRead then links the visits; after finishRead the records
 * are in time order too, with the filtered list and the rows filled. Options, extension lists and
 * string tables belong to the process, so the fixture resets them around each test.
 */
#include "book/ReadLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "book/ProcessState.h"
#include "book/RecordBook.h"
#include "core/IdStringMap.h"
#include "ingest/ExtensionLists.h"
#include "settings/Options.h"
#include "support/ScratchFolder.h"

namespace trawlex {
namespace {

// Gives one log line with a fixed method, status, size and empty referrer. The time is passed
// without its zone, as in 05/Jan/2004:10:00:00, since the zone is added here. The line feed at the
// end lets calls be joined into a log.
std::string hit(const std::string& address, const std::string& when, const std::string& file,
                const std::string& agent = "Agent") {
    return address + " - - [" + when + " +0000] \"GET " + file + " HTTP/1.1\" 200 10 \"-\" \"" + agent + "\"\n";
}

// Page hits of a few addresses, a minute apart.
std::string manyHits(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        char when[32];
        // The hour wraps after a day while the date stays: hit 64 is at 01:04, but hit 1440 is at
        // 00:00 again. A log of more than 1440 hits is therefore not in time order.
        std::snprintf(when, sizeof when, "05/Jan/2004:%02d:%02d:00", (i / 60) % 24, i % 60);
        text += hit("10.0.0." + std::to_string(i % 4), when, "/p" + std::to_string(i) + ".html");
    }
    return text;
}

// Hands over its bytes in the first read and throws in the second, where a source at its end would
// return 0. The log must fit into one read, as what exceeds the buffer is never given.
class FailingSource : public LogSource {
public:
    explicit FailingSource(std::string bytes) : bytes(std::move(bytes)) {}
    std::size_t read(char* buf, std::size_t n) override {
        if (done) {
            throw std::runtime_error("device gone");
        }
        done = true;
        const std::size_t got = std::min(n, bytes.size());
        std::copy_n(bytes.data(), got, buf);
        return got;
    }
    uint64_t size() const override { return 0; }

private:
    std::string bytes;
    bool done = false;
};

class ReadLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetProcessState();
        book = std::make_unique<RecordBook>();
    }
    void TearDown() override {
        // The book goes before the state it was made with is reset; left to the fixture's
        // destructor it would outlive the reset.
        book.reset();
        resetProcessState();
    }

    testing::ScratchFolder folder;
    std::unique_ptr<RecordBook> book;
};

// The book is prepared as for any read, but nothing is read and no visits are
// worked out: a page hit already held keeps its empty visit links.
TEST_F(ReadLogTest, UnopenableFileReadsNothing) {
    auto held = std::make_shared<Record>();
    held->setFile("/a.htm");
    held->dateTime.date.set(5, 1, 2004);
    book->addRecord(held);
    // Set after the book was made, so the lists checked below can come only from the read, which
    // has to load them even though the file does not open.
    options().pageExtensions = "htm,xyz";

    const ReadLogResult result = readLog(*book, folder.file("missing.log"), {}, {});
    EXPECT_FALSE(result.opened);
    EXPECT_EQ(result.counts.lines, 0u);
    EXPECT_TRUE(result.error.empty());
    EXPECT_EQ(book->records.size(), 1u);
    EXPECT_EQ(held->visitEntry, nullptr);
    EXPECT_EQ(pageExtensions, (std::vector<std::string>{"htm", "xyz"}));
}

TEST_F(ReadLogTest, RecordsGoToTheBookClassifiedByTheOptionsAndGroupedIntoVisits) {
    options().pageExtensions = "xyz";
    options().imageExtensions = "gif";
    pageExtensions = {"html"};  // stale: the read reloads the lists from the options
    const std::string path = folder.writeFile("access.log", hit("10.0.0.1", "05/Jan/2004:10:00:00", "/a.xyz") +
                                                                hit("10.0.0.2", "05/Jan/2004:10:05:00", "/c.gif") +
                                                                hit("10.0.0.1", "05/Jan/2004:10:10:00", "/b.xyz") +
                                                                hit("10.0.0.1", "05/Jan/2004:10:20:00", "/d.html"));
    const ReadLogResult result = readLog(*book, path, {}, {});
    ASSERT_TRUE(result.opened);
    EXPECT_TRUE(result.error.empty());
    EXPECT_EQ(result.counts.processed, 4);
    EXPECT_EQ(result.refusedValues, 0u);
    ASSERT_EQ(book->records.size(), 4u);
    const auto& r = book->records;
    EXPECT_TRUE(r[0]->isPage);
    EXPECT_TRUE(r[1]->isImage);
    EXPECT_FALSE(r[3]->isPage);
    // The read leaves the visits to the pass over the records in order.
    EXPECT_TRUE(book->visitsPending);
    EXPECT_EQ(r[0]->visitEntry, nullptr);
    // Links the page hits into visits: each points to the first hit of its visit, the first one to
    // itself, and the first also to the last.
    settleRead(*book);
    // The two page hits of 10.0.0.1 form one visit.
    EXPECT_EQ(r[0]->visitEntry, r[0].get());
    EXPECT_EQ(r[2]->visitEntry, r[0].get());
    EXPECT_EQ(r[0]->visitExit, r[2].get());
    EXPECT_EQ(book->fileIds.size(), 4u);
}

TEST_F(ReadLogTest, ReadsAppendAndClearTheOldRows) {
    const std::string first = folder.writeFile("one.log", hit("h", "05/Jan/2004:10:00:00", "/a.htm"));
    readLog(*book, first, {}, {});
    finishRead(*book);
    ASSERT_FALSE(book->rows.empty());

    const ReadLogResult result =
        readLog(*book, folder.writeFile("two.log", hit("h", "06/Jan/2004:10:00:00", "/b.htm")), {}, {});
    EXPECT_TRUE(result.opened);
    // The rows were built from the first log alone, so the second read drops them; they are not
    // rebuilt until the read is finished.
    EXPECT_TRUE(book->rows.empty());
    EXPECT_EQ(book->records.size(), 2u);
}

TEST_F(ReadLogTest, StopKeepsTheRecordsReadSoFarWithTheirVisits) {
    // The log must be longer than the 4096 lines between two progress reports. The first report
    // sets the flag, and the read ends with exactly those lines.
    const std::string path = folder.writeFile("big.log", manyHits(6000));
    std::atomic<bool> stop{false};
    const ReadLogResult result = readLog(
        *book, path, {}, {}, [&](const ReadProgress&) { stop = true; }, &stop);
    EXPECT_TRUE(result.counts.stopped);
    EXPECT_EQ(result.counts.processed, 4096);
    ASSERT_EQ(book->records.size(), 4096u);
    settleRead(*book);
    // Looks a hit up by its file, because its place in the list is not fixed: the times start
    // again at midnight every 1440 hits, and settling may put the records in order.
    auto hitOf = [this](const std::string& file) {
        for (const RecordPtr& r : book->records) {
            if (r->fileName() == file) return r.get();
        }
        return static_cast<Record*>(nullptr);
    };
    ASSERT_TRUE(hitOf("/p0.html") && hitOf("/p4.html"));
    EXPECT_EQ(hitOf("/p0.html")->visitEntry, hitOf("/p0.html"));
    EXPECT_EQ(hitOf("/p4.html")->visitEntry, hitOf("/p0.html"));  // same address, 4 minutes on
}

TEST_F(ReadLogTest, ReadErrorIsReportedAndTheRecordsStay) {
    FailingSource source(manyHits(8));
    const ReadLogResult result = readLog(*book, source, {}, {});
    EXPECT_TRUE(result.opened);
    EXPECT_EQ(result.error, "device gone");
    EXPECT_EQ(result.counts.processed, 8);
    ASSERT_EQ(book->records.size(), 8u);
    settleRead(*book);
    EXPECT_EQ(book->records[4]->visitEntry, book->records[0].get());
}

TEST_F(ReadLogTest, TextsAFullTableRefusesAreCounted) {
    // Leaves room for exactly 100 more texts, which the loop uses up. An agent already in the
    // table is still found afterwards, while a new one is refused.
    userAgents.setCapacity(userAgents.size() + 100);
    for (int i = 0; i < 100; ++i) userAgents.intern("agent " + std::to_string(i));
    const std::string kept = userAgents.lookup(1);
    const std::string path = folder.writeFile("agents.log", hit("h", "05/Jan/2004:10:00:00", "/a.htm", kept) +
                                                                hit("h", "05/Jan/2004:10:01:00", "/b.htm", "A new agent"));
    const ReadLogResult result = readLog(*book, path, {}, {});
    EXPECT_EQ(result.counts.processed, 2);
    EXPECT_EQ(result.refusedValues, 1u);
    EXPECT_EQ(book->records[0]->userAgentId, 1);
    // The hit itself is kept; it just has no agent.
    EXPECT_EQ(book->records[1]->userAgentId, Record::NoId);
}

// A log read in two parts holds the hits it holds when read at once: the
// garbage in it is refused and counted the same way in a fresh read and in an
// append, which starts just after the last hit held.
TEST_F(ReadLogTest, GarbageLinesAreCountedAndRefusedAlikeInAFreshReadAndAnAppend) {
    const std::string garbage = "this is not a log line\n[[[[ ]]]] \"\" \"\"\n12345\n";
    const std::string first = hit("h", "05/Jan/2004:10:00:00", "/a.htm") + garbage +
                              hit("h", "05/Jan/2004:11:00:00", "/b.htm");
    const std::string second = garbage + hit("h", "06/Jan/2004:10:00:00", "/c.htm") + "0/0/0\n";

    const ReadLogResult whole = readLog(*book, folder.writeFile("whole.log", first + second), {}, {});
    finishRead(*book);
    EXPECT_EQ(whole.counts.processed, 3);
    // Three garbage lines in the first part, the same three in the second, and the 0/0/0 at its
    // end.
    EXPECT_EQ(whole.linesNotUnderstood(), 7u);
    EXPECT_FALSE(whole.noLineUnderstood());
    const std::size_t atOnce = book->records.size();

    book = std::make_unique<RecordBook>();
    const ReadLogResult part1 = readLog(*book, folder.writeFile("first.log", first), {}, {});
    finishRead(*book);
    DateTime after = book->records.back()->dateTime;
    // The last hit held is at 11:00:00. One second later is the earliest start that cannot take it
    // in twice.
    after.time.set(11, 0, 1);
    const ReadLogResult part2 = readLog(*book, folder.writeFile("second.log", second), after, {});
    finishRead(*book);
    EXPECT_EQ(part1.linesNotUnderstood(), 3u);
    EXPECT_EQ(part2.linesNotUnderstood(), 4u);
    // Garbage has no date to compare with the start, so it must count as not understood and not as
    // out of range.
    EXPECT_EQ(part2.counts.outOfRange, 0u);
    EXPECT_EQ(book->records.size(), atOnce);
    EXPECT_EQ(atOnce, 3u);
}

TEST_F(ReadLogTest, AFileOfNoAccessLogLinesIsToldApartFromAnEmptyOne) {
    const ReadLogResult passwd =
        readLog(*book, folder.writeFile("passwd", "root:x:0:0:root:/root:/bin/bash\nbin:x:1:1::/:/bin/sh\n"), {}, {});
    EXPECT_TRUE(passwd.noLineUnderstood());
    EXPECT_EQ(passwd.linesNotUnderstood(), 2u);
    EXPECT_TRUE(book->records.empty());

    const ReadLogResult empty = readLog(*book, folder.writeFile("empty.log", "\n\n"), {}, {});
    // Empty lines do not count as lines that failed to be understood, so a log of nothing else is
    // no sign of a wrong file.
    EXPECT_FALSE(empty.noLineUnderstood());
    EXPECT_EQ(empty.linesNotUnderstood(), 0u);
}

TEST_F(ReadLogTest, FinishReadSortsAndFilters) {
    const std::string path = folder.writeFile("late.log", hit("h", "07/Jan/2004:10:00:00", "/c.htm") +
                                                              hit("h", "05/Jan/2004:10:00:00", "/a.htm") +
                                                              hit("h", "06/Jan/2004:10:00:00", "/b.htm"));
    readLog(*book, path, {}, {});
    finishRead(*book);
    ASSERT_EQ(book->records.size(), 3u);
    EXPECT_EQ(book->records[0]->fileName(), "/a.htm");
    EXPECT_EQ(book->records[1]->fileName(), "/b.htm");
    EXPECT_EQ(book->records[2]->fileName(), "/c.htm");
    // No filter is set, so the filtered list holds the same records in the same sorted order.
    EXPECT_EQ(book->filteredRecords, book->records);
}


// The list of records grows to what the log holds as the read finds out how
// many hits a byte of it holds, instead of doubling past it. A book appended
// to keeps the same: room for what it held and what the log adds.
TEST_F(ReadLogTest, TheRecordListEndsWithLittleMoreRoomThanItsRecords) {
    std::size_t expected = 0;
    for (const int hits : {20000, 35000}) {
        const std::string path = folder.writeFile("big" + std::to_string(hits) + ".log", manyHits(hits));
        const ReadLogResult result = readLog(*book, path, {}, {});
        ASSERT_TRUE(result.error.empty());
        expected += static_cast<std::size_t>(hits);
        const std::size_t records = book->records.size();
        ASSERT_EQ(records, expected);
        // At most a fifth of spare room: 24000 places for the first 20000 records, 66000 for the
        // 55000 after both reads. Doubling from one place would already have reached 32768 in the
        // first read.
        EXPECT_LE(book->records.capacity(), records + records / 5) << "after a read of " << hits << " hits";
    }
}

}  // namespace
}  // namespace trawlex
