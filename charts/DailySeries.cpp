/*
 * Counts records into one slot per day for each row, and labels those days. dailySeries sizes a
 * vector for each row, then passes total-summary lines to addTotalDays and other rows to
 * addGroupDays. Except for the hits and bytes of a total line, which come from ready daily totals,
 * the records go through a DayCounter that turns their date into an index. dayLabels uses the same
 * dayCount, so labels and values line up.
 */
#include "charts/DailySeries.h"

#include <set>
#include <utility>

#include "book/RecordBook.h"

namespace trawlex {

namespace {

constexpr unsigned FullDate = DayNumber | MonthNumber | YearShort;

// Zero stands for a null or reversed range. Otherwise both ends count, so a range from a day to
// itself is 1.
int dayCount(Date from, Date to) {
    if (from.isNull() || to.isNull() || to < from) return 0;
    return to.daysSince(from) + 1;
}

// Adds the records the row stands for, day by day, in date order.
class DayCounter {
public:
    // The counter keeps a reference to days, which has to outlive it and hold a slot for each day
    // of the range.
    DayCounter(Date from, Date to, ChartMeasure measure, std::vector<uint64_t>& days)
        : from(from), to(to), measure(measure), days(days) {}

    void add(const Record& record) {
        const Date day = record.dateTime.date;
        // Keeps the index below inside the vector; a day before the range would give a negative
        // difference and, once cast, an enormous index.
        if (day < from || to < day) return;
        uint64_t& value = days[static_cast<std::size_t>(day.daysSince(from))];
        switch (measure) {
            case ChartMeasure::Hits: ++value; break;
            case ChartMeasure::Bytes: value += static_cast<uint32_t>(record.bytes); break;
            // Adds 0 or 1. Only a record that is its own visit entry counts, so a visit falls on
            // the day of its entry however many records follow.
            case ChartMeasure::Visits: value += record.visitEntry == &record && record.isPage; break;
            case ChartMeasure::Visitors:
                // The set holds a single day, and emplace reports true only for a pair not yet in
                // it: A, A, B on one day add 1, 0, 1. Were records to return to an earlier day,
                // its visitors would be counted twice.
                if (day != visitorDay) {
                    visitorDay = day;
                    visitors.clear();
                }
                value += visitors.emplace(record.ipAddress.key(), record.userAgentId).second;
                break;
        }
    }

private:
    Date from;
    Date to;
    ChartMeasure measure;
    std::vector<uint64_t>& days;
    // The visitors of one day; records come in date order.
    Date visitorDay;
    // The first half compares as a pointer, not by content, so equal addresses have to give the
    // same key.
    std::set<std::pair<const void*, StringId>> visitors;
};

void addGroupDays(const RecordBook& book, const ViewRecord& row, DayCounter& counter) {
    const std::vector<ColumnId>& columns = book.currentView->columns;
    const bool visitsOnly = book.currentViewType == ViewType::Visits;
    for (const RecordPtr& record : book.filteredRecords) {
        if (visitsOnly && !(record->visitEntry == record.get() && record->isPage)) continue;
        // The record is wrapped as a row of its own so that compareGroup can match it over the
        // view's columns; 0 means the same group.
        const FullViewRecord hit(record);
        if (row.compareGroup(columns, hit) == 0) counter.add(*record);
    }
}

// The records a line of the total summary counts (book/Summaries.cpp).
bool countsOnLine(const std::string& line, const Record& r) {
    if (line == "Files") return r.code == 200;
    if (line == "Images") return r.isImage;
    if (line == "Pages") return r.isPage;
    if (line == "Visits") return r.isPage && r.visitEntry == &r;
    return true;
}

void addTotalDays(const RecordBook& book, const TotalSummaryViewRecord& line, Date from, Date to,
                  ChartMeasure measure, std::vector<uint64_t>& days) {
    if (measure == ChartMeasure::Hits || measure == ChartMeasure::Bytes) {
        // The totals are ordered by date, so the walk starts at the first day on or after from and
        // stops past to, which keeps the index in range. Days without an entry stay zero.
        for (auto it = line.dailyTotals.lower_bound(from); it != line.dailyTotals.end() && !(to < it->first); ++it) {
            const uint64_t value = measure == ChartMeasure::Bytes ? it->second.bytes : it->second.hits;
            days[static_cast<std::size_t>(it->first.daysSince(from))] += value;
        }
        return;
    }
    DayCounter counter(from, to, measure, days);
    for (const RecordPtr& record : book.records) {
        if (countsOnLine(line.description, *record)) counter.add(*record);
    }
}

}  // namespace

std::vector<std::vector<uint64_t>> dailySeries(const RecordBook& book, const std::vector<RowPtr>& rows, Date from,
                                               Date to, ChartMeasure measure) {
    const int days = dayCount(from, to);
    std::vector<std::vector<uint64_t>> series;
    for (const RowPtr& row : rows) {
        // A vector is added even for an empty range or without a current view, so the result has
        // one series per row. The reference from back() is finished with before the next
        // emplace_back can move the vectors.
        series.emplace_back(static_cast<std::size_t>(days), 0);
        if (days == 0) continue;
        if (const auto* line = dynamic_cast<const TotalSummaryViewRecord*>(row.get())) {
            addTotalDays(book, *line, from, to, measure, series.back());
        } else if (book.currentView) {
            DayCounter counter(from, to, measure, series.back());
            addGroupDays(book, *row, counter);
        }
    }
    return series;
}

std::vector<std::vector<uint64_t>> dailySeries(const RecordBook& book, const std::vector<RowPtr>& rows, Date from,
                                               Date to, bool bytes) {
    return dailySeries(book, rows, from, to, bytes ? ChartMeasure::Bytes : ChartMeasure::Hits);
}

std::vector<std::string> dayLabels(Date from, Date to, int dateOrder) {
    const int days = dayCount(from, to);
    // Up to 31 days label each day, 32 to 62 the multiples of 5, longer ranges the multiples of
    // 10.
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
            // A full date is wider than a day number, so with daily labels the day after it stays
            // blank: from the 3rd on, the 3rd is full, the 4th blank, the 5th reads 5.
            const bool crowdsFullDate = step == 1 && previousWasFull;
            // The 30th and 31st would crowd the full date on the 1st that follows, so they are
            // labelled only in the last month of the range.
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
