// `read --into`: the hits of logs into a ClickHouse table, in batches. Each
// batch is the hits of one stretch of lines of one log within one month, so
// the server writes it as one part: it is held whole or not at all. Every row
// carries its log and its batch's first and last line, and a log read again
// skips the lines of the batches already held.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/Date.h"
#include "ingest/LogReader.h"
#include "warehouse/HitTable.h"
#include "warehouse/LogHits.h"

namespace trawlex::warehouse {

struct IntoTableCounts {
    LogHitCounts lines;
    uint64_t batches = 0;
};

// Rows per INSERT at most.
constexpr std::size_t DefaultBatchRows = 250000;

// Reads the source into the table, which must be prepared. `sourceName`
// names the log in the rows: the same log must be given the same name each
// time. Throws WarehouseError when the server fails (the batches sent before
// stay held), std::runtime_error on a read error.
IntoTableCounts readIntoTable(HitTable& table, LogSource& source, const std::string& sourceName,
                              const DateTime& readStart, const DateTime& readEnd,
                              std::size_t batchRows = DefaultBatchRows);

}  // namespace trawlex::warehouse
