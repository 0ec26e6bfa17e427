#include "views/TotalsRow.h"

#include "core/TextHelpers.h"

namespace trawlex {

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

}  // namespace trawlex
