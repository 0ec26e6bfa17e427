#include "output/HtmlReport.h"

#include <algorithm>

#include "book/RecordBook.h"
#include "charts/ChartData.h"
#include "charts/DailySeries.h"
#include "charts/SvgCanvas.h"
#include "charts/TextMetrics.h"
#include "listing/BookRows.h"
#include "output/HtmlEscaping.h"
#include "output/HtmlReportStyle.h"
#include "core/TextHelpers.h"
#include "listing/ViewExport.h"

namespace trawlex {

namespace {

constexpr int FontPixels = 12;
constexpr int ChartWidth = 860;
constexpr int MaxDailyBars = 366;

int monthIndex(Date day) { return (day.year() - Date::YearBase) * 12 + day.month() - 1; }

std::string count(std::size_t n) { return groupThousands(static_cast<unsigned long long>(n)); }

// An SVG document without its XML declaration, to stand inside the page.
std::string inlineSvg(const SvgCanvas& canvas) {
    std::string svg = canvas.document();
    if (svg.rfind("<?xml", 0) == 0) {
        svg.erase(0, svg.find('\n') + 1);
    }
    return svg;
}

std::string drawnChart(ChartData data, int width, int height) {
    const ApproximateTextMetrics metrics(FontPixels);
    const std::string title = data.title;
    SvgCanvas canvas(width, height, metrics, "sans-serif", FontPixels, title);
    makeChart(std::move(data))->draw(canvas);
    return "<figure class=\"chart\">" + inlineSvg(canvas) + "</figure>\n";
}

// The dates of the first and last filtered hits that have a date.
bool hitDateRange(const RecordBook& book, Date& first, Date& last) {
    const auto& records = book.filteredRecords;
    auto dated = [](const RecordPtr& r) { return !r->dateTime.date.isNull(); };
    auto begin = std::find_if(records.begin(), records.end(), dated);
    auto end = std::find_if(records.rbegin(), records.rend(), dated);
    if (begin == records.end()) return false;
    first = (*begin)->dateTime.date;
    last = (*end)->dateTime.date;
    return true;
}

// Hits of each day of the range, or of each month when the range is longer
// than a year: a bar per day of many years would be thinner than a pixel.
ChartData hitsOverTime(const RecordBook& book, Date first, Date last, int dateOrder) {
    ChartData data;
    data.vertical = true;
    data.seriesNames = {"Hits"};
    const bool byMonth = last.daysSince(first) >= MaxDailyBars;
    data.title = byMonth ? "Hits per month" : "Hits per day";
    if (!byMonth) {
        std::vector<std::string> labels = dayLabels(first, last, dateOrder);
        for (std::string& label : labels) data.groups.push_back({std::move(label), {0}});
    } else {
        for (int month = monthIndex(first); month <= monthIndex(last); ++month) {
            const bool yearStarts = month == monthIndex(first) || month % 12 == 0;
            Date day;
            day.set(1, month % 12 + 1, month / 12 + Date::YearBase);
            data.groups.push_back({yearStarts ? day.format(MonthNumber | YearShort, dateOrder) : "", {0}});
        }
    }
    for (const RecordPtr& record : book.filteredRecords) {
        const Date day = record->dateTime.date;
        if (day.isNull()) continue;
        const int group = byMonth ? monthIndex(day) - monthIndex(first) : day.daysSince(first);
        ++data.groups[static_cast<std::size_t>(group)].values[0];
    }
    return data;
}

std::string hitsOverTimeChart(const RecordBook& book, int dateOrder) {
    Date first;
    Date last;
    if (!hitDateRange(book, first, last)) return {};
    ChartData data = hitsOverTime(book, first, last, dateOrder);
    const std::string heading = data.title;
    const int bars = static_cast<int>(data.groups.size());
    const int width = std::clamp(bars * 4 + 160, ChartWidth, 1700);
    return "<section id=\"daily\">\n<h2>" + heading + "</h2>\n" + drawnChart(std::move(data), width, 320) +
           "</section>\n";
}

void writeTable(std::ostream& out, const BookRows& rows) {
    out << "<table>\n<thead><tr>";
    for (std::size_t c = 0; c < rows.columnCount(); ++c) {
        out << (rows.rightAligned(c) ? "<th class=\"num\">" : "<th>") << htmlText(rows.heading(c)) << "</th>";
    }
    out << "</tr></thead>\n<tbody>\n";
    for (std::size_t r = 0; r < rows.rowCount(); ++r) {
        out << "<tr>";
        for (std::size_t c = 0; c < rows.columnCount(); ++c) {
            out << (rows.rightAligned(c) ? "<td class=\"num\">" : "<td>") << htmlText(rows.cell(r, c)) << "</td>";
        }
        out << "</tr>\n";
    }
    out << "</tbody>\n";
    if (const std::vector<std::string>* totals = rows.totals()) {
        out << "<tfoot><tr class=\"totals\">";
        for (std::size_t c = 0; c < totals->size(); ++c) {
            out << (rows.rightAligned(c) ? "<td class=\"num\">" : "<td>") << htmlText((*totals)[c]) << "</td>";
        }
        out << "</tr></tfoot>\n";
    }
    out << "</table>\n";
}

std::string rowsNote(std::size_t shown, std::size_t all) {
    if (shown == all) return "<p class=\"note\">" + count(all) + (all == 1 ? " row" : " rows") + "</p>\n";
    return "<p class=\"note\">The first " + count(shown) + " of " + count(all) + " rows; " + count(all - shown) +
           " more not shown.</p>\n";
}

void writeView(std::ostream& out, RecordBook& book, const ReportView& view, std::size_t index,
               const ReportContent& content) {
    // The table and the chart read no further than the first content.rows rows.
    book.rowsRead = content.rows;
    book.selectView(view.type, view.name);
    const BookRows rows(book, content.rows);
    out << "<section id=\"view-" << index << "\">\n<h2>" << htmlText(view.name) << "</h2>\n<p class=\"kind\">"
        << viewTypeName(view.type) << " view</p>\n";
    const bool charted = view.type == ViewType::Summary || view.type == ViewType::Visits;
    if (charted && !book.rows.empty()) {
        const std::size_t bars = std::min({book.rows.size(), content.chartRows, content.rows});
        const std::vector<RowPtr> first(book.rows.begin(), book.rows.begin() + static_cast<std::ptrdiff_t>(bars));
        const int height = 70 + 24 * static_cast<int>(bars);
        out << drawnChart(rowsChart(first, *book.currentView, false), ChartWidth, height);
    }
    writeTable(out, rows);
    out << rowsNote(rows.rowCount(), book.rows.size()) << "</section>\n";
}

void writeTotalSummary(std::ostream& out, RecordBook& book, const ReportContent& content) {
    const auto& totals = book.viewsByType[static_cast<std::size_t>(ViewType::TotalSummary)];
    if (totals.empty()) return;
    book.selectView(ViewType::TotalSummary, totals.front()->name);
    out << "<section id=\"total-summary\">\n<h2>" << htmlText(totals.front()->name) << "</h2>\n";
    writeTable(out, BookRows(book, content.rows));
    out << "</section>\n";
}

void writeHeader(std::ostream& out, const RecordBook& book, const ReportContent& content) {
    out << "<header>\n<h1>" << htmlText(content.databaseName) << "</h1>\n<p class=\"meta\">";
    Date first;
    Date last;
    if (hitDateRange(book, first, last)) {
        out << "Hits from " << first.format(DayNumber | MonthNumber | YearLong, content.dateOrder) << " to "
            << last.format(DayNumber | MonthNumber | YearLong, content.dateOrder) << " &#183; ";
    }
    out << count(book.records.size()) << " hits in the database &#183; " << count(book.filteredRecords.size())
        << " pass the filter set &#183; " << count(book.fileIds.size()) << " files</p>\n<p class=\"filter\">Filter set: <strong>"
        << htmlText(book.activeFilter().name) << "</strong></p>\n</header>\n";
}

void writeContents(std::ostream& out, const ReportContent& content) {
    out << "<nav>\n<ul>\n<li><a href=\"#total-summary\">Total Summary</a></li>\n<li><a href=\"#daily\">Hits over time</a></li>\n";
    for (std::size_t i = 0; i < content.views.size(); ++i) {
        out << "<li><a href=\"#view-" << i + 1 << "\">" << htmlText(content.views[i].name) << "</a></li>\n";
    }
    out << "</ul>\n</nav>\n";
}

}  // namespace

std::vector<ReportView> defaultReportViews(const RecordBook& book) {
    std::vector<ReportView> views;
    for (ViewType type : {ViewType::Summary, ViewType::Visits}) {
        for (const ViewPtr& view : book.viewsByType[static_cast<std::size_t>(type)]) {
            views.push_back({type, view->name});
        }
    }
    return views;
}

void writeHtmlReport(std::ostream& out, RecordBook& book, const ReportContent& content) {
    out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
           "<meta http-equiv=\"Content-Security-Policy\" content=\"" << ReportContentPolicy << "\"/>\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n<title>"
        << htmlText(content.databaseName) << " - Trawlex report</title>\n<style>\n" << ReportStyle
        << "</style>\n</head>\n<body>\n";
    writeHeader(out, book, content);
    writeContents(out, content);
    writeTotalSummary(out, book, content);
    out << hitsOverTimeChart(book, content.dateOrder);
    for (std::size_t i = 0; i < content.views.size(); ++i) {
        if (content.onView && !content.onView(i, content.views.size())) throw ExportStopped();
        writeView(out, book, content.views[i], i + 1, content);
    }
    out << "<footer>Written by trawlex-cli</footer>\n</body>\n</html>\n";
}

}  // namespace trawlex
