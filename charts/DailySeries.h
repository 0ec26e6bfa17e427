// Hits or bytes of view rows day by day over a date range, and the labels of
// the days, for the charts that show one group of bars per day.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Date.h"
#include "views/ViewRecord.h"

namespace trawlex {

class RecordBook;

// One series per row, one value per day from `from` up to and including `to`
// (empty when `to` is before `from`). A summary or visits row counts the
// filtered records of its group; a total-summary line gives its daily totals.
std::vector<std::vector<uint64_t>> dailySeries(const RecordBook& book, const std::vector<RowPtr>& rows, Date from,
                                               Date to, bool bytes);

// The first day and each month's first day carry the full date; other days
// their day number every 1, 5 or 10 days by the length of the range.
std::vector<std::string> dayLabels(Date from, Date to, int dateOrder);

}  // namespace trawlex
