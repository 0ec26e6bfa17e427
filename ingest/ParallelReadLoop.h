// The read loop on several cores: the calling thread reads the log a chunk of
// whole lines at a time, scanning threads find each line's fields and look
// its texts up (ingest/ReadTexts.h), and the calling thread keeps the lines
// in log order. The records, ids and counts are those of the one-thread loop.
#pragma once

#include "core/Date.h"
#include "ingest/LineKeeper.h"
#include "ingest/LogReader.h"

namespace trawlex {

// Reads the whole source with `threads` scanning threads. A read error or an
// overlong line ends the reading, but the lines before it are kept first, as
// the one-thread loop keeps them; then it is thrown.
void readInParallel(LogSource& source, const LineLayout& layout, const DateTime& readStart, const DateTime& readEnd,
                    LineKeeper& keeper, unsigned threads);

}  // namespace trawlex
