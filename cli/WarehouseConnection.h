// The ClickHouse server a command names with clickhouse://: the address
// checked, the user and password taken from the environment or the settings
// (never from the command line), the transport made.
//
//   TRAWLEX_CLICKHOUSE_USER, or the setting "ClickHouseUser"
//   TRAWLEX_CLICKHOUSE_PASSWORD, or the first line of the file the setting
//     "ClickHousePasswordFile" names (the password is never kept in the settings)
//   TRAWLEX_CLICKHOUSE_TIMEOUT, or the setting "ClickHouseTimeout": seconds a
//     request may take (default 300)
//   TRAWLEX_CLICKHOUSE_CA_FILE, or the setting "ClickHouseCaFile": for
//     clickhouses://, the certificates to trust in place of the system's
//   TRAWLEX_CLICKHOUSE_CONNECTIONS: connections a report's queries go on side
//     by side (default 6; 1 sends them one after another)
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Date.h"
#include "views/ViewRecord.h"
#include "warehouse/HttpTransport.h"
#include "warehouse/WarehouseRows.h"
#include "warehouse/WarehouseAddress.h"

namespace CLI {
class App;
}  // namespace CLI

namespace trawlex {
class RecordBook;
}

namespace trawlex::cli {

// The address, or a usage error naming what is wrong with it.
warehouse::WarehouseAddress warehouseAddress(const std::string& text);
std::unique_ptr<warehouse::HttpTransport> connectWarehouse(const warehouse::WarehouseAddress& address);

// --views FILE.twx: where the view definitions and filter sets come from when
// the hits are in a ClickHouse table (before the table's own views table).
void addViewsFileOption(CLI::App& command);
// Makes the book's rows come from the table at the address: its views and
// filter sets are those of the --views file (the defaults without one), and
// every view chosen is computed by the server. Throws CliError.
void attachWarehouse(RecordBook& book, const std::string& address);
// True when --views was given (it is refused with any other input).
bool viewsFileGiven();

// Without --views, a table's views and filter sets are those its views
// table holds (warehouse/ViewTable.h), else the defaults. This copies the
// database's definitions there. Throws CliError.
void copyDefinitionsToTable(const std::string& database, const std::string& address);

// With the book attached to a table: runs `dryRun` (a pass through the
// questions a command asks) with every answer empty to list its queries, puts
// the book's view and filter back, and sends the queries ahead side by side
// on several connections. Until the returned guard goes, the book's rows
// take those answers when the same queries come again. Null when the book is
// not attached (nothing is run then).
std::shared_ptr<void> prefetchQueries(RecordBook& book, const std::function<void()>& dryRun);

// chart --daily of rows of the current summary or Visits view of the book
// attached to a table: their days counted by the server. Throws CliError.
std::vector<std::vector<uint64_t>> warehouseDailySeries(const RecordBook& book, const std::vector<RowPtr>& rows,
                                                        Date from, Date to, warehouse::DayMeasure measure);

}  // namespace trawlex::cli
