// The order of records in time, with the hits of one second in the byte
// order of their file names (recordLess), told from ranks given to the file
// names once instead of from the names at every comparison: a log's hits of
// one second are many, its distinct files few, and comparing two names means
// fetching both from memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ingest/Record.h"

namespace trawlex {

bool recordLess(const Record& a, const Record& b);  // book/RecordBook.h

class FileNameOrder {
public:
    // Ranks for the files of records[from, end); where those name so many
    // files that sorting the names costs more than it saves, none, and
    // records are compared by their names.
    FileNameOrder(const std::vector<RecordPtr>& records, std::size_t from);

    // The same as recordLess(a, b) for records of the range.
    bool less(const Record& a, const Record& b) const {
        if (a.dateTime.date != b.dateTime.date) return a.dateTime.date.value < b.dateTime.date.value;
        if (a.dateTime.time != b.dateTime.time) return a.dateTime.time.value < b.dateTime.time.value;
        if (ranks.empty()) return recordLess(a, b);
        return rankOf(a.fileId) < rankOf(b.fileId);
    }

private:
    uint32_t rankOf(StringId id) const { return id < ranks.size() ? ranks[id] : missingRank; }

    std::vector<uint32_t> ranks;  // by file id; equal names have equal ranks
    uint32_t missingRank = 0;     // of the missing id, which reads "Unknown ID"
};

}  // namespace trawlex
