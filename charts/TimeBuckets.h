// The bars of a chart over a date range: one per day while a bar per day
// can be told apart, else one per ISO week, and over more than a year one
// per month. A bar of a week or month sums the days of the range it holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Date.h"

namespace trawlex {

enum class TimeStep { Day, Week, Month };

class TimeBuckets {
public:
    // The longest ranges charted by day and by week.
    static constexpr int MostDailyBars = 92;
    static constexpr int MostWeeklyDays = 371;

    // For an empty range (to before from, or a null date) there are no buckets.
    TimeBuckets(Date from, Date to);

    TimeStep step() const { return kind; }
    std::size_t size() const { return count; }
    // The bucket of a day of the range.
    std::size_t bucketOf(Date day) const;
    // Day by day, the labels of dayLabels; weeks by their Monday's date
    // (every week while few, else each month's first week); months as mm/yy.
    std::vector<std::string> labels(int dateOrder) const;
    // Sums day-by-day values (one per day of the range) into the buckets.
    std::vector<uint64_t> sum(const std::vector<uint64_t>& days) const;
    // " per day", " per week" or " per month", for the chart's title.
    const char* stepText() const;

private:
    Date from;
    Date to;
    TimeStep kind = TimeStep::Day;
    std::size_t count = 0;
};

}  // namespace trawlex
