// The Order column of summary rows: ranks by hits, busiest first, a row's
// Order one more than the number of rows with more hits, so equal counts
// share the first position of their run (1, 2, 2, 4) whatever order the rows
// are in. Local summaries and those a ClickHouse table answers rank alike.
#pragma once

#include <memory>
#include <vector>

#include "views/ViewRecord.h"

namespace trawlex {

void numberByHits(std::vector<std::shared_ptr<SummaryViewRecord>>& rows);

}  // namespace trawlex
