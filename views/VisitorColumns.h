// The visitor columns (Browser, Operating System, Device, Agent Class,
// Country, City) as the rows read them: derived columns (views/DerivedColumns.h)
// whose key is the id of the hit's value in the visitor cache, never stored
// in the record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ingest/Record.h"
#include "views/ColumnTable.h"
#include "who/VisitorCache.h"

namespace trawlex {

Dimension dimensionOf(ColumnId visitorColumn);
// The key of a visitor column: the value's id in its dimension, equal
// exactly when the texts are equal.
template <Dimension D>
uint64_t visitorKey(const Record& record) {
    return visitorCache().valueId(D, record);
}
template <Dimension D>
std::string visitorText(uint64_t key) {
    return visitorCache().valueText(D, static_cast<uint32_t>(key));
}
// Alphabetical by the shown text.
template <Dimension D>
int compareVisitorKeys(uint64_t a, uint64_t b) {
    const VisitorCache& cache = visitorCache();
    const int order = cache.valueText(D, static_cast<uint32_t>(a)).compare(cache.valueText(D, static_cast<uint32_t>(b)));
    return (order > 0) - (order < 0);
}

// Classifies, once, every agent and address of the records a view is about
// to read through a visitor column, on several threads where it pays.
void prepareVisitorColumns(const std::vector<ColumnId>& columns, const std::vector<RecordPtr>& records);
bool namesVisitorColumn(const std::vector<ColumnId>& columns);

}  // namespace trawlex
