// The rows of the record book's current view as the main list shows them:
// the cell texts of the row classes in the view's column order, and the
// totals row of every view but the total summary.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "listing/OutputFormats.h"
#include "views/ViewRecord.h"

namespace trawlex {

class RecordBook;

// The totals row's sums (views/TotalsRow.h) as numbers: whole for counts, real for kilobytes, zero kept;
// an empty text for the Order and Code columns and for every text column.
std::vector<CellValue> totalValues(const std::vector<RowPtr>& rows, const std::vector<ColumnId>& columns);

// A row's cell for a program: counts, bytes and (unless shown as texts)
// codes as whole numbers, kilobytes as reals, the rest as the list's text.
// The date is formatted into `scratch`, not into the run-long text pool, so
// that writing a million rows does not keep a million date texts.
CellValue cellValue(const ViewRecord& row, ColumnId column, std::string& scratch);

class BookRows : public RowSource {
public:
    // Shows at most `limit` rows; the totals still cover every row, as the
    // list's do.
    BookRows(const RecordBook& book, std::size_t limit);

    std::size_t columnCount() const override { return columns.size(); }
    const std::string& heading(std::size_t column) const override;
    bool rightAligned(std::size_t column) const override;
    std::size_t rowCount() const override { return shown; }
    const std::string& cell(std::size_t row, std::size_t column) const override;
    CellValue value(std::size_t row, std::size_t column) const override;
    const std::vector<std::string>* totals() const override { return hasTotals ? &totalTexts : nullptr; }
    const std::vector<CellValue>* totalValues() const override { return hasTotals ? &totalNumbers : nullptr; }

private:
    const std::vector<RowPtr>& rows;
    std::vector<ColumnId> columns;
    std::size_t shown;
    bool hasTotals;
    std::vector<std::string> totalTexts;
    std::vector<CellValue> totalNumbers;
    mutable std::string scratch;
};

}  // namespace trawlex
