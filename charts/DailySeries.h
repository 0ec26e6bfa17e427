// Hits, bytes, visits or visitors of view rows day by day over a date range,
// and the labels of the days, for the charts that show one group of bars per
// day (or per week or month, summed from the days: charts/TimeBuckets.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "charts/ChartMeasure.h"
#include "core/Date.h"
#include "views/ViewRecord.h"

namespace trawlex {

class RecordBook;

// One series per row, one value per day from `from` up to and including `to`
// (empty when `to` is before `from`). A summary row counts the filtered
// records of its group (a visits row its visits only); a total-summary line
// the records of its line ("Pages": page hits, ...), all of them, as the
// total summary counts them. Visitors are the distinct client address and
// user agent pairs of each day.
std::vector<std::vector<uint64_t>> dailySeries(const RecordBook& book, const std::vector<RowPtr>& rows, Date from,
                                               Date to, ChartMeasure measure);
std::vector<std::vector<uint64_t>> dailySeries(const RecordBook& book, const std::vector<RowPtr>& rows, Date from,
                                               Date to, bool bytes);

// The first day and each month's first day carry the full date; other days
// their day number every 1, 5 or 10 days by the length of the range.
std::vector<std::string> dayLabels(Date from, Date to, int dateOrder);

}  // namespace trawlex
