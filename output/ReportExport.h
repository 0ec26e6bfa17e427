// The report of a book as `trawlex-cli report` writes it by default: the
// overview and every panel for the book's filter set. File > Export Report
// writes it whole to a file through the atomic writer.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "output/ReportModel.h"
#include "output/ReportPanels.h"

namespace trawlex {

class RecordBook;

// What a report of these panels holds: the header names the database so,
// and each panel's show command names the input `commandInput`.
ReportContent panelReportContent(const std::string& databaseName, const std::string& commandInput,
                                 const std::vector<const PanelSpec*>& panels);

// The page of the default report of `book` under its filter set, as the
// batch command writes it for a database of that file name. A drill-down
// filter in force is set aside while the panels are made and put back
// after. Each view is chosen in turn, so the caller shows its own view
// again afterwards. `onSection` is as ReportContent's.
std::string defaultReportPage(RecordBook& book, const std::string& databaseName,
                              const std::function<bool(std::size_t, std::size_t)>& onSection = {});

// Writes that page to `path`. Throws ExportStopped when stopped and
// std::runtime_error when the file cannot be written; either way nothing is
// left at `path` but what was there.
void exportReport(RecordBook& book, const std::string& path, const std::string& databaseName,
                  const std::function<bool(std::size_t, std::size_t)>& onSection = {});

}  // namespace trawlex
