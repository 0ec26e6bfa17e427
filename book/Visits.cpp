// Visits: runs of page hits from one client address with no more than 30
// minutes between one page hit and the next. The result lives in the records'
// visitEntry and visitExit links.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "book/RecordBook.h"

namespace trawlex {

namespace {

constexpr long long VisitGapSeconds = 1800;

// What the pass remembers about one client address: the visit in progress
// (time of its latest page hit and its entry) and the latest page record.
struct AddressState {
    DateTime lastSeen;
    Record* entry = nullptr;
    Record* lastPage = nullptr;
};

// Keyed by the address's pooled text: equal addresses share one pointer, and
// the result does not depend on the order the addresses are visited in.
using AddressTable = std::unordered_map<const void*, AddressState>;

// The page flag depends only on the file name and the page list, so one pass
// works it out once per file rather than once per hit.
// An id outside the table (the missing id) is classified each time.
class PageFlags {
public:
    void classify(Record& record) {
        if (record.fileId >= byFile.size()) {
            record.classifyPage();
            return;
        }
        int8_t& known = byFile[record.fileId];
        if (known < 0) {
            record.classifyPage();
            known = record.isPage ? 1 : 0;
        } else {
            record.isPage = known == 1;
        }
    }

private:
    std::vector<int8_t> byFile = std::vector<int8_t>(std::size_t{fileNames.highestId()} + 1, -1);
};

Record* entryOf(Record& record) {
    return record.visitEntry ? record.visitEntry : &record;
}

// A record before the start was grouped by an earlier pass: it only tells
// where each address's visit stood.
void replay(AddressTable& table, Record& record) {
    AddressState& state = table[record.ipAddress.key()];
    state.lastSeen = record.dateTime;
    state.entry = entryOf(record);
    state.lastPage = &record;
}

void group(AddressTable& table, Record& record) {
    auto [it, isNew] = table.try_emplace(record.ipAddress.key());
    AddressState& state = it->second;
    // The entry of the address's last page: its visit's, kept in the state
    // so that the page itself, long out of the cache, is not read again.
    Record* const previousEntry = state.entry;
    bool continues = false;
    if (!isNew) {
        const long long gap = record.dateTime.secondsSince(state.lastSeen);
        continues = gap >= 0 && gap <= VisitGapSeconds;
    }
    if (continues) {
        record.visitEntry = state.entry;
    } else {
        record.visitEntry = &record;
        state.entry = &record;
    }
    state.lastSeen = record.dateTime;

    // A new visit closes the one before it at that visit's last page.
    if (state.lastPage && previousEntry != record.visitEntry) previousEntry->visitExit = state.lastPage;
    state.lastPage = &record;
}

// Every visit still open ends at its address's last page hit (a later pass
// over later hits may carry it on).
void closeOpenVisits(AddressTable& table) {
    for (auto& [address, state] : table) entryOf(*state.lastPage)->visitExit = state.lastPage;
}

}  // namespace

void RecordBook::processVisits(const DateTime& start) {
    numberedVisitors.current = false;
    visitsPending = false;
    if (records.empty()) return;
    const DateTime threshold = start.date.isNull() ? records.front()->dateTime : start;

    AddressTable table;
    PageFlags pages;
    for (const RecordPtr& held : records) {
        Record& record = *held;
        pages.classify(record);
        if (!record.isPage) continue;
        if (record.dateTime < threshold) {
            replay(table, record);
        } else {
            group(table, record);
        }
    }
    closeOpenVisits(table);
}

void RecordBook::processPendingVisits() {
    if (visitsPending) processVisits(DateTime{});
}

}  // namespace trawlex
