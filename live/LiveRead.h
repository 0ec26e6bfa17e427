// Reading followed logs into a record book as they grow: the records an
// append would add (the same parse, date range and string tables), a few
// lines at a time. The book stays in date order after each step; the value
// lists are put in order before a save (orderForSave), as a read does once
// at its end.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Date.h"
#include "ingest/LogFollower.h"

namespace trawlex {

class RecordBook;

struct LiveTotals {
    int64_t added = 0;            // records added to the book
    uint64_t outsideRange = 0;    // lines before the start of the read (the last record held)
    uint64_t notUnderstood = 0;   // lines that were no access-log lines
    uint64_t tooLong = 0;         // lines beyond the reader's length limit, left out
    std::size_t refusedValues = 0;  // texts a full string table could not keep
    uint64_t rotations = 0;       // rotations by rename, and deletions followed by a new file
    uint64_t truncations = 0;     // copies and truncates, and rewrites in place
};

// One log's state, for a status line or a dashboard.
struct FollowedLog {
    std::string path;
    bool open = false;
    FollowEvents last;  // what the last step saw happen to it
};

class LiveRead {
public:
    // `readStart`/`readEnd` bound the dates taken, as the range of a read
    // does (null: open).
    LiveRead(RecordBook& book, const std::vector<std::string>& logs, FollowStart start,
             const DateTime& readStart = {}, const DateTime& readEnd = {});
    ~LiveRead();

    // Follows one more log from here on.
    void follow(const std::string& path, FollowStart startAt);
    std::size_t logCount() const { return followers.size(); }
    // Works out the visits of the hits each step adds, for a book that is
    // shown (a book only saved needs none).
    void workOutVisits(bool on) { visits = on; }

    // Reads what the logs gained since the last step into the book and keeps
    // it in date order. Returns the records added. A log that cannot be read
    // is looked for again at the next step; nothing here throws for it.
    int64_t step();
    // True when a log had more waiting than one step reads.
    bool behind() const { return moreWaiting; }

    // Sorts the value lists, as a read does at its end, for a save.
    void orderForSave();

    const LiveTotals& totals() const { return sums; }
    std::vector<FollowedLog> logs() const;
    // When the last line was handed out (steady clock); empty before any.
    std::chrono::steady_clock::time_point lastLineAt() const { return lastLine; }
    bool anyLineRead() const { return lineSeen; }

private:
    int64_t readLines(const std::string& lines);

    RecordBook& book;
    std::vector<std::unique_ptr<LogFollower>> followers;
    std::vector<FollowEvents> lastEvents;
    DateTime start;
    DateTime end;
    LiveTotals sums;
    bool moreWaiting = false;
    bool visits = false;
    bool lineSeen = false;
    std::chrono::steady_clock::time_point lastLine{};
    std::string lines;  // one step's lines, its room kept for the next
};

}  // namespace trawlex
