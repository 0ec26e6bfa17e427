// `read --into`: the hits of logs into a ClickHouse table, in batches. Each
// batch is the hits of one stretch of lines of one log within one month, so
// the server writes it as one part: it is held whole or not at all. Every row
// carries its log and its batch's first and last line, and a log read again
// skips the lines of the batches already held. Batches are independent, so
// several threads parse and send them at once, each on a connection of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/Date.h"
#include "ingest/LogReader.h"
#include "warehouse/HitTable.h"
#include "warehouse/HitVisitors.h"

namespace trawlex::warehouse {

struct IntoTableCounts {
    uint64_t lines = 0;          // every line, empty ones included
    uint64_t hits = 0;           // rows sent
    uint64_t outsideRange = 0;
    uint64_t notUnderstood = 0;
    uint64_t skipped = 0;        // lines of batches held before
    uint64_t batches = 0;
    std::string layout;        // the layout the log was read with ("combined", "json", ...)
    std::string layoutsTried;  // when no layout fitted its first lines: those tried
};

// Rows per INSERT at most.
constexpr std::size_t DefaultBatchRows = 25000;

using TransportMaker = std::function<std::unique_ptr<HttpTransport>()>;

// How the rows travel: RowBinary costs the server least; TabSeparated can be read by eye.
enum class InsertFormat { RowBinary, TabSeparated };

struct IntoTableOptions {
    std::size_t batchRows = DefaultBatchRows;
    InsertFormat format = InsertFormat::RowBinary;
    // Threads that parse and send; 0 does it all on the calling thread
    // through the table's own transport.
    unsigned threads = 0;
    TransportMaker connect;  // a connection per thread (threads > 0)
    // The data sets that give each row its agent class and country; loaded
    // from the settings in force when not given (VisitorData{} leaves them empty).
    std::optional<VisitorData> visitors;
};

// Reads the source into the table, which must be prepared. `sourceName`
// names the log in the rows: the same log must be given the same name each
// time. Throws WarehouseError when the server fails (the batches sent before
// stay held), std::runtime_error on a read error.
IntoTableCounts readIntoTable(HitTable& table, LogSource& source, const std::string& sourceName,
                              const DateTime& readStart, const DateTime& readEnd, const IntoTableOptions& options);
// The same on the calling thread, in TabSeparated.
IntoTableCounts readIntoTable(HitTable& table, LogSource& source, const std::string& sourceName,
                              const DateTime& readStart, const DateTime& readEnd,
                              std::size_t batchRows = DefaultBatchRows);

}  // namespace trawlex::warehouse
