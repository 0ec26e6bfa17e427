// The four ways `show` prints the rows of a view: an aligned table for people,
// CSV, TSV and JSON for programs. The writers read cells through RowSource, so
// a million-row view is streamed, never copied.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace trawlex::cli {

enum class OutputFormat { Table, Csv, Tsv, Json };

// "table", "csv", "tsv" or "json"; false for anything else.
bool parseOutputFormat(std::string_view name, OutputFormat& format);

class RowSource {
public:
    virtual ~RowSource() = default;
    virtual std::size_t columnCount() const = 0;
    virtual const std::string& heading(std::size_t column) const = 0;
    // Numbers are right-aligned in the table form.
    virtual bool rightAligned(std::size_t column) const = 0;
    virtual std::size_t rowCount() const = 0;
    virtual const std::string& cell(std::size_t row, std::size_t column) const = 0;
    // The totals row, or null when the view has none.
    virtual const std::vector<std::string>* totals() const = 0;
};

// The table always shows the totals row when there is one with any text in
// it; the other forms add it as the last row only when `withTotals` is set.
void writeRows(std::ostream& out, const RowSource& rows, OutputFormat format, bool withTotals);

void writeTable(std::ostream& out, const RowSource& rows);
void writeDelimited(std::ostream& out, const RowSource& rows, OutputFormat format, bool withTotals);
void writeJson(std::ostream& out, const RowSource& rows, bool withTotals);

}  // namespace trawlex::cli
