// Streams the hits of one log as rows, each with its line number, in a
// bounded amount of memory: the texts of a stretch of lines are interned in
// tables and a pool of the reader's own, dropped between stretches, so a
// log ten times longer takes no more memory.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/Date.h"
#include "ingest/LogReader.h"
#include "warehouse/HitRow.h"

namespace trawlex::warehouse {

struct LogHitCounts {
    uint64_t lines = 0;          // every line, empty ones included
    uint64_t hits = 0;           // rows handed on
    uint64_t outsideRange = 0;
    uint64_t notUnderstood = 0;
    uint64_t skipped = 0;        // lines the caller said to pass over
};

struct LogHitHandlers {
    // Called for each line before it is parsed: false passes it over.
    std::function<bool(uint64_t line)> wanted;
    // Each hit, with its line number set in row.sourceLine.
    std::function<void(const HitRow& row)> hit;
    // Called when the row views from before are about to become invalid
    // (the reader drops its tables): a caller holding rows sends them first.
    std::function<void()> flush;
};

// Reads the whole source; `sourceName` goes into each row as its source
// file. Throws std::runtime_error on a read error (the rows before it handed on).
LogHitCounts readLogHits(LogSource& source, const std::string& sourceName, const DateTime& readStart,
                         const DateTime& readEnd, const LogHitHandlers& handlers);

}  // namespace trawlex::warehouse
