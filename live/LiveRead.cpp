#include "live/LiveRead.h"

#include <algorithm>
#include <cstring>

#include "book/ReadLog.h"
#include "book/RecordBook.h"
#include "ingest/LogReader.h"

namespace trawlex {

namespace {

// The lines of one step, handed to the reader as a log of their own.
class LinesSource : public LogSource {
public:
    explicit LinesSource(const std::string& text) : bytes(text) {}
    std::size_t read(char* buf, std::size_t n) override {
        const std::size_t given = std::min(n, bytes.size() - at);
        std::memcpy(buf, bytes.data() + at, given);
        at += given;
        return given;
    }
    uint64_t size() const override { return bytes.size(); }

private:
    const std::string& bytes;
    std::size_t at = 0;
};

}  // namespace

LiveRead::LiveRead(RecordBook& book, const std::vector<std::string>& logs, FollowStart startAt,
                   const DateTime& readStart, const DateTime& readEnd)
    : book(book), start(readStart), end(readEnd) {
    for (const std::string& path : logs) {
        follow(path, startAt);
    }
}

void LiveRead::follow(const std::string& path, FollowStart startAt) {
    followers.push_back(std::make_unique<LogFollower>(path, startAt));
    lastEvents.resize(followers.size());
}

LiveRead::~LiveRead() = default;

int64_t LiveRead::step() {
    lines.clear();
    moreWaiting = false;
    for (std::size_t i = 0; i < followers.size(); ++i) {
        const uint64_t tooLongBefore = followers[i]->linesTooLong();
        const FollowEvents events = followers[i]->readNew(lines);
        lastEvents[i] = events;
        moreWaiting = moreWaiting || events.more;
        sums.rotations += events.rotated ? 1 : 0;
        sums.truncations += events.truncated ? 1 : 0;
        sums.tooLong += followers[i]->linesTooLong() - tooLongBefore;
    }
    if (lines.empty()) {
        return 0;
    }
    lineSeen = true;
    lastLine = std::chrono::steady_clock::now();
    return readLines(lines);
}

int64_t LiveRead::readLines(const std::string& text) {
    const std::size_t held = book.records.size();
    LinesSource source(text);
    const ReadLogResult result = readLog(book, source, start, end);
    sums.added += result.counts.processed;
    sums.outsideRange += result.counts.outOfRange;
    sums.notUnderstood += result.linesNotUnderstood();
    sums.refusedValues += result.refusedValues;
    // New hits are mostly later than every one held: the sort then only
    // checks them. A book only saved needs no visits: they are not stored.
    // The value lists are put in order once, before a save (orderForSave).
    book.sortRecords(held);
    if (visits) book.processPendingVisits();
    return result.counts.processed;
}

void LiveRead::orderForSave() { book.sortValueLists(); }

std::vector<FollowedLog> LiveRead::logs() const {
    std::vector<FollowedLog> out;
    for (std::size_t i = 0; i < followers.size(); ++i) {
        out.push_back({followers[i]->path(), followers[i]->isOpen(), lastEvents[i]});
    }
    return out;
}

}  // namespace trawlex
