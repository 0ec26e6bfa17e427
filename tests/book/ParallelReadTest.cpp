// A read that scans its lines on several threads writes the database a
// one-thread read writes, byte for byte, and stops and fails as it does.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>

#include "book/ProcessState.h"
#include "book/ReadLog.h"
#include "book/RecordBook.h"
#include "core/Archive.h"
#include "core/IdStringMap.h"
#include "ingest/LineKeeper.h"
#include "ingest/SearchEngines.h"

namespace trawlex {
namespace {

// Hands the log on in small reads, so that lines run across reads and the
// threaded read works through many chunks of a small log; optionally fails
// once `failAt` bytes have been given.
class TricklingSource : public LogSource {
public:
    TricklingSource(std::string bytes, std::size_t step, std::size_t failAt = std::string::npos)
        : bytes(std::move(bytes)), step(step), failAt(failAt) {}
    std::size_t read(char* buf, std::size_t n) override {
        if (pos >= failAt) throw std::runtime_error("device gone");
        const std::size_t got = std::min({n, step, bytes.size() - pos, failAt - pos});
        std::copy_n(bytes.data() + pos, got, buf);
        pos += got;
        return got;
    }
    uint64_t size() const override { return bytes.size(); }

private:
    std::string bytes;
    std::size_t step;
    std::size_t failAt;
    std::size_t pos = 0;
};

// Addresses, files, agents and search terms that repeat and are new by
// turns, dates across three days, garbage and empty lines, carriage returns,
// and a last line without its line feed.
std::string fixtureLog(int hits = 3000) {
    std::string log;
    for (int i = 0; i < hits; ++i) {
        char when[40];
        std::snprintf(when, sizeof when, "%02d/Jan/2004:%02d:%02d:%02d", 4 + i % 3, i % 24, i % 60, (i * 7) % 60);
        const std::string referrer = i % 5 == 0   ? "http://search.example.com/find?q=term+" + std::to_string(i % 37)
                                     : i % 5 == 1 ? "http://site" + std::to_string(i % 11) + ".example.org/a/b"
                                                  : "-";
        log += "10.0." + std::to_string(i % 13) + "." + std::to_string(i % 29) + " - - [" + when +
               " +0000] \"GET /p" + std::to_string(i % 211) + (i % 4 == 0 ? ".gif" : ".html") + " HTTP/1.1\" " +
               (i % 9 == 0 ? "404" : "200") + " " + std::to_string(i * 31) + " \"" + referrer + "\" \"Agent " +
               std::to_string(i % 17) + "\"" + (i % 10 == 3 ? "\r\n" : "\n");
        if (i % 97 == 0) log += "garbage without any of the fields\n";
        if (i % 101 == 0) log += "\n";
    }
    return log + "10.9.9.9 - - [05/Jan/2004:23:59:59 +0000] \"GET /last.html HTTP/1.1\" 200 5";
}

struct Outcome {
    ReadLogResult result;
    std::string bytes;  // the database as stored
    std::size_t searchTerms = 0;
};

class ParallelReadTest : public ::testing::Test {
protected:
    void SetUp() override { resetProcessState(); }
    void TearDown() override {
        setReadThreads(0);
        resetProcessState();
    }

    // A fresh process state, then the whole read as the programs do it.
    // `tableRoom`, when given, is how many texts each string table keeps;
    // `before`, when given, is read into the book first.
    Outcome readWith(unsigned threads, LogSource& source, const DateTime& start, const DateTime& end,
                     const std::atomic<bool>* stop = nullptr, const ProgressFn& progress = {},
                     std::size_t tableRoom = 0, LogSource* before = nullptr) {
        resetProcessState();
        setReadThreads(threads);
        RecordBook book;  // loads the search engines of the options
        setSearchEngines({{"search.example.com", "q="}});
        if (tableRoom > 0) {
            for (IdStringMap* table : {&fileNames, &domainNames, &userAgents, &searchStrings}) {
                table->setCapacity(tableRoom);
            }
        }
        if (before) {
            readLog(book, *before, {}, {});
            book.sortRecords();
        }
        Outcome outcome;
        outcome.result = readLog(book, source, start, end, progress, stop);
        finishRead(book);
        ArchiveWriter out;
        book.store(out);
        outcome.bytes = out.bytes();
        outcome.searchTerms = searchStrings.size();
        return outcome;
    }

    static DateTime at(int day, int hours) {
        DateTime when;
        when.date.set(day, 1, 2004);
        when.time.set(hours, 0, 0);
        return when;
    }
};

TEST_F(ParallelReadTest, ThreadedReadsStoreTheBytesOfAOneThreadRead) {
    const std::string log = fixtureLog();
    struct Case {
        const char* name;
        DateTime start, end;
    };
    for (const Case& c : {Case{"whole log", {}, {}}, Case{"date range", at(4, 12), at(5, 18)}}) {
        TricklingSource plain(log, 1 << 20);
        const Outcome one = readWith(1, plain, c.start, c.end);
        ASSERT_GT(one.result.counts.processed, 1000) << c.name;
        ASSERT_GT(one.result.counts.notUnderstood, 10u) << c.name;
        ASSERT_GT(one.searchTerms, 10u) << c.name;
        for (const std::size_t step : {std::size_t{700}, std::size_t{4096}, std::size_t{1} << 20}) {
            TricklingSource trickling(log, step);
            const Outcome many = readWith(4, trickling, c.start, c.end);
            EXPECT_EQ(many.bytes, one.bytes) << c.name << ", reads of " << step;
            EXPECT_EQ(many.result.counts.processed, one.result.counts.processed) << c.name;
            EXPECT_EQ(many.result.counts.lines, one.result.counts.lines) << c.name;
            EXPECT_EQ(many.result.counts.outOfRange, one.result.counts.outOfRange) << c.name;
            EXPECT_EQ(many.result.counts.notUnderstood, one.result.counts.notUnderstood) << c.name;
            EXPECT_EQ(many.result.counts.bytesRead, one.result.counts.bytesRead) << c.name;
            EXPECT_EQ(many.result.counts.firstRecord, one.result.counts.firstRecord) << c.name;
        }
    }
}

// Full string tables refuse texts line after line, and a second log finds
// most of its texts already interned by the first: ids, refusals and the
// stored bytes come out as in a one-thread read either way.
TEST_F(ParallelReadTest, FullTablesAndASecondLogGiveTheIdsOfAOneThreadRead) {
    const std::string log = fixtureLog();
    const std::string second = fixtureLog(1500);
    struct Case {
        const char* name;
        std::size_t tableRoom;
        bool readFirstLog;
    };
    for (const Case& c : {Case{"full tables", 10, false}, Case{"second log", 0, true},
                          Case{"second log into full tables", 12, true}}) {
        TricklingSource plain(second, 1 << 20);
        TricklingSource plainFirst(log, 1 << 20);
        const Outcome one = readWith(1, plain, {}, {}, nullptr, {}, c.tableRoom, c.readFirstLog ? &plainFirst : nullptr);
        if (c.tableRoom > 0) {
            ASSERT_GT(one.result.refusedValues, 100u) << c.name;
        }
        TricklingSource trickling(second, 800);
        TricklingSource tricklingFirst(log, 800);
        const Outcome many =
            readWith(4, trickling, {}, {}, nullptr, {}, c.tableRoom, c.readFirstLog ? &tricklingFirst : nullptr);
        EXPECT_EQ(many.bytes, one.bytes) << c.name;
        EXPECT_EQ(many.result.refusedValues, one.result.refusedValues) << c.name;
        EXPECT_EQ(many.searchTerms, one.searchTerms) << c.name;
    }
}

// A stop requested from the progress keeps exactly the lines before it.
TEST_F(ParallelReadTest, StopEndsAtTheSameLineAsAOneThreadRead) {
    const std::string log = fixtureLog(12000);  // progress comes every 4096 lines
    std::atomic<bool> stop{false};
    const ProgressFn stopAtFirstReport = [&stop](const ReadProgress&) { stop = true; };
    TricklingSource plain(log, 1 << 20);
    const Outcome one = readWith(1, plain, {}, {}, &stop, stopAtFirstReport);
    ASSERT_TRUE(one.result.counts.stopped);
    ASSERT_GT(one.result.counts.processed, 0);
    stop = false;
    TricklingSource trickling(log, 900);
    const Outcome many = readWith(4, trickling, {}, {}, &stop, stopAtFirstReport);
    EXPECT_TRUE(many.result.counts.stopped);
    EXPECT_EQ(many.result.counts.processed, one.result.counts.processed);
    EXPECT_EQ(many.bytes, one.bytes);
}

// A read error part-way keeps every whole line read before it.
TEST_F(ParallelReadTest, ReadErrorKeepsTheLinesBeforeIt) {
    const std::string log = fixtureLog();
    const std::size_t failAt = log.size() / 2;
    TricklingSource plain(log, 1 << 20, failAt);
    const Outcome one = readWith(1, plain, {}, {});
    ASSERT_EQ(one.result.error, "device gone");
    TricklingSource trickling(log, 1000, failAt);
    const Outcome many = readWith(4, trickling, {}, {});
    EXPECT_EQ(many.result.error, "device gone");
    EXPECT_EQ(many.result.counts.processed, one.result.counts.processed);
    EXPECT_EQ(many.bytes, one.bytes);
}

// A file without line ends ends the read with the same message either way.
TEST_F(ParallelReadTest, OverlongLineGivesTheSameMessage) {
    std::string log = fixtureLog() + "\n";
    log.append((std::size_t{64} << 20) + 1, 'x');
    TricklingSource plain(log, 1 << 20);
    const Outcome one = readWith(1, plain, {}, {});
    ASSERT_NE(one.result.error.find("is longer than 64 MiB"), std::string::npos);
    TricklingSource chunked(log, 1 << 20);
    const Outcome many = readWith(4, chunked, {}, {});
    EXPECT_EQ(many.result.error, one.result.error);
    EXPECT_EQ(many.bytes, one.bytes);
}

// A line of exactly the longest length allowed, handed on across two reads,
// is read (as a line that is no hit) by both loops alike, and the hit after
// it too; one byte more is refused (OverlongLineGivesTheSameMessage).
TEST_F(ParallelReadTest, ALineOfExactlyTheLongestLengthAcrossTwoReadsIsKept) {
    std::string log = fixtureLog(200) + "\n";
    log.append(MaxLineLength, 'x');
    log += "\n10.9.9.9 - - [05/Jan/2004:23:59:59 +0000] \"GET /after.html HTTP/1.1\" 200 5\n";
    const std::size_t step = (MaxLineLength / 3) * 2;  // the long line ends in the second read
    TricklingSource plain(log, step);
    const Outcome one = readWith(1, plain, {}, {});
    EXPECT_EQ(one.result.error, "");
    EXPECT_EQ(one.result.counts.processed, 202);
    TricklingSource chunked(log, step);
    const Outcome many = readWith(4, chunked, {}, {});
    EXPECT_EQ(many.result.error, "");
    EXPECT_EQ(many.result.counts.processed, 202);
    EXPECT_EQ(many.bytes, one.bytes);
}

// Empty lines are counted, not held, by the threaded read: the number of the
// line a message names after many of them is the one-thread read's.
TEST_F(ParallelReadTest, EmptyLinesKeepTheLineNumbersOfAOneThreadRead) {
    std::string log = fixtureLog(300) + "\n" + std::string(3 << 20, '\n') + "garbage\n" + std::string(1000, '\n');
    log.append((std::size_t{64} << 20) + 1, 'x');
    TricklingSource plain(log, 1 << 20);
    const Outcome one = readWith(1, plain, {}, {});
    // 308 lines of the fixture, 3 Mi empty ones, the garbage, 1,000 more: the long one is next.
    ASSERT_EQ(one.result.error.rfind("Line " + std::to_string(308 + (3 << 20) + 1 + 1000 + 1) + " is longer", 0), 0u)
        << one.result.error;
    TricklingSource chunked(log, 1 << 20);
    const Outcome many = readWith(4, chunked, {}, {});
    EXPECT_EQ(many.result.error, one.result.error);
    EXPECT_EQ(many.result.counts.lines, one.result.counts.lines);
    EXPECT_EQ(many.bytes, one.bytes);
}

}  // namespace
}  // namespace trawlex
