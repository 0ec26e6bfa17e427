// The figures a live dashboard shows, worked out from a record book for a
// time window and a filter set: the totals, the hits of each minute of the
// last hour, and the values with the most hits. The log's own clock decides
// "now" (the time of the latest hit), so a server in another time zone, or a
// log read from its start, shows its own last hour.
//
// One pass over the records of the window; counts by string id go in plain
// arrays, so a redraw over a million hits stays well inside a frame.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Date.h"

namespace trawlex {

class Filter;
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

}  // namespace trawlex
