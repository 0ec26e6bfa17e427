// Sorting the rows of a long view by numbers instead of by comparing rows.
// Comparing two rows goes through a virtual call and, for a text column, two
// texts; a sort of six million rows makes some 130 million such comparisons.
// Here each row gets a number per sort key, equal exactly when the rows
// compare equal on that key and ordered as they compare: the value itself
// for dates and counts, and for a text column the rank of its text among
// the distinct texts shown (ranked once, by the column's own comparison).
// The rows are sorted by the first key's numbers on several threads, then
// each run of rows equal so far by the next key's, and so on; rows equal on
// every key keep the order they came in, as the stable sort of rowLess.
#pragma once

#include <cstddef>
#include <vector>

#include "views/ViewDetails.h"
#include "views/ViewRecord.h"

namespace trawlex {

// Below this many rows the plain comparison sort is as quick.
constexpr std::size_t KeyedSortLeastRows = 20000;

// Puts the rows in the order a stable sort by the view's sort keys gives
// (reversed on every key when the view says so).
void sortRowsByKeys(std::vector<RowPtr>& rows, const ViewDetails& view);

}  // namespace trawlex
