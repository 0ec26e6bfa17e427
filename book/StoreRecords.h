// Writing the record block of a database: a million records are encoded on
// several cores, in pieces that are written in record order.
#pragma once

#include <vector>

#include "core/Archive.h"
#include "ingest/Record.h"

namespace trawlex {

// Writes each record's stored form in order, the bytes a loop over
// Record::store writes. Errors a record's encoding throws (an id too wide for
// the layout) reach the caller.
void storeRecords(ArchiveWriter& out, const std::vector<RecordPtr>& records);

}  // namespace trawlex
