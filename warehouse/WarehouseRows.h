// The rows of a record book's current view, computed by ClickHouse over a
// table of hits instead of over the book's records: the filter becomes the
// WHERE condition, a summary's grouping columns its GROUP BY, the total
// summary one pass grouped by day. The rows come back as the engine's own
// row objects, ranked and sorted by the engine's own rules, so every output
// form shows them as it shows a local view's.
#pragma once

#include <string>

#include "warehouse/HttpTransport.h"
#include "warehouse/WarehouseAddress.h"

namespace trawlex {
class RecordBook;
}

namespace trawlex::warehouse {

// Replaces book.rows with the rows of its current view and active filter
// (the drill-down filter when set). Throws WarehouseError when the server
// fails or the view needs what the table cannot give (visit entry and exit
// columns outside the Entry Page grouping).
void buildWarehouseRows(RecordBook& book, HttpTransport& transport, const WarehouseAddress& address);

// The SQL of the current view's rows (for the tests of the SQL built).
std::string warehouseRowsSql(const RecordBook& book, const WarehouseAddress& address);

}  // namespace trawlex::warehouse
