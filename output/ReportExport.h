// File > Export Report: the page `trawlex-cli report` writes, for the book's
// current filter set and its summary and visits views, written whole to a
// file through the atomic writer.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace trawlex {

class RecordBook;

// Writes the report of `book` to `path`. Each view is chosen in turn to
// write it, so the caller shows its own view again afterwards. `onView` is
// as ReportContent's. Throws ExportStopped when stopped and
// std::runtime_error when the file cannot be written; either way nothing is
// left at `path` but what was there.
void exportReport(RecordBook& book, const std::string& path, const std::string& databaseName,
                  const std::function<bool(std::size_t, std::size_t)>& onView = {});

}  // namespace trawlex
