// Decoding the record part of a database file. On a machine with cores to
// spare the file is taken a batch of bytes at a time: one quick pass finds
// where each record ends, then pieces of whole records are decoded on several
// threads at once, their texts going into one pool. The records, their texts
// and any error are those of decoding them one by one on one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/Archive.h"
#include "core/TextPool.h"
#include "ingest/Record.h"

namespace trawlex {

// Called for each record decoded, with its index in the file; throws
// ArchiveError for a record that must be refused. It may run on any of the
// decoding threads, several at once.
using RecordCheck = std::function<void(const Record&, std::size_t)>;

// Decodes `count` records from `in`, pooling their texts in `texts`, and
// appends them to `records` in file order. Throws the ArchiveError of the
// first record (in file order) that is cut short, damaged or refused by `check`.
void loadRecords(ArchiveReader& in, uint32_t count, const std::shared_ptr<TextPool>& texts,
                 std::vector<RecordPtr>& records, const RecordCheck& check);

// How many threads decode records: 0 (the default) picks by the cores there
// are, one thread on one or two; 1 keeps the load on the calling thread. A
// file of fewer than 16,384 records is always decoded on the calling thread.
void setLoadThreads(unsigned threads);

}  // namespace trawlex
