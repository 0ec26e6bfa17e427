#include "views/VisitorColumns.h"

#include <algorithm>

namespace trawlex {

Dimension dimensionOf(ColumnId c) {
    return static_cast<Dimension>(static_cast<uint32_t>(c) - static_cast<uint32_t>(ColumnId::Browser));
}

const std::string& visitorText(ColumnId c, const Record& record) {
    return visitorCache().text(dimensionOf(c), record);
}

int compareVisitorColumn(ColumnId c, const Record& a, const Record& b) {
    VisitorCache& cache = visitorCache();
    const Dimension d = dimensionOf(c);
    const uint32_t x = cache.valueId(d, a);
    const uint32_t y = cache.valueId(d, b);
    if (x == y) return 0;
    const int order = cache.valueText(d, x).compare(cache.valueText(d, y));
    return (order > 0) - (order < 0);
}

uint64_t visitorKey(ColumnId c, const Record& record) { return visitorCache().valueId(dimensionOf(c), record); }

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
    const bool agents = names(ColumnId::Browser, ColumnId::AgentClass);
    const bool addresses = names(ColumnId::Country, ColumnId::City);
    if (agents || addresses) visitorCache().prepare(records, agents, addresses);
}

}  // namespace trawlex
