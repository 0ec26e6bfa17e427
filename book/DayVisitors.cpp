// Numbering the visitors of each day: the hits of one client address with
// one user agent on one day share a number, counted from 0 each day, so that
// counting the visitors of a view's groups needs no lookup of the address
// and agent for each hit.
#include <algorithm>

#include "book/DayTable.h"
#include "book/RecordBook.h"
#include "core/ParallelSort.h"
#include "core/UsableCores.h"

namespace trawlex {

bool RecordBook::numberDayVisitors() {
    const Record* first = records.empty() ? nullptr : records.front().get();
    const Record* last = records.empty() ? nullptr : records.back().get();
    const NumberedRecords now{true, records.size(), first, last};
    if (numberedVisitors.current && numberedVisitors.count == now.count && numberedVisitors.first == first &&
        numberedVisitors.last == last) {
        return true;
    }
    numberedVisitors.current = false;
    const bool inDateOrder = std::is_sorted(records.begin(), records.end(), [](const RecordPtr& a, const RecordPtr& b) {
        return a->dateTime.date < b->dateTime.date;
    });
    if (!inDateOrder) return false;
    // Days are numbered each on its own, so they are shared out among threads.
    std::vector<std::size_t> dayStarts;
    for (auto at = records.begin(); at != records.end();) {
        dayStarts.push_back(static_cast<std::size_t>(at - records.begin()));
        at = std::upper_bound(at, records.end(), *at, [](const RecordPtr& a, const RecordPtr& b) {
            return a->dateTime.date < b->dateTime.date;
        });
    }
    dayStarts.push_back(records.size());
    const std::size_t days = dayStarts.size() - 1;
    const auto threads = static_cast<unsigned>(std::min<std::size_t>({usableCores(), 8, days}));
    forEachSlice(days, threads, [this, &dayStarts](std::size_t firstDay, std::size_t endDay) {
        DayTable visitors;
        for (std::size_t d = firstDay; d < endDay; ++d) {
            visitors.nextDay();
            uint32_t next = 0;
            for (std::size_t i = dayStarts[d]; i < dayStarts[d + 1]; ++i) {
                Record& r = *records[i];
                bool isNew = false;
                const auto address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(r.ipAddress.key()));
                r.dayVisitor = visitors.find(r.userAgentId, address, next, isNew);
                if (isNew) ++next;
            }
        }
    });
    numberedVisitors = now;
    return true;
}

}  // namespace trawlex
