// A report of a database as one self-contained HTML page: a header with the
// database's name, dates and counts, the Total Summary, a chart of daily hits,
// and chosen views as tables as the main list shows them, with a bar chart of
// each summary view's first rows. Nothing in the page is fetched: styles are
// inline, charts are inline SVG, and there is no script.
#pragma once

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "views/ColumnTable.h"

namespace trawlex {

class RecordBook;

struct ReportView {
    ViewType type;
    std::string name;
};

struct ReportContent {
    std::string databaseName;      // as the header shows it
    std::vector<ReportView> views;  // tables in this order, after the Total Summary
    std::size_t rows = 50;          // at most this many rows per table
    std::size_t chartRows = 20;     // bars in each summary view's chart
    int dateOrder = 0;
    // Called before each view's table with the views written so far and
    // their number; returning false stops the writing (ExportStopped).
    std::function<bool(std::size_t, std::size_t)> onView;
};

// The summary and visits views of the book, in type and list order: what a
// report shows when no view is named.
std::vector<ReportView> defaultReportViews(const RecordBook& book);

// Writes the page. Selects each view in turn, so the book's current view
// afterwards is the last one written.
void writeHtmlReport(std::ostream& out, RecordBook& book, const ReportContent& content);

}  // namespace trawlex
