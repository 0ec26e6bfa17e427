/*
 * Turns the record book's current view into the indexed headings, cells and totals that a
 * RowSource hands out. The constructor settles columns, row limit and totals once; after that each
 * accessor maps a column index to its ColumnId and looks the answer up. The rows stay the book's
 * own, held by reference, so the book must outlive this object.
 */
#include "cli/BookRows.h"

#include <algorithm>

#include "book/RecordBook.h"
#include "core/TextHelpers.h"

namespace trawlex::cli {

std::vector<std::string> totalsRow(const std::vector<RowPtr>& rows, const std::vector<ColumnId>& columns) {
    std::vector<double> sums(columns.size(), 0.0);
    for (const RowPtr& row : rows) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            sums[i] += row->columnValue(columns[i]);
        }
    }
    std::vector<std::string> texts(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const bool counted = columns[i] != ColumnId::Order && columns[i] != ColumnId::Code;
        if (counted && sums[i] != 0.0) {
            texts[i] = groupThousands(sums[i]);
        }
    }
    return texts;
}

// With no current view the column list is empty, and the totals are then an empty list too.
BookRows::BookRows(const RecordBook& book, std::size_t limit)
    : rows(book.rows),
      columns(book.currentView ? book.currentView->columns : std::vector<ColumnId>{}),
      shown(std::min(limit, book.rows.size())),
      hasTotals(book.currentViewType != ViewType::TotalSummary) {
    if (hasTotals) {
        totalTexts = totalsRow(rows, columns);
    }
}

const std::string& BookRows::heading(std::size_t column) const { return columnInfo(columns[column]).heading; }

bool BookRows::rightAligned(std::size_t column) const {
    // While codes are shown as status texts the Code column holds words.
    if (columns[column] == ColumnId::Code && showTextCodes) {
        return false;
    }
    return columnInfo(columns[column]).rightAligned;
}

// Neither index is checked: row must lie below rowCount() and column below columnCount().
const std::string& BookRows::cell(std::size_t row, std::size_t column) const {
    return rows[row]->columnText(columns[column]);
}

}  // namespace trawlex::cli
