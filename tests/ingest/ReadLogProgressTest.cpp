/*
 * Checks the texts, bar position and redraw timing shown while a log is read. A ReadLogProgress
 * gets the file size when built and then a report and a time through update, whose result says
 * whether to redraw; the getters answer from the latest report. The caller passes the time in, so
 * the timing is tested without waiting. The texts for after the read are static and need only
 * counts.
 */
#include "ingest/ReadLogProgress.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace trawlex {
namespace {

using Clock = ReadLogProgress::Clock;
using std::chrono::milliseconds;

TEST(ReadLogProgress, TheSizeAndByteCountsAreGroupedInThousands) {
    ReadLogProgress progress(12345678);
    EXPECT_EQ(progress.sizeText(), "of 12,345,678 bytes");
    // The braces fill a ReadProgress in the order bytes read, file size, records processed.
    progress.update({1234567, 12345678, 4321}, Clock::now());
    EXPECT_EQ(progress.bytesText(), "1,234,567");
    // Unlike the byte counts, this number is shown without separators.
    EXPECT_EQ(progress.processedText(), "4321");
    EXPECT_EQ(ReadLogProgress(0).sizeText(), "of 0 bytes");
}

TEST(ReadLogProgress, TheBarShowsThousandthsOfTheFileNeverPastTheEnd) {
    struct Case {
        uint64_t bytes;
        uint64_t size;
        // Bytes times 1000 divided by size, rounded down and held at 1000: 1 of 3 gives 333, and
        // 5000 of 1000 stops at 1000. A size of 0 gives 0 and must not be divided by.
        int position;
        // True only beyond the size, so a read that ends exactly at 1000 of 1000 is not past it.
        bool pastTheSize;
    };
    const std::vector<Case> cases = {
        {0, 1000, 0, false},
        {500, 1000, 500, false},
        {999, 1000, 999, false},
        {1000, 1000, 1000, false},
        {1, 3, 333, false},
        {100, 0, 0, false},                          // size unknown
        {5000, 1000, 1000, true},                    // a compressed log gives more bytes than its size
        {3000000000ULL, 6000000000ULL, 500, false},  // beyond 32 bits
    };
    for (const Case& c : cases) {
        ReadLogProgress progress(c.size);
        progress.update({c.bytes, c.size, 0}, Clock::now());
        EXPECT_EQ(progress.barPosition(), c.position) << c.bytes << " of " << c.size;
        EXPECT_EQ(progress.pastTheSize(), c.pastTheSize) << c.bytes << " of " << c.size;
    }
}

TEST(ReadLogProgress, RedrawsTheFirstReportThenAFewTimesASecond) {
    ReadLogProgress progress(1000);
    const Clock::time_point t0 = Clock::now();
    EXPECT_TRUE(progress.update({10, 1000, 1}, t0));
    EXPECT_FALSE(progress.update({20, 1000, 2}, t0 + milliseconds(40)));
    EXPECT_EQ(progress.processedText(), "2") << "a report not drawn is still taken";
    EXPECT_FALSE(progress.update({30, 1000, 3}, t0 + milliseconds(99)));
    // The wait of 100 ms runs from the last drawn report, not the last received one: the report at
    // 99 ms was only 1 ms ago, yet this one is drawn. The next draw is then due from 200 ms, so
    // 150 is skipped and 250 drawn.
    EXPECT_TRUE(progress.update({40, 1000, 4}, t0 + milliseconds(100)));
    EXPECT_FALSE(progress.update({50, 1000, 5}, t0 + milliseconds(150)));
    EXPECT_TRUE(progress.update({60, 1000, 6}, t0 + milliseconds(250)));
    EXPECT_EQ(progress.barPosition(), 60);
}

TEST(ReadLogProgress, TheStatusAfterTheLoopCountsLinesNotUnderstood) {
    // With nothing to report the sentence about lines is left out entirely.
    EXPECT_EQ(ReadLogProgress::processingText(0), "Processing visits...");
    EXPECT_EQ(ReadLogProgress::processingText(1), "Processing visits... 1 line was not an access-log line.");
    EXPECT_EQ(ReadLogProgress::processingText(1234),
              "Processing visits... 1,234 lines were not access-log lines.");
}

TEST(ReadLogProgress, TheSummaryNamesTheFileItsLayoutAndItsCounts) {
    struct Case {
        ReadCounts counts;
        const char* text;
    };
    auto counts = [](int64_t added, uint64_t outside, uint64_t notUnderstood, const char* layout, bool stopped) {
        ReadCounts c;
        c.processed = added;
        c.outOfRange = outside;
        c.notUnderstood = notUnderstood;
        c.layout = layout;
        c.stopped = stopped;
        return c;
    };
    // The added records are named even when there are 0, but the other two counts appear only when
    // above 0. Each count picks its own singular or plural, an empty layout drops the brackets,
    // and a stopped read changes the opening words.
    const std::vector<Case> cases = {
        {counts(3051, 0, 0, "combined", false), "Read access.log (combined): 3,051 records added."},
        {counts(1, 1, 1, "json", false),
         "Read access.log (json): 1 record added, 1 line outside the date range, 1 line not understood."},
        {counts(0, 2000, 2, "vhost_combined", false),
         "Read access.log (vhost_combined): 0 records added, 2,000 lines outside the date range, "
         "2 lines not understood."},
        {counts(12, 0, 0, "w3c", true), "Stopped reading access.log (w3c): 12 records added."},
        {counts(5, 0, 0, "", false), "Read access.log: 5 records added."},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadLogProgress::summaryText("access.log", c.counts), c.text);
}

}  // namespace
}  // namespace trawlex
