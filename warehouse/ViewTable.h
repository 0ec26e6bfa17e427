// The table beside a table of hits that keeps view definitions and filter
// sets, so that everyone asking the hits the same questions finds the same
// views: DATABASE.TABLE_views, one row per copy, the newest in force. Each
// row holds the bytes of a database file without hits (docs/clickhouse.md),
// read back by the database loader, which checks them as it checks any file.
#pragma once

#include <optional>
#include <string>

#include "warehouse/HttpTransport.h"
#include "warehouse/WarehouseAddress.h"

namespace trawlex::warehouse {

// The views table of a table of hits; WarehouseError when its name would
// pass the longest name allowed.
WarehouseAddress viewTableOf(const WarehouseAddress& hits);
std::string createViewTableSql(const WarehouseAddress& views);

// Makes the views table when missing and adds a row holding `definitions`
// (sent as data in TabSeparated form). Throws WarehouseError.
void saveDefinitions(HttpTransport& transport, const WarehouseAddress& hits, const std::string& definitions);
// The newest definitions; nullopt when there is no views table or it holds
// no row. Throws WarehouseError.
std::optional<std::string> loadDefinitions(HttpTransport& transport, const WarehouseAddress& hits);

}  // namespace trawlex::warehouse
