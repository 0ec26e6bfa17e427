/*
 * Feeds log bytes from memory, plain files, gzip files and standard input through readLogLines and
 * checks the records, counts, progress reports and errors that come out. Tests build their text
 * with logLine or logOf, open it as a LogSource, and mostly go through the fixture's read, which
 * refills records and returns the ReadCounts. Tests that need progress reports, a stop flag or the
 * counts of a failed read call readLogLines directly. The fixture resets process-wide state around
 * each test, because the page and image extension lists are shared by the whole process.
 */
#include "ingest/LogReader.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "book/ProcessState.h"
#include "core/IdStringMap.h"
#include "ingest/ExtensionLists.h"
#include "support/ScratchFolder.h"

namespace trawlex {
namespace {

namespace fs = std::filesystem;

std::string logLine(int n, int second = 0) {
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "10.0.0.%d - - [05/Jan/2004:10:%02d:%02d +0000] \"GET /page%d.html HTTP/1.1\" 200 %d \"-\" \"Agent\"",
                  n % 250, (n / 60) % 60, (n + second) % 60, n, 100 + n);
    return buf;
}

// Ends every line with a line feed, the last one too. The reader counts one byte for each line
// end, so for this text bytesRead must equal text.size().
std::string logOf(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        text += logLine(i) + "\n";
    }
    return text;
}

// A source over bytes in memory, handing them out in pieces of the given sizes
// (repeated), so that lines cross block boundaries wherever a test wants.
class MemorySource : public LogSource {
public:
    // With no pieces, a read hands out as much as the caller asks for.
    explicit MemorySource(std::string bytes, std::vector<std::size_t> pieces = {})
        : bytes(std::move(bytes)), pieces(std::move(pieces)) {}
    // Returns 0 once all bytes are handed out, which marks the end of the input. A piece size of 0
    // would look the same as that end, so pieces must be positive.
    std::size_t read(char* buf, std::size_t n) override {
        // Tested before copying, so the read that crosses the limit still delivers its bytes and
        // the following one throws. With failAfter = 1 the first read starts at offset 0 and
        // succeeds.
        if (failAfter && offset >= *failAfter) {
            throw std::runtime_error("device gone");
        }
        std::size_t want = n;
        if (!pieces.empty()) {
            // The sizes repeat in a cycle: {2, 3, 5, 7} gives 2, 3, 5, 7, 2 and so on, never more
            // than the caller's buffer holds.
            want = std::min(want, pieces[calls++ % pieces.size()]);
        }
        // Capping at the bytes left keeps offset from passing the end, so this unsigned
        // subtraction cannot wrap.
        const std::size_t got = std::min(want, bytes.size() - offset);
        std::copy_n(bytes.data() + offset, got, buf);
        offset += got;
        return got;
    }
    uint64_t size() const override { return bytes.size(); }

    // Left empty, the source never fails. It is public so that a test can set it after
    // construction.
    std::optional<std::size_t> failAfter;

private:
    std::string bytes;
    std::vector<std::size_t> pieces;
    std::size_t offset = 0;
    std::size_t calls = 0;
};

class LogReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lists are filled after the reset, so nothing the reset does to shared state can undo
        // them.
        resetProcessState();
        pageExtensions = {"html"};
        imageExtensions = {"gif"};
    }
    void TearDown() override { resetProcessState(); }

    // Clears records first, so a test that reads several sources in a loop sees only the records
    // of the latest one. A default DateTime has a null date, which means no limit on that side. If
    // the read throws, the records delivered before the error stay.
    ReadCounts read(LogSource& source, const DateTime& start = {}, const DateTime& end = {}) {
        records.clear();
        return readLogLines(source, start, end, [this](RecordPtr r) { records.push_back(std::move(r)); });
    }

    testing::ScratchFolder folder;
    std::vector<RecordPtr> records;
};

TEST_F(LogReaderTest, EmptyFileGivesNothing) {
    // An empty file still gives a source. A null pointer is reserved for names that cannot be
    // opened.
    const auto source = openLogSource(folder.writeFile("empty.log", ""));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->size(), 0u);
    std::vector<ReadProgress> reports;
    const ReadCounts counts =
        readLogLines(*source, {}, {}, [this](RecordPtr r) { records.push_back(r); },
                     [&](const ReadProgress& p) { reports.push_back(p); });
    EXPECT_EQ(counts.lines, 0u);
    EXPECT_EQ(counts.processed, 0);
    EXPECT_EQ(counts.bytesRead, 0u);
    EXPECT_FALSE(counts.stopped);
    EXPECT_TRUE(counts.firstRecord.date.isNull());
    EXPECT_TRUE(records.empty());
    ASSERT_EQ(reports.size(), 1u);  // the report at the end
    EXPECT_EQ(reports[0].bytesRead, 0u);
}

TEST_F(LogReaderTest, EmptyLinesAreNotParsedAndNotCounted) {
    // These seven bytes hold five line ends and no text. A line of "\r\n" is empty too once its
    // carriage return is dropped, and the ends of empty lines are not added to bytesRead.
    MemorySource source("\n\n\r\n\n\r\n");
    const ReadCounts counts = read(source);
    EXPECT_EQ(counts.lines, 0u);
    EXPECT_EQ(counts.bytesRead, 0u);
    EXPECT_TRUE(records.empty());
}

TEST_F(LogReaderTest, LineEndsAreCutAndCounted) {
    struct Case {
        std::string bytes;
        std::vector<std::string> addresses;  // one record per line, by its first word
        // Each non-empty line counts its kept text plus one byte, whether it ended in a line feed,
        // in a carriage return and line feed, or at the end of the input. For "a" and "bb" that is
        // (1 + n + 1) + (2 + n + 1) = 5 + 2n.
        uint64_t bytesRead;
    };
    // What follows each line's first word: enough to be an access-log line.
    const std::string d = " - - [05/Jan/2004:10:00:00 +0000]";
    const uint64_t n = d.size();
    const std::vector<Case> cases = {
        {"a" + d + "\nbb" + d + "\n", {"a", "bb"}, 5 + 2 * n},
        {"a" + d + "\r\nbb" + d + "\r\n", {"a", "bb"}, 5 + 2 * n},  // one carriage return before the line feed is dropped
        {"a" + d + "\nbb" + d, {"a", "bb"}, 5 + 2 * n},              // the last line needs no line feed
        {"a\r" + d + "\r\r\n", {"a\r"}, 4 + n},                       // only one
        {"a\rb" + d + "\n", {"a\rb"}, 4 + n},                          // a carriage return inside a line stays
        {"\n\na" + d + "\n\n", {"a"}, 2 + n},
    };
    for (const Case& c : cases) {
        MemorySource source(c.bytes);
        const ReadCounts counts = read(source);
        std::vector<std::string> addresses;
        for (const RecordPtr& r : records) {
            addresses.push_back(r->ipAddress.str());
        }
        EXPECT_EQ(addresses, c.addresses);
        EXPECT_EQ(counts.bytesRead, c.bytesRead);
        EXPECT_EQ(counts.lines, c.addresses.size());
    }
}

// Whatever the pieces the bytes arrive in, the same lines come out.
TEST_F(LogReaderTest, LinesMayCrossBlockBoundaries) {
    // The last line has no line feed, so the end of the input has to complete it however the
    // pieces fall.
    const std::string text = logOf(300) + logLine(300);  // no line end at the end
    MemorySource whole(text);
    read(whole);
    std::vector<std::string> want;
    for (const RecordPtr& r : records) {
        // Page number and size both grow with the line number, so a lost, doubled or badly joined
        // line changes this list.
        want.push_back(r->ipAddress.str() + " " + r->fileName() + " " + std::to_string(r->bytes));
    }
    ASSERT_EQ(want.size(), 301u);
    for (const std::vector<std::size_t>& pieces :
         std::vector<std::vector<std::size_t>>{{1}, {2, 3, 5, 7}, {97}, {logLine(0).size() + 1}}) {
        MemorySource source(text, pieces);
        const ReadCounts counts = read(source);
        std::vector<std::string> got;
        for (const RecordPtr& r : records) {
            got.push_back(r->ipAddress.str() + " " + r->fileName() + " " + std::to_string(r->bytes));
        }
        EXPECT_EQ(got, want) << "pieces of " << pieces[0];
        // The one added byte is the line end counted for the last line, though the text has none
        // there.
        EXPECT_EQ(counts.bytesRead, text.size() + 1);
    }
}

TEST_F(LogReaderTest, LineLongerThanABlockIsKept) {
    // 3 << 20 is 3,145,728 characters. The reader does refuse lines without end (see
    // EndlessLineIsRefused), so its limit has to stay above this length.
    const std::string referrer = "http://big.example.com/" + std::string(3 << 20, 'x');
    const std::string text = logLine(1) + "\n" +
                             R"(1.2.3.4 - - [05/Jan/2004:10:00:00 +0000] "GET /a.html HTTP/1.1" 200 1 ")" + referrer +
                             "\" \"Agent\"\n" + logLine(2) + "\n";
    const auto source = openLogSource(folder.writeFile("long.log", text));
    ASSERT_NE(source, nullptr);
    read(*source);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1]->referrer.str(), referrer);
    // The line after the long one must start in the right place as well.
    EXPECT_EQ(records[2]->fileName(), "/page2.html");
}

TEST_F(LogReaderTest, PlainFileIsReadWithItsSize) {
    const std::string text = logOf(10);
    const auto source = openLogSource(folder.writeFile("access.log", text));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->size(), text.size());
    const ReadCounts counts = read(*source);
    EXPECT_EQ(counts.processed, 10);
    EXPECT_EQ(counts.bytesRead, text.size());
    // logOf numbers its lines from 0, so the index of a record equals its page number.
    EXPECT_EQ(records[3]->fileName(), "/page3.html");
    // Follows from "html" being in the page list that SetUp fills.
    EXPECT_TRUE(records[3]->isPage);
}

TEST_F(LogReaderTest, GzipFileIsDecompressed) {
    const std::string text = logOf(500);
    const std::string path = folder.file("access.log.gz");
    gzFile gz = gzopen(path.c_str(), "wb");
    ASSERT_NE(gz, nullptr);
    // gzwrite returns the number of uncompressed bytes it took, so the result is compared with the
    // text and not with the file.
    ASSERT_EQ(gzwrite(gz, text.data(), static_cast<unsigned>(text.size())), static_cast<int>(text.size()));
    // Closing writes out what zlib still buffers. Before this the file on disk may be incomplete
    // and its size wrong.
    ASSERT_EQ(gzclose(gz), Z_OK);

    const auto source = openLogSource(path);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->size(), fs::file_size(path));  // the compressed size on disk
    // With a compressed log bytesRead therefore runs past size(), so a progress display cannot
    // treat size() as the final byte count.
    EXPECT_LT(source->size(), text.size());
    const ReadCounts counts = read(*source);
    EXPECT_EQ(counts.processed, 500);
    EXPECT_EQ(counts.bytesRead, text.size());  // decompressed line bytes
    EXPECT_EQ(records[499]->fileName(), "/page499.html");
}

TEST_F(LogReaderTest, TruncatedGzipFileIsAReadError) {
    const std::string path = folder.file("cut.log.gz");
    gzFile gz = gzopen(path.c_str(), "wb");
    ASSERT_NE(gz, nullptr);
    const std::string text = logOf(2000);
    gzwrite(gz, text.data(), static_cast<unsigned>(text.size()));
    gzclose(gz);
    // Half the file keeps the gzip header but loses the end of the compressed stream.
    fs::resize_file(path, fs::file_size(path) / 2);

    const auto source = openLogSource(path);
    // Opening succeeds, since the damage shows only when the data runs out. The error must come
    // from reading and must not pass for a normal end of file.
    ASSERT_NE(source, nullptr);
    EXPECT_THROW(read(*source), std::runtime_error);
}

// Failure to open is reported by a null pointer and not by an exception, so callers have to test
// the result before using it.
TEST_F(LogReaderTest, UnopenableNamesGiveNoSource) {
    EXPECT_EQ(openLogSource(folder.file("missing.log")), nullptr);
    EXPECT_EQ(openLogSource(folder.file("missing.log.gz")), nullptr);
    EXPECT_EQ(openLogSource(folder.path.string()), nullptr);  // a folder
    EXPECT_EQ(openLogSource(""), nullptr);
}

TEST_F(LogReaderTest, DashReadsStandardInput) {
    const std::string text = logOf(3);
    // Points the process's own stdin at the file. It is not pointed back afterwards, so later
    // tests in the same process find it redirected.
    ASSERT_NE(std::freopen(folder.writeFile("stdin.log", text).c_str(), "rb", stdin), nullptr);
    const auto source = openLogSource("-");
    ASSERT_NE(source, nullptr);
    // The length of standard input is not reported, even when a file is behind it. Zero here means
    // unknown, not empty.
    EXPECT_EQ(source->size(), 0u);
    const ReadCounts counts = read(*source);
    EXPECT_EQ(counts.processed, 3);
    EXPECT_EQ(records[2]->fileName(), "/page2.html");
}

TEST_F(LogReaderTest, RangeRejectionsAreCountedAndFirstRecordIsTheFirstAccepted) {
    std::string text;
    // One line at 08:00 on each day from the 3rd to the 7th. The range from the 4th to the 6th
    // takes three of them and rejects the first and the last.
    for (int day = 3; day <= 7; ++day) {
        text += "h - - [0" + std::to_string(day) + "/Jan/2004:08:00:00 +0000] \"GET / HTTP/1.0\" 200 1\n";
    }
    DateTime start, end;
    start.date.set(4, 1, 2004);
    end.date.set(6, 1, 2004);
    // The end reaches to the last second of the 6th, so that day's 08:00 line is inside.
    end.time.set(23, 59, 59);
    MemorySource source(text);
    const ReadCounts counts = read(source, start, end);
    EXPECT_EQ(counts.lines, 5u);
    EXPECT_EQ(counts.processed, 3);
    EXPECT_EQ(counts.outOfRange, 2u);
    EXPECT_EQ(counts.bytesRead, text.size());  // rejected lines count as read too
    DateTime first;
    first.date.set(4, 1, 2004);
    first.time.set(8, 0, 0);
    // The line of the 3rd comes first in the file but is rejected, so it must not set firstRecord.
    EXPECT_EQ(counts.firstRecord, first);
}

// Lines without a real date are counted apart, the same with a range as
// without one, and never become records.
TEST_F(LogReaderTest, LinesWithoutARealDateAreCountedAndSkippedWithOrWithoutARange) {
    // Two of the four lines fail: the first has no date at all, and the third writes its month as
    // "jan", which is not accepted in lower case.
    const std::string text = "root:x:0:0:root:/root:/bin/bash\n" + logLine(1) + "\n" +
                             "h - - [05/jan/2004:10:00:00 +0000] \"GET / HTTP/1.0\" 200 1\n" + logLine(2) + "\n";
    DateTime start;
    start.date.set(1, 1, 2004);
    // The second pass sets a start date. outOfRange must stay 0, so a line without a date may not
    // reach the range check and be counted there.
    for (const DateTime& from : {DateTime{}, start}) {
        MemorySource source(text);
        const ReadCounts counts = read(source, from, {});
        EXPECT_EQ(counts.lines, 4u);
        EXPECT_EQ(counts.processed, 2);
        EXPECT_EQ(counts.notUnderstood, 2u);
        EXPECT_EQ(counts.outOfRange, 0u);
        EXPECT_EQ(counts.bytesRead, text.size());
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0]->fileName(), "/page1.html");
        EXPECT_EQ(records[1]->fileName(), "/page2.html");
    }
}

TEST_F(LogReaderTest, ProgressComesEvery4096LinesAndAtTheEnd) {
    const std::string text = logOf(10000);
    MemorySource source(text);
    std::vector<ReadProgress> reports;
    const ReadCounts counts = readLogLines(
        source, {}, {}, [](RecordPtr) {}, [&](const ReadProgress& p) { reports.push_back(p); });
    // 10,000 lines give reports at 4096 and 8192 (2 × 4096), and a last one at the end for the
    // remaining 1,808.
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].processed, 4096);
    EXPECT_EQ(reports[1].processed, 8192);
    EXPECT_EQ(reports[2].processed, 10000);
    EXPECT_EQ(reports[2].bytesRead, counts.bytesRead);
    EXPECT_EQ(reports[2].fileSize, text.size());
    EXPECT_LT(reports[0].bytesRead, reports[1].bytesRead);
}

TEST_F(LogReaderTest, StopFromProgressEndsTheReadBeforeTheNextLine) {
    MemorySource source(logOf(10000));
    std::atomic<bool> stop{false};
    std::vector<ReadProgress> reports;
    const ReadCounts counts = readLogLines(
        source, {}, {}, [this](RecordPtr r) { records.push_back(std::move(r)); },
        [&](const ReadProgress& p) {
            reports.push_back(p);
            // The flag is raised during the report for 4096 lines and seen before another line is
            // read. Pages count from 0, so the last record is page 4095.
            stop = true;
        },
        &stop);
    EXPECT_TRUE(counts.stopped);
    EXPECT_EQ(counts.processed, 4096);
    EXPECT_EQ(records.size(), 4096u);
    EXPECT_EQ(records.back()->fileName(), "/page4095.html");
    EXPECT_EQ(reports.size(), 2u);  // the one that asked to stop, and the end
}

TEST_F(LogReaderTest, ReadErrorPropagatesWithCountsSoFar) {
    const std::string text = logOf(50);
    MemorySource source(text, {logLine(0).size() * 10});
    source.failAfter = 1;
    // Passed in by the caller, because a call that throws returns nothing. The counts must match
    // the records already delivered.
    ReadCounts counts;
    EXPECT_THROW(readLogLines(
                     source, {}, {}, [this](RecordPtr r) { records.push_back(std::move(r)); }, {}, nullptr, counts),
                 std::runtime_error);
    EXPECT_GT(counts.processed, 0);
    EXPECT_EQ(static_cast<std::size_t>(counts.processed), records.size());
    EXPECT_FALSE(counts.firstRecord.date.isNull());
}

TEST_F(LogReaderTest, EndlessLineIsRefused) {
    // Far more bytes than any log line without a single line feed.
    class Endless : public LogSource {
    public:
        // Never returns 0 and never gives a line feed, so neither the end of the input nor the end
        // of a line can finish the read. Only the reader's own limit on line length can.
        std::size_t read(char* buf, std::size_t n) override {
            std::fill_n(buf, n, 'x');
            return n;
        }
        uint64_t size() const override { return 0; }
    } source;
    EXPECT_THROW(read(source), std::runtime_error);
}

}  // namespace
}  // namespace trawlex
