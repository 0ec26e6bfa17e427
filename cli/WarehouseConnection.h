// The ClickHouse server a command names with clickhouse://: the address
// checked, the user and password taken from the environment or the settings
// (never from the command line), the transport made.
//
//   TRAWLEX_CLICKHOUSE_USER, or the setting "ClickHouseUser"
//   TRAWLEX_CLICKHOUSE_PASSWORD, or the first line of the file the setting
//     "ClickHousePasswordFile" names (the password is never kept in the settings)
//   TRAWLEX_CLICKHOUSE_TIMEOUT, or the setting "ClickHouseTimeout": seconds a
//     request may take (default 300)
#pragma once

#include <memory>
#include <string>

#include "warehouse/HttpTransport.h"
#include "warehouse/WarehouseAddress.h"

namespace trawlex::cli {

// The address, or a usage error naming what is wrong with it.
warehouse::WarehouseAddress warehouseAddress(const std::string& text);
std::unique_ptr<warehouse::HttpTransport> connectWarehouse(const warehouse::WarehouseAddress& address);

}  // namespace trawlex::cli
