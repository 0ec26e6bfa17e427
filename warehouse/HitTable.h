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

// A table against the hit columns: what differs beyond columns added since
// it was made, and those columns (in table order), which can be added.
struct SchemaCheck {
    std::string difference;              // empty when only addable columns are missing
    std::vector<const HitColumn*> missing;  // columns with an addedDefault the table lacks
};
SchemaCheck checkSchema(const std::string& systemColumnsTsv);
// ALTER TABLE ... ADD COLUMN for each, with its default, after the column
// before it, so the table's columns stay in the order of a new one.
std::string addColumnsSql(const std::string& qualifiedTable, const std::vector<const HitColumn*>& columns);

class HitTable {
public:
    HitTable(HttpTransport& transport, const WarehouseAddress& address);

    // Makes the table when missing; adds the columns a table made before
    // them lacks, returning a sentence that says so (empty when nothing was
    // added). Refuses (WarehouseError) a table whose columns differ
    // otherwise, naming the difference, and a Distributed table that lacks
    // columns, naming what to run on its shards.
    std::string prepare();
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
