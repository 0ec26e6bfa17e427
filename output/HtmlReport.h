// A report as one self-contained HTML page: a header card of figures, a
// table of contents, and each section of the report (cli/ReportModel) with
// its charts as inline SVG and its tables with a "% Hits" bar. Nothing in the
// page is fetched: styles are inline and there is no script.
#pragma once

#include <ostream>

#include "output/ReportModel.h"

namespace trawlex {

void writeHtmlReport(std::ostream& out, const ReportModel& report);

}  // namespace trawlex
