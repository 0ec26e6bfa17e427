// The rows of the record book's current view as the main list shows them:
// the cell texts of the row classes in the view's column order, and the
// totals row of every view but the total summary.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "cli/OutputFormats.h"
#include "views/ViewRecord.h"

namespace trawlex {
class RecordBook;
}

namespace trawlex::cli {

// Per column, the sum of the rows' values, grouped and rounded to a whole
// number; empty where the sum is zero and for the Order and Code columns.
std::vector<std::string> totalsRow(const std::vector<RowPtr>& rows, const std::vector<ColumnId>& columns);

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
    const std::vector<std::string>* totals() const override { return hasTotals ? &totalTexts : nullptr; }

private:
    const std::vector<RowPtr>& rows;
    std::vector<ColumnId> columns;
    std::size_t shown;
    bool hasTotals;
    std::vector<std::string> totalTexts;
};

}  // namespace trawlex::cli
