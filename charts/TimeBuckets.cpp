/*
 * Divides a date range into days, weeks or months according to its length. The constructor fixes
 * the step and the number of buckets; bucketOf, sum and labels then all count from the same first
 * day, so the values and texts at one index belong together. The first and last bucket may cover
 * only part of a week or month.
 */
#include "charts/TimeBuckets.h"

#include "charts/DailySeries.h"

namespace trawlex {

namespace {

int monthIndex(Date day) { return (day.year() - Date::YearBase) * 12 + day.month() - 1; }

// Monday 0 to Sunday 6.
int daysAfterMonday(Date day) { return (day.weekday() + 6) % 7; }

// The serial number of the week holding the day, counted from any fixed Monday.
int weekIndex(Date day, Date from) {
    // Counts from the Monday of the first week. If the range starts on a Thursday, the next Sunday
    // gives 3 + 3 = 6, week 0, and the Monday after it 4 + 3 = 7, week 1.
    const int sinceFrom = day.daysSince(from) + daysAfterMonday(from);
    return sinceFrom / 7;
}

}  // namespace

TimeBuckets::TimeBuckets(Date from, Date to) : from(from), to(to) {
    if (from.isNull() || to.isNull() || to < from) return;
    const int days = to.daysSince(from) + 1;
    if (days <= MostDailyBars) {
        kind = TimeStep::Day;
        count = static_cast<std::size_t>(days);
    } else if (days <= MostWeeklyDays) {
        kind = TimeStep::Week;
        count = static_cast<std::size_t>(weekIndex(to, from)) + 1;
    } else {
        kind = TimeStep::Month;
        count = static_cast<std::size_t>(monthIndex(to) - monthIndex(from)) + 1;
    }
}

std::size_t TimeBuckets::bucketOf(Date day) const {
    switch (kind) {
        case TimeStep::Day: return static_cast<std::size_t>(day.daysSince(from));
        case TimeStep::Week: return static_cast<std::size_t>(weekIndex(day, from));
        case TimeStep::Month: return static_cast<std::size_t>(monthIndex(day) - monthIndex(from));
    }
    return 0;
}

std::vector<uint64_t> TimeBuckets::sum(const std::vector<uint64_t>& days) const {
    std::vector<uint64_t> buckets(count, 0);
    // Returns before any date is stepped, as the dates may be null here.
    if (count == 0) return buckets;
    Date day = from;
    // Element i belongs to the day i days after the start; the walk ends with the shorter of the
    // values and the range.
    for (std::size_t i = 0; i < days.size() && !(to < day); ++i, day.nextDay()) {
        const std::size_t bucket = bucketOf(day);
        if (bucket < count) buckets[bucket] += days[i];
    }
    return buckets;
}

std::vector<std::string> TimeBuckets::labels(int dateOrder) const {
    // An empty range keeps the initial TimeStep::Day and so takes this path too.
    if (kind == TimeStep::Day) return dayLabels(from, to, dateOrder);
    std::vector<std::string> texts;
    if (kind == TimeStep::Month) {
        for (int month = monthIndex(from); month <= monthIndex(to); ++month) {
            Date first;
            // Undoes monthIndex: 290 is 24 * 12 + 2, so March, 24 years after YearBase.
            first.set(1, month % 12 + 1, month / 12 + Date::YearBase);
            texts.push_back(first.format(MonthNumber | YearShort, dateOrder));
        }
        return texts;
    }
    // Weeks: each named by its Monday (the range's first day for the first).
    Date monday = from.minusDays(daysAfterMonday(from));
    // No month is 0, so the first week is always labelled.
    int previousMonth = 0;
    for (std::size_t i = 0; i < count; ++i, monday.addDays(7)) {
        const Date shown = i == 0 ? from : monday;
        const bool newMonth = shown.month() != previousMonth;
        // Unlabelled weeks still add an empty text, which keeps one label per bucket.
        texts.push_back(count <= 12 || newMonth ? shown.format(DayNumber | MonthNumber | YearShort, dateOrder) : "");
        previousMonth = shown.month();
    }
    return texts;
}

const char* TimeBuckets::stepText() const {
    switch (kind) {
        case TimeStep::Day: return " per day";
        case TimeStep::Week: return " per week";
        case TimeStep::Month: return " per month";
    }
    return "";
}

}  // namespace trawlex
