/*
 * Adds up a list's rows column by column, keeping one sum per shown column, and formats the sums
 * into the texts of the totals row.
 */
#include "views/TotalsRow.h"

#include <utility>

#include "core/TextHelpers.h"

namespace trawlex {

// sums takes its size from columns, not from shown, which has been moved from by then; this relies
// on columns being declared first.
TotalsAccumulator::TotalsAccumulator(std::vector<ColumnId> shown)
    : columns(std::move(shown)), sums(columns.size(), 0.0) {}

void TotalsAccumulator::add(const ViewRecord& row) {
    for (std::size_t i = 0; i < columns.size(); ++i) sums[i] += row.columnValue(columns[i]);
}

std::vector<std::string> TotalsAccumulator::texts() const {
    std::vector<std::string> result(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // A rank, a code, an average and a largest value add up to nothing.
        const bool counted = columns[i] != ColumnId::Order && columns[i] != ColumnId::Code &&
                             columns[i] != ColumnId::TimeServed && columns[i] != ColumnId::MostTimeServed;
        if (counted && sums[i] != 0.0) result[i] = groupThousands(sums[i]);
    }
    return result;
}

std::vector<std::string> totalsRow(const std::vector<RowPtr>& rows, const std::vector<ColumnId>& columns) {
    TotalsAccumulator totals(columns);
    for (const RowPtr& row : rows) totals.add(*row);
    return totals.texts();
}

}  // namespace trawlex
