// File > Export View: the rows the list shows (its filter, sort, columns and
// any Find narrowing) written to a file in one of the batch command's
// machine forms, with the same numbers and escaping as `trawlex-cli show
// --format`. The file is written under a temporary name and renamed into
// place only when whole, so a failure or a stop leaves no partial file and
// the file that was there before stays as it was.
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "listing/OutputFormats.h"
#include "views/ViewRecord.h"

namespace trawlex {

class ListRows;

// The list's shown rows as the output writers read them; the totals row is
// the list's (of the shown rows).
class ListRowsSource : public RowSource {
public:
    // `onRow` is called as each row is first read, with the row's number;
    // when it returns false the writing stops with ExportStopped.
    ListRowsSource(const ListRows& rows, std::function<bool(std::size_t)> onRow = {});

    std::size_t columnCount() const override { return columns.size(); }
    const std::string& heading(std::size_t column) const override;
    bool rightAligned(std::size_t column) const override;
    std::size_t rowCount() const override { return count; }
    const std::string& cell(std::size_t row, std::size_t column) const override;
    CellValue value(std::size_t row, std::size_t column) const override;
    const std::vector<std::string>* totals() const override { return hasTotals ? &totalTexts : nullptr; }
    const std::vector<CellValue>* totalValues() const override { return hasTotals ? &totalNumbers : nullptr; }

private:
    const ViewRecord& row(std::size_t k) const;

    const ListRows& list;
    std::vector<ColumnId> columns;
    std::size_t count;
    bool hasTotals;
    std::vector<std::string> totalTexts;
    std::vector<CellValue> totalNumbers;
    std::function<bool(std::size_t)> onRow;
    mutable std::size_t lastRow = static_cast<std::size_t>(-1);
    mutable std::string scratch;
};

struct ExportStopped : std::runtime_error {
    ExportStopped() : std::runtime_error("The export was stopped; no file was written.") {}
};

// The form a file name's extension asks for: .csv, .tsv (.tab, .txt), .json,
// .jsonl (.ndjson); false for any other.
bool formatOfFileName(const std::string& path, OutputFormat& format);

// Writes the shown rows to `path`. CSV and TSV end with the totals row, as
// `show --totals` does; JSON holds it beside the rows; JSON lines has none.
// `onRow` is as for ListRowsSource. Throws ExportStopped when stopped and
// std::runtime_error("Could not save <path>: <reason>") when the file cannot
// be written; either way nothing is left at `path` but what was there.
void exportView(const ListRows& rows, OutputFormat format, const std::string& path,
                const std::function<bool(std::size_t)>& onRow = {});

}  // namespace trawlex
