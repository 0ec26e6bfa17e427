// What a report says, before it is laid out as an HTML page or a PDF: the
// header's figures, then sections (the overview, the panels, the views named)
// each with a chart and tables, and the panels left out with the reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "charts/ChartData.h"
#include "views/ColumnTable.h"

namespace trawlex {
class RecordBook;
}

namespace trawlex {

enum class PanelForm {
    Table,      // a bar chart of the first rows and the table
    OverTime,   // a chart of the rows in time order and the table
    CodeClass,  // the table with each class of status codes ahead of its codes
};

// A panel as the report takes it: its title and form, how to make its rows
// the book's current rows (or why it is left out), and the command a user
// types for the same rows. The report's panels are made so from their
// definitions (output/ReportPanels); a caller may give others.
struct PanelSource {
    std::string title;
    PanelForm form = PanelForm::Table;
    bool chartsBytes = false;  // the bar chart shows bytes, not hits
    std::function<std::optional<std::string>(RecordBook&)> choose;
    std::function<std::string(const RecordBook&)> command;
};

struct ReportView {
    ViewType type;
    std::string name;
};

struct ReportContent {
    std::string databaseName;                 // as the header shows it
    std::vector<PanelSource> panels;          // in this order, after the overview
    std::vector<ReportView> views;            // the database's own, after the panels
    std::size_t rows = 50;                    // at most this many rows per table
    std::size_t chartRows = 20;               // bars in each chart
    int dateOrder = 0;
    // The lines of the log read for the report that were no access-log
    // lines; a database does not keep the count, and its report leaves it out.
    std::optional<uint64_t> linesNotUnderstood;
    // Called before each panel and view with those done so far and their
    // number; returning false stops the report (ExportStopped).
    std::function<bool(std::size_t, std::size_t)> onSection;
};

// The longest cell text a table keeps; a longer one is cut and ends in "…",
// so that no log text can make a report large.
inline constexpr std::size_t ReportCellLimit = 160;
// The text a report's tables hold at most, whatever the log holds: past it,
// tables take no more rows.
inline constexpr std::size_t ReportTextBudget = 300 * 1024;

struct ReportTable {
    std::vector<std::string> headings;
    std::vector<bool> rightAligned;
    std::vector<std::vector<std::string>> rows;
    std::optional<std::vector<std::string>> totals;
    // The share of the whole of each row (and 1 for the totals), shown as
    // "% Hits" after the column `percentAfter`; none when the table has no
    // hits to share out.
    std::optional<std::size_t> percentAfter;
    // The table's own "% Hits" column, which gets the same bars beside its
    // text (the shares below); none when it has none.
    std::optional<std::size_t> percentColumn;
    std::vector<double> shares;
    std::size_t allRows = 0;  // rows of the view, shown or not
};

struct ReportChart {
    ChartData data;
    int width = 860;
    int height = 320;
};

struct ReportSection {
    std::string anchor;
    std::string title;
    std::string kind;  // "Summary view" for a view of the database's own
    std::vector<ReportChart> charts;
    std::vector<ReportTable> tables;
    std::string command;  // the show command giving the same rows, if any
};

struct ReportModel {
    std::string title;
    std::vector<std::string> meta;                             // lines under the title
    std::vector<std::pair<std::string, std::string>> figures;  // name, value
    std::vector<ReportSection> sections;
    std::vector<std::string> leftOut;                          // one reason per panel
    std::size_t cutRows = 0;                                   // rows left out for the budget
};

// Selects each panel's and view's rows in turn, so the book's current view
// afterwards is the last one taken.
ReportModel buildReport(RecordBook& book, const ReportContent& content);

}  // namespace trawlex
