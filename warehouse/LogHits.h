// Streams the hits of one log as rows, each with its line number, in a
// bounded amount of memory: each row's texts are views into its line, valid
// while the row is handed on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/Date.h"
#include "ingest/LogLayout.h"
#include "ingest/LogReader.h"
#include "ingest/PeekedSource.h"
#include "warehouse/HitRow.h"
#include "warehouse/HitVisitors.h"

namespace trawlex::warehouse {

struct LogHitCounts {
    uint64_t lines = 0;          // every line, empty ones included
    uint64_t hits = 0;           // rows handed on
    uint64_t outsideRange = 0;
    uint64_t notUnderstood = 0;
    std::string layout;        // the layout the log was read with ("combined", "json", ...)
    std::string layoutsTried;  // when no layout fitted its first lines: those tried
};

// Reads the whole source; `sourceName` goes into each row as its source
// file, and each its agent class and country by `visitors`. Throws
// std::runtime_error on a read error (the rows before it handed on).
LogHitCounts readLogHits(LogSource& source, const std::string& sourceName, const DateTime& readStart,
                         const DateTime& readEnd, HitVisitors& visitors,
                         const std::function<void(const HitRow&)>& hit);

// Loads what a read takes from the options (extension lists, search
// engines, domain level, log layout, time zone, proxy and host patterns),
// as a read into a book does.
void loadReadingOptions();

// The layout of a log, chosen from its first bytes as a read into a book
// chooses it, given the virtual host its file name maps to.
LayoutChoice chooseLogLayout(const PeekedSource& source);

}  // namespace trawlex::warehouse
