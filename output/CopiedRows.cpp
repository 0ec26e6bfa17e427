/*
 * Turns chosen list items into two clipboard texts, one tab-separated and one an HTML table, built
 * side by side from the same cells. copyRows tidies the selection, then passes one vector of
 * cells, headings first, to addTextLine and addHtmlRow for each row. Escaping is done in those
 * two, so the cells reach them raw.
 */
#include "output/CopiedRows.h"

#include <algorithm>

#include "listing/ListRows.h"
#include "listing/TextEscaping.h"
#include "output/HtmlEscaping.h"

namespace trawlex {

namespace {

void addTextLine(std::string& out, const std::vector<std::string>& cells) {
    for (std::size_t c = 0; c < cells.size(); ++c) {
        if (c > 0) out += '\t';
        out += tsvField(cells[c]);
    }
    out += '\n';
}

// `cells` and `columns` must run in step, as columns[c] decides the alignment of cells[c].
void addHtmlRow(std::string& out, const std::vector<std::string>& cells, const std::vector<ColumnId>& columns,
                const char* tag) {
    out += "<tr>";
    for (std::size_t c = 0; c < cells.size(); ++c) {
        out += '<';
        out += tag;
        if (columnRightAligned(columns[c])) out += " style=\"text-align:right\"";
        out += '>';
        out += htmlText(cells[c]);
        out += "</";
        out += tag;
        out += '>';
    }
    out += "</tr>\n";
}

}  // namespace

CopiedRows copyRows(const ListRows& rows, std::vector<std::size_t> items) {
    std::erase_if(items, [&](std::size_t item) { return !rows.isRow(item) && !rows.isTotals(item); });
    // unique only drops neighbours that are equal, so the sort must come first: 5, 3, 5 becomes 3,
    // 5.
    std::sort(items.begin(), items.end());
    items.erase(std::unique(items.begin(), items.end()), items.end());
    CopiedRows copied;
    const std::vector<ColumnId>& columns = rows.columns();
    if (items.empty() || columns.empty()) return copied;

    std::vector<std::string> cells;
    // One heading per column also gives `cells` its size, which the row loop below relies on when
    // it assigns cells[c].
    for (ColumnId c : columns) cells.push_back(columnInfo(c).heading);
    addTextLine(copied.text, cells);
    copied.html = "<meta charset=\"utf-8\"><table>\n<thead>";
    addHtmlRow(copied.html, cells, columns, "th");
    copied.html += "</thead>\n<tbody>\n";
    for (std::size_t item : items) {
        // Copied at once: a formatted cell lives only until a few thousand more are asked for.
        for (std::size_t c = 0; c < columns.size(); ++c) cells[c] = rows.cell(item, c);
        addTextLine(copied.text, cells);
        addHtmlRow(copied.html, cells, columns, "td");
    }
    copied.html += "</tbody>\n</table>\n";
    return copied;
}

}  // namespace trawlex
