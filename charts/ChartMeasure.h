// What the length of a bar stands for.
#pragma once

#include <cstdint>

#include "views/ViewRecord.h"

namespace trawlex {

// The numbers are those the setting "BarchartHitsBytes" holds.
enum class ChartMeasure : int { Hits = 0, Bytes = 1, Visits = 2, Visitors = 3 };

// "Hits", "Bytes", "Visits", "Visitors".
const char* measureName(ChartMeasure measure);
// A number the setting holds, or Hits for any other.
ChartMeasure measureFromNumber(uint32_t number);
// The row's own count of the measure.
uint64_t rowMeasure(const ViewRecord& row, ChartMeasure measure);

}  // namespace trawlex
