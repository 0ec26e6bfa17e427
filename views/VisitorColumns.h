// The visitor columns (Browser, Operating System, Device, Agent Class,
// Country, City) as the rows read them: derived from each hit's agent and
// address through the visitor cache, never stored in the record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ingest/Record.h"
#include "views/ColumnTable.h"
#include "who/VisitorCache.h"

namespace trawlex {

Dimension dimensionOf(ColumnId visitorColumn);
const std::string& visitorText(ColumnId c, const Record& record);
// Alphabetical by the shown text; a number test when both read the same value.
int compareVisitorColumn(ColumnId c, const Record& a, const Record& b);
// Equal exactly when the texts are equal: the value's id in its dimension.
uint64_t visitorKey(ColumnId c, const Record& record);

// Classifies, once, every agent and address of the records a view is about
// to read through a visitor column, on several threads where it pays.
void prepareVisitorColumns(const std::vector<ColumnId>& columns, const std::vector<RecordPtr>& records);
bool namesVisitorColumn(const std::vector<ColumnId>& columns);

}  // namespace trawlex
