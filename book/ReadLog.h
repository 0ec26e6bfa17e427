// Reading a log file into a record book, without the dialogs: the read loop,
// then the visits from the first record this read accepted.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

#include "ingest/LogReader.h"

namespace trawlex {

class RecordBook;

struct ReadLogResult {
    bool opened = false;         // false: "Could not open file: <path>"
    ReadCounts counts;
    std::size_t refusedValues = 0;  // texts a full string table could not keep
    std::string error;           // a read error met part-way, else empty

    // Non-empty lines that were no access-log lines (no real date): not hits.
    uint64_t linesNotUnderstood() const { return counts.notUnderstood; }
    // The file had lines, and not one of them was an access-log line: it is
    // no access log at all (a wrong file chosen, say).
    bool noLineUnderstood() const { return counts.lines > 0 && counts.notUnderstood == counts.lines; }
};

// Reads the log's hits into the book. Whatever ended the read, the records
// read so far stay. The visits and the order come after: finishRead (value
// lists and records in order, then visits and the filter), settleRead (the
// same without the filter), or orderAfterRead (the order alone, for a book
// that is saved and not shown: the file holds no visits).
ReadLogResult readLog(RecordBook& book, const std::string& path, const DateTime& readStart,
                      const DateTime& readEnd, const ProgressFn& progress = {},
                      const std::atomic<bool>* stop = nullptr);
ReadLogResult readLog(RecordBook& book, LogSource& source, const DateTime& readStart,
                      const DateTime& readEnd, const ProgressFn& progress = {},
                      const std::atomic<bool>* stop = nullptr);
// heldInOrder: records before the read that were sorted (see sortRecords).
// The visits are worked out over the records in date order, the order a
// load of the saved file walks, so both give the same visits.
void finishRead(RecordBook& book, std::size_t heldInOrder = 0);
void settleRead(RecordBook& book, std::size_t heldInOrder = 0);
void orderAfterRead(RecordBook& book, std::size_t heldInOrder = 0);

}  // namespace trawlex
