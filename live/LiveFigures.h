// The figures a live dashboard shows, worked out from a record book for a
// time window and a filter set: the totals, the hits of each minute of the
// last hour, and the values with the most hits. The log's own clock decides
// "now" (the time of the latest hit), so a server in another time zone, or a
// log read from its start, shows its own last hour.
//
// Counts by string id go in plain arrays and counts by text in hash maps
// keyed by the pooled text; LiveTally keeps them from one redraw to the next.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Date.h"

namespace trawlex {

class Filter;
class Record;
class RecordBook;

enum class TimeWindow { LastHour, Today, All };
const char* windowName(TimeWindow window);  // "last hour", "today", "everything"
TimeWindow nextWindow(TimeWindow window);

struct CountedValue {
    std::string text;  // as logged; the caller escapes it for its medium
    uint64_t hits = 0;
};

struct LiveFigures {
    static constexpr std::size_t Minutes = 60;

    uint64_t hits = 0;
    uint64_t bytes = 0;
    uint64_t pages = 0;
    uint64_t clients = 0;  // distinct client addresses
    bool any = false;
    DateTime latest;  // the latest hit the book holds
    // Hits of each minute of the last hour, oldest first; the last is the
    // minute of the latest hit.
    std::array<uint64_t, Minutes> perMinute{};
    std::vector<CountedValue> files;
    std::vector<CountedValue> referrers;  // hits with a referrer only
    std::vector<CountedValue> codes;
    // Panels the crawler and country lists will fill (user agents matched
    // against a crawler list, addresses against a country database) go here
    // beside the three above.
};

// `filter`: the set that decides which hits count (null: every hit);
// `top`: how many values each list keeps.
LiveFigures liveFigures(const RecordBook& book, const Filter* filter, TimeWindow window, std::size_t top);

// The same figures kept up from one redraw to the next: the hits that came
// since the last are counted in and the ones the window left behind counted
// out, so a redraw costs the new hits rather than the whole window. It counts
// afresh after reset() (another filter or window), and by itself when the
// hits it counted no longer stand where they stood (a hit sorted in among
// them, records deleted).
class LiveTally {
public:
    LiveTally();
    ~LiveTally();
    LiveTally(const LiveTally&) = delete;
    LiveTally& operator=(const LiveTally&) = delete;

    void reset();
    LiveFigures figures(const RecordBook& book, const Filter* filter, TimeWindow window, std::size_t top);
    // Counts what came (and what left the window) without making the lists,
    // for a window kept current while another is shown.
    void keepUp(const RecordBook& book, const Filter* filter, TimeWindow window);
    // Whether the last figures() or keepUp() counted a large window afresh, and whether
    // figures() would now: tens of milliseconds on a book of a million hits.
    bool countedAfresh() const { return afresh; }
    bool wouldCountAfresh(const RecordBook& book, const Filter* filter, TimeWindow window) const;

    struct Counts;

private:
    bool stands(const std::vector<std::shared_ptr<Record>>& records, const Filter* filter, TimeWindow chosen,
                std::size_t start) const;
    void countAfresh(const std::vector<std::shared_ptr<Record>>& records, std::size_t first, std::size_t end,
                     const Filter* filter);

    std::unique_ptr<Counts> counts;
    const Filter* counted = nullptr;
    TimeWindow window = TimeWindow::All;
    std::size_t from = 0;
    std::size_t to = 0;
    const Record* lastCounted = nullptr;
    const Record* firstCounted = nullptr;
    bool fresh = true;
    bool afresh = false;
};

}  // namespace trawlex
