// "clickhouse://HOST:PORT/DATABASE.TABLE" (or "clickhouses://" for HTTPS):
// where the hits are. Names are held to a strict pattern, since they go into
// SQL text as they are.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace trawlex::warehouse {

struct WarehouseAddress {
    bool https = false;
    std::string host;
    int port = 8123;
    std::string database;
    std::string table;

    // "http://host:port/" for the transport.
    std::string baseUrl() const;
    // "database.table" for SQL.
    std::string qualifiedTable() const;
};

// True when the text starts like an address: the caller then parses it.
bool looksLikeWarehouse(std::string_view text);
// The address, or a message saying what is wrong with it.
std::optional<WarehouseAddress> parseWarehouseAddress(std::string_view text, std::string& problem);
// A database, table or column name: a letter or '_', then letters, digits or
// '_', at most 64 in all.
bool isPlainName(std::string_view name);

}  // namespace trawlex::warehouse
