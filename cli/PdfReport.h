// A report as a PDF for mail and print: the same header, sections, charts
// and tables as the HTML page, on A4 pages drawn with cairo, each section
// starting a page.
#pragma once

#include <string>

#include "output/ReportModel.h"

namespace trawlex::cli {

// The document's bytes; empty when cairo could not make it.
std::string pdfReport(const ReportModel& report);

}  // namespace trawlex::cli
