/*
 * Links the visitor columns to the visitor cache. Before rows are read, it has the cache prepare
 * only the side, agents or addresses, that the columns call for.
 */
#include "views/VisitorColumns.h"

#include <algorithm>

namespace trawlex {

// Relies on the Dimension values running in the same order as the visitor columns, with Browser at
// 0.
Dimension dimensionOf(ColumnId c) {
    return static_cast<Dimension>(static_cast<uint32_t>(c) - static_cast<uint32_t>(ColumnId::Browser));
}

bool namesVisitorColumn(const std::vector<ColumnId>& columns) {
    return std::any_of(columns.begin(), columns.end(), isVisitorColumn);
}

void prepareVisitorColumns(const std::vector<ColumnId>& columns, const std::vector<RecordPtr>& records) {
    const auto names = [&](ColumnId first, ColumnId last) {
        return std::any_of(columns.begin(), columns.end(), [&](ColumnId c) {
            return static_cast<uint32_t>(c) >= static_cast<uint32_t>(first) &&
                   static_cast<uint32_t>(c) <= static_cast<uint32_t>(last);
        });
    };
    // Tests ranges of enum values, so the column order within ColumnId matters.
    const bool agents = names(ColumnId::Browser, ColumnId::AgentClass);
    const bool addresses = names(ColumnId::Country, ColumnId::City);
    if (agents || addresses) visitorCache().prepare(records, agents, addresses);
}

}  // namespace trawlex
