// The totals row under every view but the total summary: the desktop list and
// the batch command's output both show exactly these texts.
#pragma once

#include <string>
#include <vector>

#include "views/ViewRecord.h"

namespace trawlex {

// Sums the rows' values column by column, a row at a time, so that a caller
// can show progress while it adds.
class TotalsAccumulator {
public:
    explicit TotalsAccumulator(std::vector<ColumnId> columns);
    void add(const ViewRecord& row);
    // Per column, the sum grouped and rounded to a whole number; empty where
    // the sum is zero and for the Order and Code columns.
    std::vector<std::string> texts() const;

private:
    std::vector<ColumnId> columns;
    std::vector<double> sums;
};

std::vector<std::string> totalsRow(const std::vector<RowPtr>& rows, const std::vector<ColumnId>& columns);

// Whether a view of this type ends with an empty line and the totals row.
inline bool hasTotalsRow(ViewType type) { return type != ViewType::TotalSummary; }

}  // namespace trawlex
