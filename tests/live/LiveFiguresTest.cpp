// The dashboard's figures: the window is measured on the log's own clock
// from the latest hit, minutes are clock minutes, and the lists count only
// what the filter passes.
#include "live/LiveFigures.h"

#include <gtest/gtest.h>

#include "book/RecordBook.h"
#include "filters/Filter.h"
#include "support/BookFixture.h"

namespace trawlex {
namespace {

using testing::BookTest;
using testing::Hit;

// Checks the dashboard's counts in two ways. Small cases compare liveFigures() with numbers worked
// out by hand from the six hits of SetUp(). The larger ones compare a LiveTally, which keeps its
// counts from one call to the next, with a count made from nothing, through expectSameFigures().
// Time is measured from the latest hit in the book, so the results do not depend on when the tests
// run.
class LiveFiguresTest : public BookTest {
protected:
    void SetUp() override {
        BookTest::SetUp();
        testing::addHits(book, {
            {.when = "2024-02-29 23:59:59", .file = "/yesterday.html", .code = 200},
            {.when = "2024-03-01 08:00:00", .file = "/early.html", .code = 200, .referrer = "http://a.example/"},
            {.when = "2024-03-01 09:01:59", .file = "/a.html", .code = 404, .referrer = "-"},  // 60 clock minutes back
            {.when = "2024-03-01 09:02:00", .file = "/a.html", .code = 200, .referrer = "http://b.example/"},
            {.when = "2024-03-01 10:00:01", .file = "/b.html", .ip = "10.0.0.2", .code = 404, .referrer = "http://b.example/"},
            {.when = "2024-03-01 10:01:30", .file = "/a.html", .ip = "10.0.0.3", .code = 200, .bytes = 7},
        });
    }
    RecordBook book;
};

TEST_F(LiveFiguresTest, TheWindowsCountFromTheLatestHit) {
    struct Case {
        TimeWindow window;
        uint64_t hits;
    };
    // The last hour starts at 09:02:00, not 60 minutes before 10:01:30: the hit at 09:01:59 is
    // only 59 minutes and 31 seconds old, yet stays out. Today drops just the hit of 29 February.
    for (const Case& c : {Case{TimeWindow::LastHour, 3}, Case{TimeWindow::Today, 5}, Case{TimeWindow::All, 6}}) {
        SCOPED_TRACE(windowName(c.window));
        EXPECT_EQ(liveFigures(book, nullptr, c.window, 10).hits, c.hits);
    }
}

TEST_F(LiveFiguresTest, EachMinuteOfTheLastHourHoldsItsClockMinutesHits) {
    const LiveFigures figures = liveFigures(book, nullptr, TimeWindow::All, 10);
    EXPECT_EQ(figures.latest, testing::at("2024-03-01 10:01:30"));
    // Index 59 is the clock minute of the latest hit, and each step down is one minute earlier, so
    // 09:02, 59 minutes back, lands on 0. The minutes cover that hour even when the window is All.
    std::array<uint64_t, LiveFigures::Minutes> expected{};
    expected[59] = 1;  // 10:01
    expected[58] = 1;  // 10:00
    expected[0] = 1;   // 09:02; 09:01:59 is in the hour before
    EXPECT_EQ(figures.perMinute, expected);
}

TEST_F(LiveFiguresTest, ListsHoldTheMostHitFirstAndReferrersOnlyWhereThereIsOne) {
    // The limit of 2 cuts the files, of which today has three, but not the client count, which
    // reaches 3.
    const LiveFigures figures = liveFigures(book, nullptr, TimeWindow::Today, 2);
    ASSERT_EQ(figures.files.size(), 2u);
    EXPECT_EQ(figures.files[0].text, "/a.html");
    EXPECT_EQ(figures.files[0].hits, 3u);
    ASSERT_EQ(figures.referrers.size(), 2u);
    // The hit whose referrer is "-" adds no entry to this list.
    EXPECT_EQ(figures.referrers[0].text, "http://b.example/");
    EXPECT_EQ(figures.referrers[0].hits, 2u);
    EXPECT_EQ(figures.referrers[1].text, "http://a.example/");
    ASSERT_EQ(figures.codes.size(), 2u);
    EXPECT_EQ(figures.codes[0].text, "200");
    EXPECT_EQ(figures.codes[0].hits, 3u);
    EXPECT_EQ(figures.clients, 3u);
}

TEST_F(LiveFiguresTest, TheFilterDecidesWhatCounts) {
    Filter errors;
    errors.all = false;
    errors.excludeImages = false;
    errors.includeCodes = true;
    errors.codes = {404};
    errors.prepare();
    const LiveFigures figures = liveFigures(book, &errors, TimeWindow::All, 10);
    EXPECT_EQ(figures.hits, 2u);
    ASSERT_EQ(figures.codes.size(), 1u);
    EXPECT_EQ(figures.codes[0].text, "404");
    // The minutes still run from the book's latest hit, although the filter rejects it. Measured
    // from the latest hit that passes, 10:00 would be at index 59.
    EXPECT_EQ(figures.perMinute[58], 1u);
    EXPECT_EQ(figures.perMinute[59], 0u);
}

// The lists are compared in order, so values with equal hits must also come out in the same order
// from both counts.
void expectSameFigures(const LiveFigures& kept, const LiveFigures& fresh) {
    EXPECT_EQ(kept.hits, fresh.hits);
    EXPECT_EQ(kept.bytes, fresh.bytes);
    EXPECT_EQ(kept.pages, fresh.pages);
    EXPECT_EQ(kept.clients, fresh.clients);
    EXPECT_EQ(kept.perMinute, fresh.perMinute);
    const auto texts = [](const std::vector<CountedValue>& values) {
        std::vector<std::pair<std::string, uint64_t>> out;
        for (const CountedValue& v : values) out.emplace_back(v.text, v.hits);
        return out;
    };
    EXPECT_EQ(texts(kept.files), texts(fresh.files));
    EXPECT_EQ(texts(kept.referrers), texts(fresh.referrers));
    EXPECT_EQ(texts(kept.codes), texts(fresh.codes));
}

// Kept up over new hits, a window that slides past old ones, and a hit
// sorted in among those already counted: always what a fresh count gives.
TEST_F(LiveFiguresTest, TheKeptTallyMatchesAFreshCountAsHitsComeAndTheWindowSlides) {
    for (const TimeWindow window : {TimeWindow::LastHour, TimeWindow::Today, TimeWindow::All}) {
        SCOPED_TRACE(windowName(window));
        RecordBook grown;
        LiveTally tally;
        const auto grow = [&](const std::vector<Hit>& hits) {
            // Read before the new hits are appended, as it tells sortRecords() where they begin.
            // The sort comes before the count, so both tallies see the records in time order.
            const std::size_t held = grown.records.size();
            testing::appendHits(grown, hits);
            grown.sortRecords(held);
            expectSameFigures(tally.figures(grown, nullptr, window, 10), liveFigures(grown, nullptr, window, 10));
        };
        grow({{.when = "2024-03-01 09:00:00", .file = "/a", .referrer = "http://r.example/"},
              {.when = "2024-03-01 09:30:00", .file = "/b", .ip = "10.0.0.2"}});
        // The hour now starts at 09:16, so the hit at 09:30 stays.
        grow({{.when = "2024-03-01 10:15:00", .file = "/a", .code = 404}});  // 09:00 leaves the hour
        grow({{.when = "2024-03-02 00:00:10", .file = "/c", .referrer = "http://r.example/"}});  // a new day
        // Sorted in before the hit of 00:00:10. The hour from there starts at 23:01, so this one
        // counts only when the window is All.
        grow({{.when = "2024-03-01 23:00:00", .file = "/late", .ip = "10.0.0.9"}});  // sorted in among them
        // Nothing new: asking again must not count any hit twice.
        grow({});
    }
}

// A window of hundreds of thousands of hits is counted afresh in slices on
// several threads: the counts added up must be those of a tally kept up a
// piece at a time on one thread, a filter set included.
TEST_F(LiveFiguresTest, ALargeWindowCountedInSlicesMatchesATallyKeptUpPieceByPiece) {
    RecordBook large;
    constexpr int Hits = 240000;
    large.records.reserve(Hits);
    const DateTime first = testing::at("2024-03-01 00:00:00");
    // The second part of the address changes every 30000 hits, while files and referrers recur
    // throughout. Clients seen in several slices must therefore be merged, not added up.
    for (int n = 0; n < Hits; ++n) {
        auto record = testing::makeHit({.file = "/page" + std::to_string(n % 997) + (n % 3 ? ".html" : ".png"),
                                        .ip = "10." + std::to_string(n / 30000) + "." + std::to_string(n % 251) + ".1",  // some in one slice only
                                        .code = n % 13 == 0 ? 404 : 200,
                                        .bytes = n % 500,
                                        .referrer = n % 4 ? "http://r" + std::to_string(n % 1500) + ".example/" : "-"});
        record->dateTime = first;
        // One hit a second, so the records are in time order without a sort. addSeconds() hands
        // back the days it ran over: n = 86400 gives midnight again and 1 day for addDays().
        record->dateTime.date.addDays(record->dateTime.time.addSeconds(n));
        large.records.push_back(std::move(record));
    }
    Filter noImages;
    noImages.all = false;
    noImages.excludeImages = true;
    noImages.prepare();
    // The casts give both items one type; a bare nullptr and a Filter pointer would not form a
    // list the loop can deduce.
    for (const Filter* filter : {static_cast<const Filter*>(nullptr), static_cast<const Filter*>(&noImages)}) {
        SCOPED_TRACE(filter ? "no images" : "every hit");
        RecordBook grown;
        LiveTally kept;
        for (std::size_t at = 0; at < large.records.size(); at += 40000) {
            const auto end = large.records.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(at + 40000, Hits));
            grown.records.insert(grown.records.end(), large.records.begin() + static_cast<std::ptrdiff_t>(at), end);
            kept.figures(grown, filter, TimeWindow::All, 20);
            // Each piece of 40000, the first included, is to be added to the tally on the ordinary
            // path, so that the two ways of counting really differ.
            EXPECT_FALSE(kept.countedAfresh());
        }
        LiveTally sliced;
        EXPECT_TRUE(sliced.wouldCountAfresh(large, filter, TimeWindow::All));
        const LiveFigures fresh = sliced.figures(large, filter, TimeWindow::All, 20);
        EXPECT_TRUE(sliced.countedAfresh());
        // Once figures() has run, the tally is up to date and the same question gets the opposite
        // answer.
        EXPECT_FALSE(sliced.wouldCountAfresh(large, filter, TimeWindow::All));
        // Every third hit is a .png, 80000 of 240000, and the filter leaves those out.
        EXPECT_EQ(fresh.hits, filter ? 160000u : 240000u);
        expectSameFigures(kept.figures(large, filter, TimeWindow::All, 20), fresh);
    }
}

TEST_F(LiveFiguresTest, AnEmptyBookHasNoFigures) {
    RecordBook empty;
    // There is no latest hit to measure the hour from, so this must come back empty instead of
    // reading a record.
    const LiveFigures figures = liveFigures(empty, nullptr, TimeWindow::LastHour, 10);
    EXPECT_FALSE(figures.any);
    EXPECT_EQ(figures.hits, 0u);
    EXPECT_TRUE(figures.files.empty());
}

}  // namespace
}  // namespace trawlex
