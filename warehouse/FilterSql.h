// A filter set as a WHERE condition over the hit columns, with the same
// meaning as Filter::passes. Values are string literals of SqlText.h, so none
// reaches the parser as SQL. The visit criteria of a drill-down (entry and
// exit values) have no column: filterSql refuses them.
#pragma once

#include <string>

#include "filters/Filter.h"
#include "views/ColumnTable.h"

namespace trawlex::warehouse {

// The referrer-domain column shown at a resolution level (0, 1 or 2).
const char* domainColumn(int level);
// The condition, "1" for a filter that passes everything. Throws
// WarehouseError for a criterion no column answers.
std::string filterSql(const Filter& filter, int domainLevel);
// The column of a view column, or null for one the table cannot give (the
// measures, and the entry and exit columns, which need visits).
const char* hitColumnOf(ColumnId column, int domainLevel);

}  // namespace trawlex::warehouse
