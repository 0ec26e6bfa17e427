#include "charts/ChartData.h"

#include <algorithm>
#include <utility>

#include "book/RecordBook.h"
#include "charts/DailySeries.h"
#include "charts/HorizBarChart.h"
#include "charts/VertBarChart.h"

namespace trawlex {

std::string chartTitle(const ViewDetails& view, bool bytes) {
    return view.name + ": " + (bytes ? "Bytes" : "Hits");
}

std::string rowDescription(const ViewRecord& row, const ViewDetails& view) {
    std::string text;
    row.composeDescription(view.columns, text);
    return text;
}

ChartData rowsChart(const std::vector<RowPtr>& rows, const ViewDetails& view, bool bytes) {
    ChartData data;
    data.title = chartTitle(view, bytes);
    data.isBytes = bytes;
    for (const RowPtr& row : rows) {
        const uint64_t value = bytes ? static_cast<uint64_t>(row->bytes()) : row->hits();
        data.groups.push_back({rowDescription(*row, view), {value}});
    }
    return data;
}

ChartData dailyChart(const RecordBook& book, const std::vector<RowPtr>& rows, Date from, Date to, bool bytes,
                     int dateOrder) {
    ChartData data;
    data.title = chartTitle(*book.currentView, bytes);
    data.vertical = true;
    data.isBytes = bytes;
    const std::vector<RowPtr> charted(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(
                                                                       std::min(rows.size(), MaxSeries)));
    for (const RowPtr& row : charted) data.seriesNames.push_back(rowDescription(*row, *book.currentView));
    const std::vector<std::vector<uint64_t>> series = dailySeries(book, charted, from, to, bytes);
    std::vector<std::string> labels = dayLabels(from, to, dateOrder);
    for (std::size_t day = 0; day < labels.size(); ++day) {
        ChartGroup group{std::move(labels[day]), {}};
        for (const std::vector<uint64_t>& values : series) group.values.push_back(values[day]);
        data.groups.push_back(std::move(group));
    }
    return data;
}

std::unique_ptr<BarChart> makeChart(ChartData data) {
    if (data.vertical) {
        return std::make_unique<VertBarChart>(std::move(data.groups), std::move(data.seriesNames),
                                              std::move(data.title), data.isBytes);
    }
    return std::make_unique<HorizBarChart>(std::move(data.groups), std::move(data.seriesNames),
                                           std::move(data.title), data.isBytes);
}

}  // namespace trawlex
