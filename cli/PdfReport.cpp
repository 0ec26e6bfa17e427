/*
 * Draws a report model onto A4 pages with cairo and collects the finished PDF in a string. One
 * writer object keeps a cursor, `y`, that text, charts and table rows share: each checks the room
 * left below it, starts a page when there is too little, draws, and moves it down. The header
 * comes first, then each section's title, charts, tables and command. Text is measured in whatever
 * font the cairo context has selected, so a font must be chosen before anything is measured. The
 * entry function at the end owns the cairo objects and tears them down in a fixed order.
 */
#include "cli/PdfReport.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "charts/BarChart.h"
#include "charts/TextMetrics.h"
#include "cli/CairoCanvas.h"

namespace trawlex::cli {

namespace {

// A4 portrait in points, with its margins.
constexpr double PageWidth = 595.0;
constexpr double PageHeight = 842.0;
constexpr double Margin = 40.0;
// 595 less two margins of 40 leaves 515 points.
constexpr double TextWidth = PageWidth - 2 * Margin;
constexpr double BodySize = 8.5;
constexpr double RowHeight = 12.0;

// Cairo hands the document over in pieces, in order, and `closure` is the string given when the
// surface was created. That string must therefore outlive the surface.
cairo_status_t appendPdfBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Takes a fraction, not a percentage: 0.1234 gives "12.3%".
std::string percentText(double share) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", share * 100.0);
    return text;
}

// Lays the report out page by page on one cairo context.
class PdfWriter {
public:
    // The context is borrowed: the caller creates it and destroys it after the writer is done.
    explicit PdfWriter(cairo_t* context) : cr(context) {}

    void header(const ReportModel& report) {
        text(report.title, Margin, 18, true);
        y += 8;
        for (const std::string& line : report.meta) text(line, Margin, 9, false);
        y += 6;
        figureLines(report.figures);
        for (const std::string& reason : report.leftOut) text("Left out: " + reason, Margin, 8, false);
    }

    // Every section after the first starts a page, as the page's print
    // style has it.
    void section(const ReportSection& s) {
        if (sections++ > 0) newPage();
        text(s.title + (s.kind.empty() ? "" : "  (" + s.kind + ")"), Margin, 14, true);
        y += 4;
        for (const ReportChart& chart : s.charts) drawChart(chart);
        for (const ReportTable& table : s.tables) drawTable(table);
        if (!s.command.empty()) text("The same rows: " + s.command, Margin, 7, false);
    }

    // Only the cursor is reset here; the selected font carries over to the new page. The last page
    // needs no call, as finishing the surface writes it out.
    void newPage() {
        cairo_show_page(cr);
        y = Margin;
    }

private:
    // A row of the table: its headings, one of its rows, or its totals.
    enum class Row { Heading, Body, Totals };

    cairo_t* cr;
    double y = Margin;
    // Sections begun so far; while it is 0 the next one stays on the header's page.
    int sections = 0;

    // The header card's figures, "name value" each, as many to a line as fit.
    void figureLines(const std::vector<std::pair<std::string, std::string>>& figures) {
        // The same size and weight that text() draws these lines with, or the measured fit would
        // not hold.
        font(10, true);
        std::string line;
        for (const auto& [name, value] : figures) {
            const std::string figure = name + " " + value;
            const std::string longer = line.empty() ? figure : line + "   " + figure;
            // A figure too wide on its own still gets a line, which text() then cuts.
            if (!line.empty() && width(displayText(longer)) > TextWidth) {
                text(line, Margin, 10, true);
                font(10, true);
                line = figure;
            } else {
                line = longer;
            }
        }
        if (!line.empty()) text(line, Margin, 10, true);
    }

    void font(double size, bool bold) {
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                               bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, size);
    }

    // The advance, unlike the inked extent, counts leading and trailing spaces. The result holds
    // only for the font selected at the time of the call.
    double width(const std::string& shown) {
        cairo_text_extents_t extents;
        cairo_text_extents(cr, shown.c_str(), &extents);
        return extents.x_advance;
    }

    // The text cut with "…" to fit the width.
    std::string fitted(const std::string& bytes, double room) {
        std::string shown = displayText(bytes);
        if (width(shown) <= room) return shown;
        // Halving the cut keeps this to a few measurements whatever the length.
        std::size_t low = 0;
        // At most 400 bytes of a cut text are considered, so nine or so halvings are enough even
        // for a very long one.
        std::size_t high = std::min<std::size_t>(shown.size(), 400);
        while (low < high) {
            // Rounded up so that the search moves on when the bounds are neighbours: 4 and 5 give
            // 5, where rounding down would give 4 again and again. The step back that follows
            // keeps the cut off UTF-8 continuation bytes.
            std::size_t mid = (low + high + 1) / 2;
            while (mid > 0 && (static_cast<unsigned char>(shown[mid]) & 0xC0) == 0x80) --mid;
            // Stepping back reached a length already accepted. Going on could repeat this round
            // for ever, and a `mid` of 0 that did not fit would wrap `high` around.
            if (mid <= low) break;
            if (width(shown.substr(0, mid) + "\u2026") <= room) low = mid; else high = mid - 1;
        }
        // When not even one character fits, `low` is still 0 and the ellipsis stands alone.
        return shown.substr(0, low) + "\u2026";
    }

    void show(const std::string& shown, double x, double baseline) {
        cairo_move_to(cr, x, baseline);
        cairo_show_text(cr, shown.c_str());
    }

    // Draws one line at the cursor and moves it on by 1.55 times the size: at size 10 the baseline
    // lies 12.5 points down and the next block starts at 15.5. A line too long for the page is
    // cut, not wrapped.
    void text(const std::string& line, double x, double size, bool bold) {
        if (y + size * 1.4 > PageHeight - Margin) newPage();
        font(size, bold);
        cairo_set_source_rgb(cr, 0, 0, 0);
        y += size * 1.25;
        show(fitted(line, PageWidth - Margin - x), x, y);
        y += size * 0.3;
    }

    void drawChart(const ReportChart& chart) {
        // Charts are only ever shrunk, never enlarged: one 400 wide is drawn at 0.75, 300 points
        // wide, and one 1030 wide at 0.5 * 0.75, about 386 points.
        const double scale = std::min(1.0, TextWidth / chart.width) * 0.75;
        const double height = chart.height * scale;
        if (y + height > PageHeight - Margin) newPage();
        // The move and the scaling apply to this chart alone; without the restore below, all later
        // text would be drawn shrunken and displaced.
        cairo_save(cr);
        cairo_translate(cr, Margin, y);
        cairo_scale(cr, scale, scale);
        CairoCanvas canvas(cr, chart.width, chart.height, 12);
        makeChart(chart.data)->draw(canvas);
        cairo_restore(cr);
        y += height + 8;
    }

    // Numbers take the width of their widest text; the text columns share
    // what is left.
    std::vector<double> columnWidths(const ReportTable& t, std::size_t columns) {
        std::vector<double> widths(columns, 0);
        font(BodySize, false);
        double fixed = 0;
        std::size_t texts = 0;
        for (std::size_t c = 0; c < columns; ++c) {
            if (!aligned(t, c)) { ++texts; continue; }
            // The headings and the totals are bold, and so wider.
            font(BodySize, true);
            // The 8 points of padding exceed the 6 that drawRow() holds back when fitting, so the
            // widest number is never cut.
            double w = width(cell(t, c, t.headings, Row::Heading)) + 8;
            if (t.totals) w = std::max(w, width(cell(t, c, *t.totals, Row::Totals)) + 8);
            font(BodySize, false);
            for (std::size_t r = 0; r < t.rows.size(); ++r) {
                w = std::max(w, width(cell(t, c, t.rows[r], Row::Body, r)) + 8);
            }
            widths[c] = w;
            fixed += w;
        }
        // With number columns taking 115 points and two text columns, each of those gets (515 -
        // 115) / 2 = 200. The share never falls below 40, and a table without text columns skips
        // the division by zero.
        const double share = texts ? std::max(40.0, (TextWidth - fixed) / static_cast<double>(texts)) : 0;
        for (std::size_t c = 0; c < columns; ++c) if (!aligned(t, c)) widths[c] = share;
        return widths;
    }

    // The table's columns with "% Hits" put in after its column.
    static std::size_t columnCount(const ReportTable& t) { return t.headings.size() + (t.percentAfter ? 1 : 0); }
    // The place of "% Hits" among the drawn columns: a `percentAfter` of 1 puts it at 2.
    static std::optional<std::size_t> percentColumn(const ReportTable& t) {
        if (!t.percentAfter) return std::nullopt;
        return *t.percentAfter + 1;
    }
    // Maps a drawn column to the table's own. With "% Hits" at 2, drawn columns 0 and 1 map to
    // themselves and 3 maps to 2. Column 2 has no source, so callers must deal with it first.
    static std::size_t source(const ReportTable& t, std::size_t c) {
        const auto p = percentColumn(t);
        return p && c > *p ? c - 1 : c;
    }
    // A column with no entry in `rightAligned` counts as text.
    static bool aligned(const ReportTable& t, std::size_t c) {
        if (percentColumn(t) == c) return true;
        const std::size_t s = source(t, c);
        return s < t.rightAligned.size() && t.rightAligned[s];
    }
    std::string cell(const ReportTable& t, std::size_t c, const std::vector<std::string>& cells, Row kind,
                     std::size_t row = static_cast<std::size_t>(-1)) {
        if (percentColumn(t) == c) {
            if (kind == Row::Heading) return "% Hits";
            // The totals stand for the whole, so their share reads "100.0%".
            return kind == Row::Body && row < t.shares.size() ? percentText(t.shares[row]) : percentText(1.0);
        }
        const std::size_t s = source(t, c);
        // A row shorter than the headings gets empty cells at its end.
        return s < cells.size() ? displayText(cells[s]) : std::string();
    }

    void drawRow(const ReportTable& t, const std::vector<double>& widths, const std::vector<std::string>& cells,
                 Row kind, std::size_t row) {
        // A page break falls between rows, never inside one; the headings are not drawn again
        // after it.
        if (y + RowHeight > PageHeight - Margin) newPage();
        font(BodySize, kind != Row::Body);
        cairo_set_source_rgb(cr, 0, 0, 0);
        double x = Margin;
        const double baseline = y + RowHeight - 3;
        for (std::size_t c = 0; c < widths.size(); ++c) {
            const std::string shown = fitted(cell(t, c, cells, kind, row), widths[c] - 6);
            // Right-aligned text ends 4 points before the column's edge: in a column 50 wide
            // starting at 40, a text 30 wide starts at 56. It is measured after the cut, so a
            // shortened one lines up too.
            show(shown, aligned(t, c) ? x + widths[c] - 4 - width(shown) : x + 2, baseline);
            x += widths[c];
        }
        y += RowHeight;
        // The grey stays set on the context, which is why text() and this method set black before
        // drawing.
        cairo_set_source_rgb(cr, 0.85, 0.87, 0.89);
        cairo_set_line_width(cr, 0.4);
        cairo_move_to(cr, Margin, y);
        cairo_line_to(cr, Margin + TextWidth, y);
        cairo_stroke(cr);
    }

    void drawTable(const ReportTable& t) {
        // Measured once over all rows, so the columns keep their places across page breaks.
        const std::vector<double> widths = columnWidths(t, columnCount(t));
        drawRow(t, widths, t.headings, Row::Heading, 0);
        for (std::size_t r = 0; r < t.rows.size(); ++r) drawRow(t, widths, t.rows[r], Row::Body, r);
        if (t.totals) drawRow(t, widths, *t.totals, Row::Totals, static_cast<std::size_t>(-1));
        y += 8;
    }
};

}  // namespace

std::string pdfReport(const ReportModel& report) {
    std::string bytes;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(appendPdfBytes, &bytes, PageWidth, PageHeight);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, (report.title + " - Trawlex report").c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "trawlex-cli");
    cairo_t* context = cairo_create(surface);
    {
        PdfWriter writer(context);
        writer.header(report);
        for (const ReportSection& s : report.sections) writer.section(s);
    }
    cairo_destroy(context);
    // Finishing sends what is still buffered through appendPdfBytes(), so the status is read only
    // after it, and before the surface is released.
    cairo_surface_finish(surface);
    const bool failed = cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    // A failed write may have left part of a document, which must not pass for a whole one.
    if (failed) bytes.clear();
    return bytes;
}

}  // namespace trawlex::cli
