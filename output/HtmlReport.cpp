/*
 * Writes a ReportModel as one HTML page, straight to the stream from top to bottom: head, header
 * card, contents, sections, footer. writeHtmlReport calls a writer for each part, and writeSection
 * hands its charts to writeChart and its tables to writeTable. Titles, cells and other model text
 * pass through htmlText on the way out, while section anchors are written as they stand.
 */
#include "output/HtmlReport.h"

#include <algorithm>
#include <cstdio>

#include "charts/SvgCanvas.h"
#include "charts/TextMetrics.h"
#include "core/TextHelpers.h"
#include "output/HtmlEscaping.h"
#include "output/HtmlReportStyle.h"

namespace trawlex {

namespace {

// Used both to measure chart text and as the font size of the canvas; the two must agree or labels
// would not fit the room worked out for them.
constexpr int FontPixels = 12;

// An SVG document without its XML declaration, to stand inside the page.
std::string inlineSvg(const SvgCanvas& canvas) {
    std::string svg = canvas.document();
    // An XML declaration may stand only at the very start of a document, so it cannot stay inside
    // the page. If no line end follows it, npos + 1 wraps to 0 and nothing is erased.
    if (svg.rfind("<?xml", 0) == 0) {
        svg.erase(0, svg.find('\n') + 1);
    }
    return svg;
}

void writeChart(std::ostream& out, const ReportChart& chart) {
    const ApproximateTextMetrics metrics(FontPixels);
    SvgCanvas canvas(chart.width, chart.height, metrics, "sans-serif", FontPixels, chart.data.title);
    makeChart(chart.data)->draw(canvas);
    out << "<figure class=\"chart\">" << inlineSvg(canvas) << "</figure>\n";
}

std::string percentText(double share) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", share * 100.0);
    return text;
}

void writeBar(std::ostream& out, double share) {
    // Clamped so that the bar stays inside its frame; the figure that writePercent puts beside it
    // is not clamped. A share of 0.1234 gives a width of 12.3%.
    out << "<span class=\"bar\"><span style=\"width:" << percentText(std::clamp(share, 0.0, 1.0))
        << "\"></span></span>";
}

// A share of the whole with its bar, drawn by the style sheet.
void writePercent(std::ostream& out, double share, bool bar) {
    out << "<td class=\"pct num\">";
    if (bar) writeBar(out, share);
    out << percentText(share) << "</td>";
}

// The share can appear in two ways: percentColumn names a cell that already holds it as text and
// only gains a bar, while percentAfter adds an extra cell behind column c. `share` is null for the
// totals row.
void writeCells(std::ostream& out, const ReportTable& t, const std::vector<std::string>& cells,
                const double* share, bool totals) {
    for (std::size_t c = 0; c < cells.size(); ++c) {
        if (t.percentColumn && c == *t.percentColumn) {
            // The view's own "% Hits": its text as the view shows it, with the bar.
            out << "<td class=\"share num\">";
            if (!totals && share) writeBar(out, *share);
            out << htmlText(cells[c]) << "</td>";
            continue;
        }
        out << (c < t.rightAligned.size() && t.rightAligned[c] ? "<td class=\"num\">" : "<td>") << htmlText(cells[c])
            << "</td>";
        // The totals row has no share of its own, so it takes 1.0 and reads 100.0%, without a bar.
        if (t.percentAfter && c == *t.percentAfter) writePercent(out, share ? *share : 1.0, !totals);
    }
}

// `shown` must not exceed `all`, since the difference is unsigned. With 500 shown of 12000, the
// note says that 11500 more are not shown.
std::string rowsNote(std::size_t shown, std::size_t all) {
    const std::string n = groupThousands(static_cast<unsigned long long>(all));
    if (shown == all) return n + (all == 1 ? " row" : " rows");
    return "The first " + groupThousands(static_cast<unsigned long long>(shown)) + " of " + n + " rows; " +
           groupThousands(static_cast<unsigned long long>(all - shown)) + " more not shown.";
}

void writeTable(std::ostream& out, const ReportTable& t) {
    out << "<table>\n<thead><tr>";
    for (std::size_t c = 0; c < t.headings.size(); ++c) {
        out << (t.rightAligned[c] ? "<th class=\"num\">" : "<th>") << htmlText(t.headings[c]) << "</th>";
        // Matches the extra cell writeCells adds after the same column, so headings and cells stay
        // in line.
        if (t.percentAfter && c == *t.percentAfter) out << "<th class=\"pct num\">% Hits</th>";
    }
    out << "</tr></thead>\n<tbody>\n";
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        out << "<tr>";
        writeCells(out, t, t.rows[r], r < t.shares.size() ? &t.shares[r] : nullptr, false);
        out << "</tr>\n";
    }
    out << "</tbody>\n";
    if (t.totals) {
        out << "<tfoot><tr class=\"totals\">";
        writeCells(out, t, *t.totals, nullptr, true);
        out << "</tr></tfoot>\n";
    }
    out << "</table>\n<p class=\"note\">" << rowsNote(t.rows.size(), t.allRows) << "</p>\n";
}

void writeSection(std::ostream& out, const ReportSection& s) {
    // writeContents links to this same anchor, so both must write it alike, and it must be unique
    // in the page. The open attribute has its value spelled out because XML does not allow a bare
    // one.
    out << "<section class=\"panel\" id=\"" << s.anchor << "\">\n<details open=\"open\">\n<summary><h2>"
        << htmlText(s.title) << "</h2>";
    if (!s.kind.empty()) out << "<span class=\"kind\">" << htmlText(s.kind) << "</span>";
    out << "</summary>\n";
    for (const ReportChart& chart : s.charts) writeChart(out, chart);
    for (const ReportTable& table : s.tables) writeTable(out, table);
    if (!s.command.empty()) {
        out << "<p class=\"command\">The same rows: <code>" << htmlText(s.command) << "</code></p>\n";
    }
    out << "</details>\n</section>\n";
}

void writeHeader(std::ostream& out, const ReportModel& report) {
    out << "<header class=\"card\">\n<h1>" << htmlText(report.title) << "</h1>\n";
    for (const std::string& line : report.meta) out << "<p class=\"meta\">" << htmlText(line) << "</p>\n";
    // With no figures the whole list is left out, so the card holds no empty one.
    if (!report.figures.empty()) {
        out << "<dl class=\"figures\">\n";
        for (const auto& [name, value] : report.figures) {
            out << "<div><dt>" << htmlText(name) << "</dt><dd>" << htmlText(value) << "</dd></div>\n";
        }
        out << "</dl>\n";
    }
    out << "</header>\n";
}

void writeContents(std::ostream& out, const ReportModel& report) {
    out << "<nav>\n<h2>Contents</h2>\n<ol>\n";
    for (const ReportSection& s : report.sections) {
        out << "<li><a href=\"#" << s.anchor << "\">" << htmlText(s.title) << "</a></li>\n";
    }
    out << "</ol>\n";
    for (const std::string& reason : report.leftOut) {
        out << "<p class=\"left-out\">Left out: " << htmlText(reason) << "</p>\n";
    }
    if (report.cutRows > 0) {
        out << "<p class=\"left-out\">" << groupThousands(static_cast<unsigned long long>(report.cutRows))
            << " table rows were left out to keep the page small; trawlex-cli show prints them all.</p>\n";
    }
    out << "</nav>\n";
}

}  // namespace

void writeHtmlReport(std::ostream& out, const ReportModel& report) {
    // The policy comes before the style sheet because a policy in a meta element governs only what
    // follows it. Tags without content are closed with a slash, as XML needs.
    out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
           "<meta http-equiv=\"Content-Security-Policy\" content=\"" << ReportContentPolicy << "\"/>\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n"
           "<meta name=\"color-scheme\" content=\"light dark\"/>\n<title>"
        << htmlText(report.title) << " - Trawlex report</title>\n<style>\n" << ReportStyle
        << "</style>\n</head>\n<body>\n";
    writeHeader(out, report);
    writeContents(out, report);
    for (const ReportSection& s : report.sections) writeSection(out, s);
    out << "<footer>Written by trawlex-cli</footer>\n</body>\n</html>\n";
}

}  // namespace trawlex
