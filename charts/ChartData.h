// What a chart of view rows shows, built the same way for the desktop program
// and the batch command: one bar per row, or one group of bars per day with
// one series per row.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "charts/BarChart.h"
#include "charts/ChartMeasure.h"
#include "core/Date.h"
#include "views/ViewDetails.h"
#include "views/ViewRecord.h"

namespace trawlex {

class RecordBook;

struct ChartData {
    std::vector<ChartGroup> groups;
    std::vector<std::string> seriesNames;
    std::string title;
    bool vertical = false;
    bool isBytes = false;
};

// The view's name, then ": Hits", ": Bytes", ": Visits" or ": Visitors".
std::string chartTitle(const ViewDetails& view, ChartMeasure measure);
std::string chartTitle(const ViewDetails& view, bool bytes);
// The row's text over the view's columns, as its bar or series is named.
std::string rowDescription(const ViewRecord& row, const ViewDetails& view);

// One bar per row, in the given order, without series names: a horizontal
// chart, or a vertical one when the view groups by a time column first (the
// hours of the day read left to right).
ChartData rowsChart(const std::vector<RowPtr>& rows, const ViewDetails& view, ChartMeasure measure);
ChartData rowsChart(const std::vector<RowPtr>& rows, const ViewDetails& view, bool bytes);
// One group per day of the range (per week or month when the range is too
// long for a bar per day: charts/TimeBuckets.h) and one series per row (at
// most four): a vertical chart. The rows belong to the book's current view.
ChartData dailyChart(const RecordBook& book, const std::vector<RowPtr>& rows, Date from, Date to,
                     ChartMeasure measure, int dateOrder);
// The same with the series worked out elsewhere (a ClickHouse table), one
// per row, one value per day from `from` to `to`.
ChartData dailyChart(const RecordBook& book, const std::vector<RowPtr>& rows, Date from, Date to,
                     ChartMeasure measure, int dateOrder, std::vector<std::vector<uint64_t>> series);
ChartData dailyChart(const RecordBook& book, const std::vector<RowPtr>& rows, Date from, Date to, bool bytes,
                     int dateOrder);

std::unique_ptr<BarChart> makeChart(ChartData data);

}  // namespace trawlex
