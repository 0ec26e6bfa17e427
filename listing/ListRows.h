// What the main list shows for the record book's current view: one item per
// row, then (except in the total summary) an empty item and the totals row.
// The list is virtual and asks for cells on demand; this class answers
// without a window, so its rules are tested on their own.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "views/ColumnTable.h"

namespace trawlex {

class RecordBook;

// Rows between two progress dots while a list fills: a twentieth of the
// rows, at least one.
std::size_t progressStep(std::size_t rowCount);

class ListRows {
public:
    // Takes the book's current columns and rows and sums the totals in one
    // pass; `onStep` is called with the row index every progressStep rows.
    void rebuild(const RecordBook& book, const std::function<void(std::size_t)>& onStep = {});
    // After the book's rows were only sorted anew (a heading clicked): the
    // totals, being sums, stay as they are, which spares a pass over every
    // row (over a second for six million rows in their new order). A list
    // narrowed by Find (its rows are places in the old order), or one whose
    // book, columns or row count changed, is rebuilt.
    void reordered(const RecordBook& book);
    void clear();

    // Shows only these rows of the view (indices into the book's rows, in
    // list order), with the totals of those rows; Find narrows the list so.
    void showOnly(std::vector<std::size_t> bookRows);
    // Shows every row of the view again.
    void showAll();
    bool narrowed() const { return isNarrowed; }

    std::size_t itemCount() const;
    std::size_t rowCount() const { return rows; }
    // Rows of the view as the book holds them, narrowed or not.
    std::size_t viewRowCount() const { return allRows; }
    const std::vector<ColumnId>& columns() const { return shownColumns; }
    const RecordBook* source() const { return book; }
    // The cell text; empty outside the list, for the empty item, and where
    // the book's rows have changed since the last rebuild.
    const std::string& cell(std::size_t item, std::size_t column) const;
    // True for a row of the view (not the empty item or the totals row).
    bool isRow(std::size_t item) const { return item < rows; }
    // How long the bar in a "% Hits" or "% Bytes" cell of a row of the view
    // is drawn: its share over the largest share of the rows shown, 0 to 1,
    // so that the busiest row fills its cell (as a spreadsheet's data bars
    // do); nothing for any other cell, the empty item and the totals row.
    std::optional<double> barLength(std::size_t item, std::size_t column) const;
    bool isTotals(std::size_t item) const { return totals && item == rows + 1; }
    bool hasTotals() const { return totals; }
    const std::vector<std::string>& totalsTexts() const { return totalTexts; }
    // The book's row shown as `item` (a row of the view, isRow).
    std::size_t bookRow(std::size_t item) const { return isNarrowed ? picked[item] : item; }

private:
    void sumTotals(const std::function<void(std::size_t)>& onStep);
    bool stale() const;

    const RecordBook* book = nullptr;
    std::vector<ColumnId> shownColumns;
    std::size_t rows = 0;
    std::size_t allRows = 0;
    bool totals = false;
    bool isNarrowed = false;
    std::vector<std::size_t> picked;
    std::vector<std::string> totalTexts;
    // Per shown column: the largest share of the rows shown (percent columns only).
    std::vector<double> largestShare;
};

// The bar, of `steps` + 1 drawn beforehand, that shows `length` (0 to 1): 0
// for nothing, `steps` for the whole; any length above nothing shows at least
// the first step, so that a row with hits never looks like one without.
int barStep(double length, int steps);

// Whether the Code column is laid out right-aligned: numbers are, status
// texts (while codes are shown as text) are not.
bool columnRightAligned(ColumnId c);

// Whether entering a record view must ask first: not when skipped or the
// question is switched off, and not for 5000 filtered records or fewer.
constexpr std::size_t LargeViewThreshold = 5000;
inline bool largeViewQuestionDue(bool skip, bool questionOn, std::size_t filteredRecords) {
    return !skip && questionOn && filteredRecords > LargeViewThreshold;
}

}  // namespace trawlex
