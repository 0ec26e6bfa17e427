// The rows of a record book's current view, computed by ClickHouse over a
// table of hits instead of over the book's records: the filter becomes the
// WHERE condition, a summary's grouping columns its GROUP BY, the total
// summary one pass grouped by day. The rows come back as the engine's own
// row objects, ranked and sorted by the engine's own rules, so every output
// form shows them as it shows a local view's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Date.h"
#include "views/ViewRecord.h"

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

enum class DayMeasure { Hits, Bytes, Visits, Visitors };

// Day by day from `from` to `to`, one series per row of the current summary
// or Visits view (rows built from the table): what each row's hits passing
// the filter count that day, as a chart of a local view counts them (hits,
// bytes, the visits they begin, or the distinct client and agent pairs; a
// Visits row's own visits). Throws WarehouseError.
std::vector<std::vector<uint64_t>> warehouseDailySeries(const RecordBook& book, HttpTransport& transport,
                                                        const WarehouseAddress& address,
                                                        const std::vector<RowPtr>& rows, Date from, Date to,
                                                        DayMeasure measure);
std::string warehouseDailySql(const RecordBook& book, const WarehouseAddress& address, Date from, Date to,
                              DayMeasure measure);

}  // namespace trawlex::warehouse
