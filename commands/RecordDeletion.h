// The Delete records command's checks without the list: where deleting is
// allowed, the refusals and the question, and which hits the selected rows are.
#pragma once

#include <cstddef>
#include <vector>

#include "ingest/Record.h"
#include "views/ColumnTable.h"

namespace trawlex {

class RecordBook;

// Shows the refusal or asks the question; true when the selected rows are to
// be deleted.
bool confirmDeletion(ViewType currentType, std::size_t selectedRows);

// The hits on the given rows of the book's current record view, in row order.
// Rows that are not record rows, and indices past the end, give nothing.
std::vector<RecordPtr> recordsOfRows(const RecordBook& book, const std::vector<long>& rows);

}  // namespace trawlex
