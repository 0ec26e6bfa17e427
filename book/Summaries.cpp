// The three row builders: one row per hit, one per group of hits, and the
// five lines of the total summary.
#include <algorithm>
#include <array>
#include <functional>
#include <iterator>
#include <limits>

#include "book/DayTable.h"
#include "book/GroupKeys.h"
#include "book/RecordBook.h"
#include "book/SummaryOrder.h"
#include "views/VisitorColumns.h"

namespace trawlex {

void RecordBook::buildFullView() {
    rows.clear();
    rows.reserve(filteredRecords.size());
    if (currentView) {
        std::vector<ColumnId> shown = currentView->columns;
        shown.insert(shown.end(), currentView->sortOrder.begin(), currentView->sortOrder.end());
        prepareVisitorColumns(shown, filteredRecords);
    }
    for (const RecordPtr& record : filteredRecords) {
        if (visitFocus && &record->entry() != visitFocus) continue;
        rows.push_back(std::make_shared<FullViewRecord>(record));
    }
    sortRows();
}

namespace {

struct Group {
    const RecordPtr* first;  // in filteredRecords
    uint32_t hits = 1;
    uint64_t laterBytes = 0;  // bytes of every hit after the first
    uint32_t visits = 0;
    uint32_t visitors = 0;
    uint64_t servedSum = 0;   // over the hits that logged a time served
    uint32_t servedCount = 0;
    int32_t servedMost = -1;

    void served(int32_t micros) {
        if (micros < 0) return;
        servedSum += static_cast<uint64_t>(micros);
        ++servedCount;
        servedMost = std::max(servedMost, micros);
    }
};

bool isVisitEntry(const Record& r) { return r.visitEntry == &r && r.isPage; }

bool names(const std::vector<ColumnId>& list, ColumnId c) { return std::find(list.begin(), list.end(), c) != list.end(); }

// Visitors are counted only for a view that shows or sorts by them: each hit
// then costs one more hash lookup.
bool countsVisitors(const ViewDetails* view) {
    return view && (names(view->columns, ColumnId::Visitors) || names(view->sortOrder, ColumnId::Visitors));
}

// The visitors of each group: a visitor is one client address with one user
// agent on one day, counted once per group and day. Records in date order
// (as the book keeps them) carry the number of their visitor on their day
// (numberDayVisitors), so only one day is held at a time, and a visitor
// whose hit falls in the group of its last hit (the usual case when grouping
// by time) is known without a lookup. Records out of date order keep every
// day in one table, the day in the key. In date order a group's visitors
// are counted when its day ends, from the day's distinct (visitor, group)
// pairs.
class VisitorCount {
public:
    explicit VisitorCount(bool numbered) : numbered(numbered) {}

    void add(const Record& r, std::size_t group, std::vector<Group>& groups) {
        bool isNew = false;
        if (!numbered) {
            // User-space addresses leave the top 16 bits of a pointer clear: the day goes there.
            const uint64_t address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(r.ipAddress.key()));
            pairs.find(uint64_t{group} << 32 | r.userAgentId, address | uint64_t{r.dateTime.date.value} << 48, 0,
                       isNew);
            if (isNew) ++groups[group].visitors;
            return;
        }
        if (r.dateTime.date != day) {
            finish(groups);
            day = r.dateTime.date;
            lastGroup.clear();
        }
        const uint32_t visitor = r.dayVisitor;
        if (visitor >= lastGroup.size()) lastGroup.resize(visitor + 1, NoGroup);
        const auto g = static_cast<uint32_t>(group);
        if (lastGroup[visitor] == g) return;
        lastGroup[visitor] = g;
        today.add(visitor, g);
    }
    // Counts the last day's pairs: call once after the last hit.
    void finish(std::vector<Group>& groups) {
        today.endDay(groups.size(), [&groups](uint32_t g) { ++groups[g].visitors; });
    }

private:
    static constexpr uint32_t NoGroup = 0xFFFFFFFF;

    bool numbered;
    Date day;
    DayTable pairs;                   // (group, day and visitor) seen, out of date order
    DayPairs today;                   // (visitor, group) pairs of today, in date order
    std::vector<uint32_t> lastGroup;  // by visitor: the group of its last hit today
};

// True when every key column is also a sort key: then no two groups are equal
// under the sort order, and the order the groups are sorted from cannot show.
bool sortKeysCoverGroups(const ViewDetails& view, const std::vector<ColumnId>& keyColumns) {
    return std::all_of(keyColumns.begin(), keyColumns.end(), [&view](ColumnId c) {
        return std::find(view.sortOrder.begin(), view.sortOrder.end(), c) != view.sortOrder.end();
    });
}

}  // namespace

void RecordBook::buildSummaryView(bool visitsOnly) {
    rows.clear();
    // Grouping follows the view the comparators read, as groupLess does.
    const ViewDetails* view = currentBook ? currentBook->currentView.get() : nullptr;
    GroupKeys keys(view ? view->columns : std::vector<ColumnId>{});
    prepareVisitorColumns(keys.columns(), filteredRecords);
    GroupTable table(keys.width());
    std::vector<Group> groups;
    std::vector<uint64_t> key(keys.width() + 1);
    const bool withVisitors = countsVisitors(view);
    VisitorCount visitors(withVisitors && numberDayVisitors());
    uint64_t allBytes = 0;
    uint64_t allHits = 0;

    for (const RecordPtr& pointer : filteredRecords) {
        const Record& record = *pointer;
        const bool entry = isVisitEntry(record);
        // A visit counts once, by its entry hit.
        if (visitsOnly && !entry) continue;
        keys.make(record, key.data());
        bool isNew = false;
        const std::size_t g = table.find(key.data(), isNew);
        const auto bytes = static_cast<uint32_t>(record.bytes);  // each hit's own count is 32-bit
        if (isNew) {
            groups.push_back(Group{&pointer});
        } else {
            ++groups[g].hits;
            groups[g].laterBytes += bytes;
        }
        groups[g].visits += entry;
        if (withVisitors) visitors.add(record, g, groups);
        allBytes += bytes;
        ++allHits;
        groups[g].served(record.servedMicros);
    }
    if (withVisitors) visitors.finish(groups);

    std::vector<std::shared_ptr<SummaryViewRecord>> summary;
    summary.reserve(groups.size());
    for (const Group& group : groups) {
        auto row = std::make_shared<SummaryViewRecord>(*group.first);
        row->setHits(group.hits);
        row->addBytes(group.laterBytes);
        row->setVisits(group.visits);
        row->setVisitors(group.visitors);
        row->setShares(allHits, allBytes);
        row->setServed(group.servedSum, group.servedCount, group.servedMost);
        summary.push_back(std::move(row));
    }
    // Rows the sort order leaves equal come out in key order, so the result
    // is the same however the hits were grouped.
    if (view && !sortKeysCoverGroups(*view, keys.columns())) {
        std::sort(summary.begin(), summary.end(),
                  [](const auto& a, const auto& b) { return groupLess(*a, *b); });
    }
    numberByHits(summary);
    rows.assign(std::make_move_iterator(summary.begin()), std::make_move_iterator(summary.end()));
    sortRows();
}

namespace {

// One line of the total summary while it is being counted.
struct Category {
    explicit Category(const char* description) : description(description) {}

    const char* description;
    uint32_t count = 0;
    uint64_t bytes = 0;
    DailyTotals days;
    // The day last counted, so that hits in date order find it without a lookup.
    Date cachedDate;
    DayTotal* cachedDay = nullptr;

    DayTotal& day(Date date) {
        if (!cachedDay || cachedDate != date) {
            cachedDay = &days[date];
            cachedDate = date;
        }
        return *cachedDay;
    }
    void add(Date date, uint64_t hitBytes, bool withBytes) {
        ++count;
        DayTotal& total = day(date);
        ++total.hits;
        if (withBytes) {
            bytes += hitBytes;
            total.bytes += hitBytes;
        }
    }
};

// Days from the first dated hit to the last hit, both days included. A hit
// whose date could not be read has the null date and sorts first; it must not
// stretch the span back to the year 2000.
int daySpan(const std::vector<RecordPtr>& records) {
    auto dated = std::find_if(records.begin(), records.end(),
                              [](const RecordPtr& r) { return !r->dateTime.date.isNull(); });
    if (dated == records.end()) return 0;
    const Date last = records.back()->dateTime.date;
    if (last.isNull()) return 0;
    const int days = last.plusDays(1).daysSince((*dated)->dateTime.date);
    return days > 0 ? days : 0;
}

uint32_t truncateCount(double value) {
    if (!(value > 0)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<uint32_t>::max())) {
        return std::numeric_limits<uint32_t>::max();
    }
    return static_cast<uint32_t>(value);
}

}  // namespace

void RecordBook::buildTotalSummary() {
    rows.clear();
    std::array<Category, 5> categories{Category("Hits"), Category("Files"), Category("Images"),
                                       Category("Pages"), Category("Visits")};
    auto& [hits, files, images, pages, visits] = categories;
    for (const RecordPtr& pointer : records) {
        const Record& r = *pointer;
        const Date date = r.dateTime.date;
        const auto bytes = static_cast<uint32_t>(r.bytes);
        hits.add(date, bytes, true);
        if (r.code == 200) files.add(date, bytes, true);
        if (r.isImage) images.add(date, bytes, true);
        if (r.isPage) pages.add(date, bytes, true);
        if (r.isPage && r.visitEntry == &r) visits.add(date, 0, false);
    }
    if (records.empty()) return;

    const int days = daySpan(records);
    // A month is 31 days, with 1/31 taken in single precision.
    const double months = days * static_cast<double>(1.0f / 31.0f);
    for (Category& category : categories) {
        auto row = std::make_shared<TotalSummaryViewRecord>();
        row->description = category.description;
        row->setHits(category.count);
        const auto bytes = static_cast<double>(category.bytes);
        row->kbytes = bytes / 1024;
        if (days != 0) {
            row->dailyHits = category.count / static_cast<uint32_t>(days);
            row->monthlyHits = truncateCount(category.count / months);
            row->dailyKBytes = bytes / days / 1024;
            row->monthlyKBytes = bytes / months / 1024;
        }
        row->dailyTotals = std::move(category.days);
        rows.push_back(std::move(row));
    }
}

void numberByHits(std::vector<std::shared_ptr<SummaryViewRecord>>& rows) {
    std::vector<unsigned> counts;
    counts.reserve(rows.size());
    for (const auto& row : rows) counts.push_back(row->hits());
    std::sort(counts.begin(), counts.end(), std::greater<>());
    for (const auto& row : rows) {
        const auto busier = std::lower_bound(counts.begin(), counts.end(), row->hits(), std::greater<>());
        row->setOrder(static_cast<unsigned>(busier - counts.begin()) + 1);
    }
}

}  // namespace trawlex
