#include "live/LiveFigures.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "book/RecordBook.h"
#include "core/IdStringMap.h"
#include "filters/Filter.h"

namespace trawlex {

namespace {

// Whole clock minutes between the minute of `latest` and that of `when`.
long long minutesAgo(const DateTime& latest, const DateTime& when) {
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
    return static_cast<std::size_t>(std::partition_point(records.begin(), records.end(), before) - records.begin());
}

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

LiveFigures liveFigures(const RecordBook& book, const Filter* filter, TimeWindow window, std::size_t top) {
    LiveFigures figures;
    const std::vector<RecordPtr>& records = book.records;
    if (records.empty()) {
        return figures;
    }
    figures.any = true;
    figures.latest = records.back()->dateTime;
    const std::size_t hourStart = windowStart(records, TimeWindow::LastHour, figures.latest);
    const std::size_t from = std::min(hourStart, windowStart(records, window, figures.latest));

    std::vector<uint64_t> perFile(fileNames.size() + 1, 0);
    std::unordered_map<const void*, uint64_t> perReferrer;
    std::unordered_map<const void*, std::string_view> referrerText;
    std::map<int32_t, uint64_t> perCode;
    std::unordered_set<const void*> clients;
    const std::size_t windowFrom = windowStart(records, window, figures.latest);
    for (std::size_t i = from; i < records.size(); ++i) {
        const Record& record = *records[i];
        if (filter && !filter->passes(record)) {
            continue;
        }
        if (i >= hourStart) {
            const long long ago = minutesAgo(figures.latest, record.dateTime);
            if (ago >= 0 && ago < static_cast<long long>(LiveFigures::Minutes)) {
                ++figures.perMinute[LiveFigures::Minutes - 1 - static_cast<std::size_t>(ago)];
            }
        }
        if (i < windowFrom) {
            continue;
        }
        ++figures.hits;
        figures.bytes += static_cast<uint64_t>(std::max(0, record.bytes));
        figures.pages += record.isPage ? 1 : 0;
        clients.insert(record.ipAddress.key());
        if (record.fileId < perFile.size()) {
            ++perFile[record.fileId];
        }
        if (hasReferrer(record.referrer.view())) {
            ++perReferrer[record.referrer.key()];
            referrerText.emplace(record.referrer.key(), record.referrer.view());
        }
        ++perCode[record.code];
    }
    figures.clients = clients.size();

    std::vector<std::pair<StringId, uint64_t>> files;
    for (StringId id = 0; id < perFile.size(); ++id) {
        if (perFile[id] > 0) files.emplace_back(id, perFile[id]);
    }
    figures.files = mostHits(files, top, [](StringId id) { return fileNames.lookup(id); });
    std::vector<std::pair<std::string_view, uint64_t>> referrers;
    for (const auto& [key, hits] : perReferrer) {
        referrers.emplace_back(referrerText[key], hits);
    }
    figures.referrers = mostHits(referrers, top, [](std::string_view text) { return std::string(text); });
    std::vector<std::pair<int32_t, uint64_t>> codes(perCode.begin(), perCode.end());
    figures.codes = mostHits(codes, top, [](int32_t code) { return std::to_string(code); });
    return figures;
}

}  // namespace trawlex
