// The ways `show` prints the rows of a view: an aligned table for people with
// the list's texts; CSV, TSV, JSON and JSON lines for programs, with counts,
// byte figures and codes as plain numbers. The writers read cells through
// RowSource, so a million-row view is streamed, never copied.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace trawlex {

enum class OutputFormat { Table, Csv, Tsv, Json, JsonLines };

// "table", "csv", "tsv", "json" or "jsonl"; false for anything else.
bool parseOutputFormat(std::string_view name, OutputFormat& format);

// A cell as a program reads it: a text, a whole number or a real. An empty
// text in a totals row means the column has no total.
struct CellValue {
    enum class Kind { Text, Integer, Real };
    Kind kind = Kind::Text;
    std::string_view text;
    long long integer = 0;
    double real = 0.0;

    static CellValue ofText(std::string_view text) { return {Kind::Text, text, 0, 0.0}; }
    static CellValue ofInteger(long long value) { return {Kind::Integer, {}, value, 0.0}; }
    static CellValue ofReal(double value) { return {Kind::Real, {}, 0, value}; }
};

class RowSource {
public:
    virtual ~RowSource() = default;
    virtual std::size_t columnCount() const = 0;
    virtual const std::string& heading(std::size_t column) const = 0;
    // Numbers are right-aligned in the table form.
    virtual bool rightAligned(std::size_t column) const = 0;
    virtual std::size_t rowCount() const = 0;
    // The cell as the list shows it.
    virtual const std::string& cell(std::size_t row, std::size_t column) const = 0;
    // The cell for a program. A text stays valid until the next call.
    virtual CellValue value(std::size_t row, std::size_t column) const = 0;
    // The totals row, as shown and as values, or null when the view has none.
    virtual const std::vector<std::string>* totals() const = 0;
    virtual const std::vector<CellValue>* totalValues() const = 0;
};

// The table always shows the totals row when there is one with any text in
// it; CSV and TSV add it as the last row only when `withTotals` is set; JSON
// names it beside the rows; JSON lines has one object per row and no totals.
void writeRows(std::ostream& out, const RowSource& rows, OutputFormat format, bool withTotals);

void writeTable(std::ostream& out, const RowSource& rows);
void writeDelimited(std::ostream& out, const RowSource& rows, OutputFormat format, bool withTotals);
void writeJson(std::ostream& out, const RowSource& rows);
void writeJsonLines(std::ostream& out, const RowSource& rows);

// A real as a decimal number with at most three decimals: 88.452, 3, 0.5.
void appendDecimal(std::string& out, double value);

}  // namespace trawlex
