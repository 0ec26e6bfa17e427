// Numbering the visitors of each day: the hits of one client address with
// one user agent on one day share a number, counted from 0 each day, so that
// counting the visitors of a view's groups needs no lookup of the address
// and agent for each hit.
#include <algorithm>

#include "book/DayTable.h"
#include "book/RecordBook.h"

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
    DayTable visitors;
    Date day;
    uint32_t next = 0;
    for (const RecordPtr& pointer : records) {
        Record& r = *pointer;
        if (r.dateTime.date != day) {
            day = r.dateTime.date;
            visitors.nextDay();
            next = 0;
        }
        bool isNew = false;
        const auto address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(r.ipAddress.key()));
        r.dayVisitor = visitors.find(r.userAgentId, address, next, isNew);
        if (isNew) ++next;
    }
    numberedVisitors = now;
    return true;
}

}  // namespace trawlex
