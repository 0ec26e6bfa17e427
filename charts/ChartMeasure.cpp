/*
 * Translates a chart measure to its name, from its stored number and to a row's matching count,
 * with Hits as the fallback throughout.
 */
#include "charts/ChartMeasure.h"

namespace trawlex {

const char* measureName(ChartMeasure measure) {
    switch (measure) {
        case ChartMeasure::Hits: return "Hits";
        case ChartMeasure::Bytes: return "Bytes";
        case ChartMeasure::Visits: return "Visits";
        case ChartMeasure::Visitors: return "Visitors";
    }
    return "Hits";
}

ChartMeasure measureFromNumber(uint32_t number) {
    // The number is unsigned, so one bound is enough: 3 gives Visitors, 4 gives Hits. A new
    // enumerator needs this bound raised.
    return number <= 3 ? static_cast<ChartMeasure>(number) : ChartMeasure::Hits;
}

uint64_t rowMeasure(const ViewRecord& row, ChartMeasure measure) {
    switch (measure) {
        case ChartMeasure::Hits: return row.hits();
        case ChartMeasure::Bytes: return row.bytes();
        case ChartMeasure::Visits: return row.visits();
        case ChartMeasure::Visitors: return row.visitors();
    }
    return row.hits();
}

}  // namespace trawlex
