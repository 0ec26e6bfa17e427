/*
 * Counts the hits of a record book that fall in a time window and pass a filter, and turns the
 * counts into totals and lists of the commonest values. LiveTally::figures first calls keepUp to
 * bring the stored counts up to date, then makes the lists from them. keepUp asks stands whether
 * the old counts still hold; if so it counts out the records the window left behind and counts in
 * the new ones, otherwise countAfresh starts over. Both ways go through countRecord, so adding and
 * taking away stay exact opposites. The records must be in date order, the latest at the back.
 */
#include "live/LiveFigures.h"

#include <algorithm>
#include <map>
#include <thread>
#include <unordered_map>

#include "book/RecordBook.h"
#include "core/IdStringMap.h"
#include "core/UsableCores.h"
#include "filters/Filter.h"

namespace trawlex {

namespace {

// Whole clock minutes between the minute of `latest` and that of `when`.
long long minutesAgo(const DateTime& latest, const DateTime& when) {
    // The 59 rounds up, so any part of an earlier minute counts as a whole one. With the latest at
    // 12:30:15, a hit at 12:29:59 gives (16 - 15 + 59) / 60 = 1, while one at 12:30:00 gives (15 -
    // 15 + 59) / 60 = 0.
    return (latest.secondsSince(when) - latest.time.seconds() + 59) / 60;
}

// The first record of the window in the records, which are in date order.
std::size_t windowStart(const std::vector<RecordPtr>& records, TimeWindow window, const DateTime& latest) {
    if (window == TimeWindow::All) {
        return 0;
    }
    const auto before = [&](const RecordPtr& record) {
        return window == TimeWindow::Today ? record->dateTime.date < latest.date
                                           : minutesAgo(latest, record->dateTime) >= static_cast<long long>(LiveFigures::Minutes);
    };
    // A binary search rather than a scan. It works only because `before` is true for a run at the
    // front and false from there on, which the date order gives.
    return static_cast<std::size_t>(std::partition_point(records.begin(), records.end(), before) - records.begin());
}

// Only the first `kept` places are put in order, and names are made for those alone. Equal counts
// fall back to the smaller key, so the order does not depend on how a hash map hands the pairs
// over, and equal rows do not swap places between redraws.
template <class Key, class Name>
std::vector<CountedValue> mostHits(const std::vector<std::pair<Key, uint64_t>>& counted, std::size_t top, Name name) {
    std::vector<std::pair<Key, uint64_t>> sorted = counted;
    const std::size_t kept = std::min(top, sorted.size());
    std::partial_sort(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(kept), sorted.end(),
                      [](const auto& a, const auto& b) { return a.second != b.second ? a.second > b.second : a.first < b.first; });
    std::vector<CountedValue> values;
    for (std::size_t i = 0; i < kept; ++i) {
        values.push_back({name(sorted[i].first), sorted[i].second});
    }
    return values;
}

bool hasReferrer(std::string_view referrer) { return !referrer.empty() && referrer != "-"; }

}  // namespace

const char* windowName(TimeWindow window) {
    switch (window) {
        case TimeWindow::LastHour: return "last hour";
        case TimeWindow::Today: return "today";
        case TimeWindow::All: break;
    }
    return "everything";
}

TimeWindow nextWindow(TimeWindow window) {
    switch (window) {
        case TimeWindow::LastHour: return TimeWindow::Today;
        case TimeWindow::Today: return TimeWindow::All;
        case TimeWindow::All: break;
    }
    return TimeWindow::LastHour;
}

// perFile is indexed by string id and may hold zeros, which figures skips. The maps hold no zero
// entries, because a count that falls to 0 is erased: the number of clients is simply the size of
// perClient.
struct LiveTally::Counts {
    uint64_t hits = 0;
    uint64_t bytes = 0;
    uint64_t pages = 0;
    std::vector<uint64_t> perFile;
    std::unordered_map<const void*, std::pair<std::string_view, uint64_t>> perReferrer;  // by PooledText::key
    std::unordered_map<const void*, uint64_t> perClient;
    std::map<int32_t, uint64_t> perCode;
};

LiveTally::LiveTally() : counts(std::make_unique<Counts>()) {}
// Defined here, where Counts is complete, since unique_ptr needs the whole type to delete it.
LiveTally::~LiveTally() = default;

void LiveTally::reset() { fresh = true; }

namespace {

// Taking away a key that is not there does nothing, rather than making an entry that wraps below
// zero.
template <class Map, class Key>
void countIn(Map& map, const Key& key, int64_t sign) {
    if (sign > 0) {
        ++map[key];
        return;
    }
    const auto at = map.find(key);
    if (at != map.end() && --at->second == 0) {
        map.erase(at);
    }
}

}  // namespace

namespace {

void countRecord(LiveTally::Counts& c, const Record& record, int64_t sign) {
    const auto step = static_cast<uint64_t>(sign);  // +1 or, wrapping, -1
    c.hits += step;
    // A negative size counts as 0. Unsigned arithmetic wraps, so with a step of -1 a record of 200
    // bytes takes a total of 1000 to 800.
    c.bytes += step * static_cast<uint64_t>(std::max(0, record.bytes));
    c.pages += record.isPage ? step : 0;
    if (record.fileId != Record::NoId) {
        if (record.fileId >= c.perFile.size()) c.perFile.resize(std::max<std::size_t>(record.fileId + 1, fileNames.size()), 0);
        c.perFile[record.fileId] += step;
    }
    // Counted by the text's identity: the text itself is looked at once a
    // text (whether it is a referrer at all, when the list is made), not
    // once a hit.
    const auto [entry, added] = c.perReferrer.try_emplace(record.referrer.key(), std::string_view(), 0);
    if (added) entry->second.first = record.referrer.view();
    entry->second.second += step;
    if (entry->second.second == 0) c.perReferrer.erase(entry);
    countIn(c.perClient, record.ipAddress.key(), sign);
    countIn(c.perCode, record.code, sign);
}

// The counts of one slice added to the whole.
void addCounts(LiveTally::Counts& into, const LiveTally::Counts& slice) {
    into.hits += slice.hits;
    into.bytes += slice.bytes;
    into.pages += slice.pages;
    if (into.perFile.size() < slice.perFile.size()) into.perFile.resize(slice.perFile.size(), 0);
    for (std::size_t id = 0; id < slice.perFile.size(); ++id) into.perFile[id] += slice.perFile[id];
    for (const auto& [key, entry] : slice.perReferrer) {
        const auto [at, added] = into.perReferrer.try_emplace(key, entry.first, 0);
        at->second.second += entry.second;
    }
    for (const auto& [key, hits] : slice.perClient) into.perClient[key] += hits;
    for (const auto& [code, hits] : slice.perCode) into.perCode[code] += hits;
}

// Below this many hits a count afresh is quick on one thread.
constexpr std::size_t SliceAbove = 100000;

}  // namespace

// A window counted afresh (the first frame of a window or a filter set) may
// hold every hit of the book: a million records reached through their
// pointers is some 50 ms on one core, most of it waiting on memory, so the
// records are counted in slices on several threads and the counts added.
// A filter set that classifies visitors fills a shared cache as it tests, so
// it counts on this thread alone.
void LiveTally::countAfresh(const std::vector<RecordPtr>& records, std::size_t first, std::size_t end,
                            const Filter* filter) {
    const auto passes = [filter](const Record& record) { return !filter || filter->passes(record); };
    const std::size_t n = end - first;
    // Each slice gets at least 50000 records, and there are at most 8: 250000 records on 8 cores
    // give min(8, 8, 5) = 5 threads.
    const std::size_t threads = (filter && filter->visitors.any()) || n < SliceAbove
                                    ? 1
                                    : std::min<std::size_t>({usableCores(), 8, n / (SliceAbove / 2)});
    if (threads <= 1) {
        for (std::size_t i = first; i < end; ++i) {
            if (passes(*records[i])) countRecord(*counts, *records[i], +1);
        }
        return;
    }
    std::vector<Counts> slices(threads);
    std::vector<std::thread> helpers;
    const auto countSlice = [&](std::size_t k) {
        // The end of slice k is worked out just as the start of slice k + 1, so no record is
        // missed or counted twice when n does not divide evenly. Each thread writes only to its
        // own Counts, so the counting needs no lock.
        const std::size_t from = first + n * k / threads;
        const std::size_t to = first + n * (k + 1) / threads;
        slices[k].perFile.resize(fileNames.size(), 0);
        for (std::size_t i = from; i < to; ++i) {
            if (passes(*records[i])) countRecord(slices[k], *records[i], +1);
        }
    };
    for (std::size_t k = 1; k < threads; ++k) helpers.emplace_back(countSlice, k);
    countSlice(0);
    for (std::thread& helper : helpers) helper.join();
    *counts = std::move(slices[0]);
    for (std::size_t k = 1; k < threads; ++k) addCounts(*counts, slices[k]);
}

// What was counted must still stand where it stood, or it is counted afresh.
bool LiveTally::stands(const std::vector<RecordPtr>& records, const Filter* filter, TimeWindow chosen,
                       std::size_t start) const {
    // The filter is compared by address, so a change inside the same set needs reset(). A record
    // put in or taken out among the counted ones shifts the last of them from place to - 1, which
    // the pointer check notices. A start before `from` would need records that are not in the
    // counts.
    return !fresh && filter == counted && chosen == window && to <= records.size() && start >= from &&
           (to == 0 || (records[to - 1].get() == lastCounted && records[from].get() == firstCounted));
}

// Makes the same test as keepUp but changes nothing, so a caller can ask before a slow count. A
// window of 99999 records gives false even if it would be counted again.
bool LiveTally::wouldCountAfresh(const RecordBook& book, const Filter* filter, TimeWindow chosen) const {
    const std::vector<RecordPtr>& records = book.records;
    if (records.empty()) return false;
    const std::size_t start = windowStart(records, chosen, records.back()->dateTime);
    return !stands(records, filter, chosen, start) && records.size() - start >= SliceAbove;
}

void LiveTally::keepUp(const RecordBook& book, const Filter* filter, TimeWindow chosen) {
    const std::vector<RecordPtr>& records = book.records;
    if (records.empty()) {
        fresh = true;
        afresh = false;
        return;
    }
    const std::size_t start = windowStart(records, chosen, records.back()->dateTime);
    const bool standing = stands(records, filter, chosen, start);
    afresh = !standing && records.size() - start >= SliceAbove;
    if (!standing) {
        *counts = Counts{};
        countAfresh(records, start, records.size(), filter);
        from = start;
        to = records.size();
    }
    const auto passes = [filter](const Record& record) { return !filter || filter->passes(record); };
    // After a fresh count both loops find nothing to do. Otherwise, with from = 100, to = 500, a
    // new start of 130 and 520 records, 100 to 129 are counted out and 500 to 519 counted in. If
    // the start has passed `to`, all the old ones go and the gap between is never counted.
    for (std::size_t i = from; i < std::min(start, to); ++i) {
        if (passes(*records[i])) countRecord(*counts, *records[i], -1);
    }
    for (std::size_t i = std::max(start, to); i < records.size(); ++i) {
        if (passes(*records[i])) countRecord(*counts, *records[i], +1);
    }
    from = start;
    to = records.size();
    counted = filter;
    window = chosen;
    fresh = false;
    firstCounted = from < to ? records[from].get() : nullptr;
    lastCounted = records[to - 1].get();
    if (from == to) {
        to = from = 0;  // nothing counted: the next look starts afresh there
        fresh = true;
    }
}

LiveFigures LiveTally::figures(const RecordBook& book, const Filter* filter, TimeWindow chosen, std::size_t top) {
    LiveFigures figures;
    keepUp(book, filter, chosen);
    const std::vector<RecordPtr>& records = book.records;
    if (records.empty()) return figures;
    // Set whenever the book holds a record, even if the filter lets none through.
    figures.any = true;
    figures.latest = records.back()->dateTime;
    const auto passes = [filter](const Record& record) { return !filter || filter->passes(record); };

    // The last hour, minute by minute: a few thousand hits, counted each time.
    const std::size_t hourStart = windowStart(records, TimeWindow::LastHour, figures.latest);
    // These bars cover the last hour whatever window was chosen, though the filter still applies.
    // The latest minute goes to index 59, and one 59 minutes earlier to index 0.
    for (std::size_t i = hourStart; i < records.size(); ++i) {
        const Record& record = *records[i];
        if (!passes(record)) continue;
        const long long ago = minutesAgo(figures.latest, record.dateTime);
        if (ago >= 0 && ago < static_cast<long long>(LiveFigures::Minutes)) {
            ++figures.perMinute[LiveFigures::Minutes - 1 - static_cast<std::size_t>(ago)];
        }
    }

    const Counts& c = *counts;
    figures.hits = c.hits;
    figures.bytes = c.bytes;
    figures.pages = c.pages;
    figures.clients = c.perClient.size();
    std::vector<std::pair<StringId, uint64_t>> files;
    for (StringId id = 0; id < c.perFile.size(); ++id) {
        if (c.perFile[id] > 0) files.emplace_back(id, c.perFile[id]);
    }
    figures.files = mostHits(files, top, [](StringId id) { return fileNames.lookup(id); });
    std::vector<std::pair<std::string_view, uint64_t>> referrers;
    referrers.reserve(c.perReferrer.size());
    for (const auto& [key, entry] : c.perReferrer) {
        if (hasReferrer(entry.first)) referrers.emplace_back(entry.first, entry.second);
    }
    figures.referrers = mostHits(referrers, top, [](std::string_view text) { return std::string(text); });
    std::vector<std::pair<int32_t, uint64_t>> codes(c.perCode.begin(), c.perCode.end());
    figures.codes = mostHits(codes, top, [](int32_t code) { return std::to_string(code); });
    return figures;
}

LiveFigures liveFigures(const RecordBook& book, const Filter* filter, TimeWindow window, std::size_t top) {
    // A new tally starts fresh, so each call counts the whole window.
    LiveTally tally;
    return tally.figures(book, filter, window, top);
}

}  // namespace trawlex
