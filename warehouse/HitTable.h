// The table of hits in ClickHouse: made when missing, checked when there, and
// told what it already holds of a log so a re-read adds nothing twice.
#pragma once

#include <string>
#include <vector>

#include "warehouse/HitColumns.h"
#include "warehouse/HttpTransport.h"
#include "warehouse/WarehouseAddress.h"

namespace trawlex::warehouse {

// CREATE TABLE IF NOT EXISTS: a MergeTree partitioned by month of the time as
// written, ordered by time and file.
std::string createTableSql(const WarehouseAddress& address);
// The columns a table must have, against those system.columns lists for it
// ("name\ttype" lines): empty when they agree, else the difference in words.
std::string schemaDifference(const std::string& systemColumnsTsv);

class HitTable {
public:
    HitTable(HttpTransport& transport, const WarehouseAddress& address);

    // Makes the table when missing; refuses (WarehouseError) a table whose
    // columns differ, naming the difference.
    void prepare();
    // The line ranges of the log already held, from the batches stored.
    std::vector<BatchLines> heldBatches(const std::string& sourceFile);
    // One batch of rows in the format named ("TabSeparated", "RowBinary"), sent as one INSERT.
    void insert(const std::string& rows, const char* format = "TabSeparated");

    const WarehouseAddress& address() const { return where; }
    HttpTransport& connection() { return transport; }

private:
    HttpTransport& transport;
    WarehouseAddress where;
};

// True when the line lies in one of the ranges.
bool isHeld(const std::vector<BatchLines>& held, uint64_t line);

}  // namespace trawlex::warehouse
