/*
 * Builds the contents of a chart from view rows and turns them into a drawable chart. rowsChart
 * makes a group with a single value for each row, while dailyChart makes a group per time bucket
 * with one value per series. Both set the vertical flag, by which makeChart picks the chart class.
 * The bool overloads convert to a ChartMeasure and forward. dailyChart dereferences the book's
 * current view, so one has to be set.
 */
#include "charts/ChartData.h"

#include <algorithm>
#include <utility>

#include "book/RecordBook.h"
#include "views/DerivedColumns.h"
#include "charts/DailySeries.h"
#include "charts/HorizBarChart.h"
#include "charts/TimeBuckets.h"
#include "charts/VertBarChart.h"

namespace trawlex {

namespace {

ChartMeasure measureOf(bool bytes) { return bytes ? ChartMeasure::Bytes : ChartMeasure::Hits; }

// The first grouping column of the view is a time column.
bool groupsByTimeFirst(const ViewDetails& view) {
    for (ColumnId c : view.columns) {
        // Measure columns are skipped, and the first other column decides alone: Hour before
        // Browser gives true, Browser before Hour false. A view of measure columns only falls
        // through to false.
        if (isMeasureColumn(c)) continue;
        // The visitor columns (Browser, Country, ...) are derived too, but
        // name things, not times: their labels want the room of a row each.
        return c == ColumnId::Day || c == ColumnId::Month || c == ColumnId::Hour || c == ColumnId::Weekday ||
               c == ColumnId::Week;
    }
    return false;
}

}  // namespace

std::string chartTitle(const ViewDetails& view, ChartMeasure measure) {
    return view.name + ": " + measureName(measure);
}

std::string chartTitle(const ViewDetails& view, bool bytes) { return chartTitle(view, measureOf(bytes)); }

std::string rowDescription(const ViewRecord& row, const ViewDetails& view) {
    std::string text;
    row.composeDescription(view.columns, text);
    return text;
}

ChartData rowsChart(const std::vector<RowPtr>& rows, const ViewDetails& view, ChartMeasure measure) {
    ChartData data;
    data.title = chartTitle(view, measure);
    data.isBytes = measure == ChartMeasure::Bytes;
    data.vertical = groupsByTimeFirst(view);
    for (const RowPtr& row : rows) data.groups.push_back({rowDescription(*row, view), {rowMeasure(*row, measure)}});
    return data;
}

ChartData rowsChart(const std::vector<RowPtr>& rows, const ViewDetails& view, bool bytes) {
    return rowsChart(rows, view, measureOf(bytes));
}

ChartData dailyChart(const RecordBook& book, const std::vector<RowPtr>& rows, Date from, Date to,
                     ChartMeasure measure, int dateOrder) {
    // The rows are cut before the counting, so no records are walked for rows that would not be
    // drawn. The overload below cuts again because it can also be called directly with a longer
    // list.
    const std::vector<RowPtr> charted(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(
                                                                       std::min(rows.size(), MaxSeries)));
    return dailyChart(book, charted, from, to, measure, dateOrder, dailySeries(book, charted, from, to, measure));
}

ChartData dailyChart(const RecordBook& book, const std::vector<RowPtr>& rows, Date from, Date to,
                     ChartMeasure measure, int dateOrder, std::vector<std::vector<uint64_t>> series) {
    ChartData data;
    const TimeBuckets buckets(from, to);
    data.title = chartTitle(*book.currentView, measure);
    if (buckets.step() != TimeStep::Day) data.title += buckets.stepText();
    data.vertical = true;
    data.isBytes = measure == ChartMeasure::Bytes;
    const std::vector<RowPtr> charted(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(
                                                                       std::min(rows.size(), MaxSeries)));
    for (const RowPtr& row : charted) data.seriesNames.push_back(rowDescription(*row, *book.currentView));
    // Both ends count, so the 1st to the 3rd is 2 + 1 = 3 days. A reversed range has to be caught
    // before the cast, which would turn a negative difference into a huge size.
    const std::size_t days = to < from ? 0 : static_cast<std::size_t>(to.daysSince(from) + 1);
    // Series passed in may not match the rows or the range. Surplus ones are dropped, and missing
    // rows or days are filled with zeros, so each sum gets exactly one value per day.
    series.resize(charted.size());
    for (std::vector<uint64_t>& values : series) {
        values.resize(days, 0);
        values = buckets.sum(values);
    }
    std::vector<std::string> labels = buckets.labels(dateOrder);
    for (std::size_t bucket = 0; bucket < labels.size(); ++bucket) {
        ChartGroup group{std::move(labels[bucket]), {}};
        // Every summed series is indexed by the label's position, so sum and labels have to yield
        // the same number of buckets. The values follow the order of seriesNames.
        for (const std::vector<uint64_t>& values : series) group.values.push_back(values[bucket]);
        data.groups.push_back(std::move(group));
    }
    return data;
}

ChartData dailyChart(const RecordBook& book, const std::vector<RowPtr>& rows, Date from, Date to, bool bytes,
                     int dateOrder) {
    return dailyChart(book, rows, from, to, measureOf(bytes), dateOrder);
}

// Takes the data by value and moves its parts into the chart, which then owns them; a caller done
// with its data can pass it with std::move.
std::unique_ptr<BarChart> makeChart(ChartData data) {
    if (data.vertical) {
        return std::make_unique<VertBarChart>(std::move(data.groups), std::move(data.seriesNames),
                                              std::move(data.title), data.isBytes);
    }
    return std::make_unique<HorizBarChart>(std::move(data.groups), std::move(data.seriesNames),
                                           std::move(data.title), data.isBytes);
}

}  // namespace trawlex
