#include "charts/DailySeries.h"

#include "book/RecordBook.h"

namespace trawlex {

namespace {

constexpr unsigned FullDate = DayNumber | MonthNumber | YearShort;

int dayCount(Date from, Date to) {
    if (from.isNull() || to.isNull() || to < from) return 0;
    return to.daysSince(from) + 1;
}

uint64_t measureOf(const Record& record, bool bytes) {
    return bytes ? static_cast<uint32_t>(record.bytes) : 1;
}

void addGroupDays(const RecordBook& book, const ViewRecord& row, Date from, Date to, bool bytes,
                  std::vector<uint64_t>& days) {
    const std::vector<ColumnId>& columns = book.currentView->columns;
    for (const RecordPtr& record : book.filteredRecords) {
        const Date day = record->dateTime.date;
        if (day < from || to < day) continue;
        const FullViewRecord hit(record);
        if (row.compareGroup(columns, hit) == 0) {
            days[static_cast<std::size_t>(day.daysSince(from))] += measureOf(*record, bytes);
        }
    }
}

void addTotalDays(const TotalSummaryViewRecord& line, Date from, Date to, bool bytes, std::vector<uint64_t>& days) {
    for (auto it = line.dailyTotals.lower_bound(from); it != line.dailyTotals.end() && !(to < it->first); ++it) {
        const uint64_t value = bytes ? static_cast<uint64_t>(it->second.bytes) : it->second.hits;
        days[static_cast<std::size_t>(it->first.daysSince(from))] += value;
    }
}

}  // namespace

std::vector<std::vector<uint64_t>> dailySeries(const RecordBook& book, const std::vector<RowPtr>& rows, Date from,
                                               Date to, bool bytes) {
    const int days = dayCount(from, to);
    std::vector<std::vector<uint64_t>> series;
    for (const RowPtr& row : rows) {
        series.emplace_back(static_cast<std::size_t>(days), 0);
        if (days == 0) continue;
        if (const auto* line = dynamic_cast<const TotalSummaryViewRecord*>(row.get())) {
            addTotalDays(*line, from, to, bytes, series.back());
        } else if (book.currentView) {
            addGroupDays(book, *row, from, to, bytes, series.back());
        }
    }
    return series;
}

std::vector<std::string> dayLabels(Date from, Date to, int dateOrder) {
    const int days = dayCount(from, to);
    const int step = days < 32 ? 1 : days < 63 ? 5 : 10;
    std::vector<std::string> labels;
    bool previousWasFull = false;
    Date day = from;
    for (int i = 0; i < days; ++i, day.nextDay()) {
        const bool full = i == 0 || day.day() == 1;
        std::string label;
        if (full) {
            label = day.format(FullDate, dateOrder);
        } else {
            const bool onStep = day.day() % step == 0;
            const bool crowdsFullDate = step == 1 && previousWasFull;
            const bool lateInEarlierMonth =
                day.day() > 29 && (day.month() != to.month() || day.year() != to.year());
            if (onStep && !crowdsFullDate && !lateInEarlierMonth) label = day.format(DayNumber, dateOrder);
        }
        labels.push_back(std::move(label));
        previousWasFull = full;
    }
    return labels;
}

}  // namespace trawlex
