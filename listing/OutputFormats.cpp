/*
 * Writes the rows of a RowSource as an aligned table, CSV, TSV, JSON or JSON lines. The table uses
 * the display texts and reads every cell twice, first to find the column widths and then to print;
 * the other forms read typed values once and share one routine for numbers and texts. All output
 * gathers in a buffer that is passed to the stream in pieces and emptied when the buffer is
 * destroyed. Typed texts may be valid only until the next value is asked for, so each is appended
 * before the next is fetched.
 */
#include "listing/OutputFormats.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "listing/TextEscaping.h"

namespace trawlex {

namespace {

// Collects output and hands it to the stream in large pieces: one write per
// cell would dominate the time of a big view.
class Buffer {
public:
    explicit Buffer(std::ostream& out) : out(out) {}
    // Writes out the last piece, which is usually below the size limit; without it the end of the
    // output would be lost.
    ~Buffer() { flush(); }
    // A copy would hold the same pending text and write it a second time.
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    std::string& text() { return pending; }
    void endLine() {
        pending += '\n';
        flushWhenFull();
    }
    void flushWhenFull() {
        // The limit is 65536 bytes. It is tested only between lines or objects, so a piece can
        // grow beyond it by the length of one of them.
        if (pending.size() >= 1 << 16) {
            flush();
        }
    }
    void flush() {
        out.write(pending.data(), static_cast<std::streamsize>(pending.size()));
        pending.clear();
    }

private:
    std::ostream& out;
    std::string pending;
};

bool hasText(const std::vector<std::string>* row) {
    return row && std::any_of(row->begin(), row->end(), [](const std::string& s) { return !s.empty(); });
}

// Appends the cell as the terminal will see it and returns its width.
std::size_t appendTerminalText(std::string& line, std::string_view text) {
    // For text that passes this test the byte count serves as the width, which spares building a
    // converted copy.
    if (isTerminalSafe(text)) {
        line += text;
        return text.size();
    }
    const std::string safe = terminalText(text);
    line += safe;
    return displayWidth(safe);
}

std::size_t terminalWidth(std::string_view text) {
    return isTerminalSafe(text) ? text.size() : displayWidth(terminalText(text));
}

class TableWriter {
public:
    TableWriter(std::ostream& out, const RowSource& rows) : buffer(out), rows(rows), widths(rows.columnCount()) {}

    void write() {
        // Has to run before anything is written, since a wide cell in the last row also widens the
        // heading line.
        measure();
        std::vector<std::string> headings;
        for (std::size_t c = 0; c < rows.columnCount(); ++c) {
            headings.push_back(rows.heading(c));
        }
        writeLine([&](std::size_t c) -> const std::string& { return headings[c]; });
        writeRule();
        for (std::size_t r = 0; r < rows.rowCount(); ++r) {
            // The return type is spelled out because a lambda would otherwise return a copy of the
            // string for each cell.
            writeLine([&](std::size_t c) -> const std::string& { return rows.cell(r, c); });
        }
        if (const auto* totals = rows.totals(); hasText(totals)) {
            writeRule();
            writeLine([&](std::size_t c) -> const std::string& { return (*totals)[c]; });
        }
    }

private:
    void widen(std::size_t c, std::string_view text) { widths[c] = std::max(widths[c], terminalWidth(text)); }

    void measure() {
        for (std::size_t c = 0; c < rows.columnCount(); ++c) {
            widen(c, rows.heading(c));
        }
        for (std::size_t r = 0; r < rows.rowCount(); ++r) {
            for (std::size_t c = 0; c < rows.columnCount(); ++c) {
                widen(c, rows.cell(r, c));
            }
        }
        // The same test as in write, so a totals row that is not printed does not widen a column.
        if (const auto* totals = rows.totals(); hasText(totals)) {
            for (std::size_t c = 0; c < rows.columnCount(); ++c) {
                widen(c, (*totals)[c]);
            }
        }
    }

    template <typename CellAt>
    void writeLine(CellAt cellAt) {
        std::string& line = buffer.text();
        // The buffer may still hold earlier lines, so the start of this one is remembered for the
        // trimming below.
        const std::size_t lineStart = line.size();
        for (std::size_t c = 0; c < rows.columnCount(); ++c) {
            if (c > 0) {
                line += "  ";
            }
            const std::string& text = cellAt(c);
            if (rows.rightAligned(c)) {
                // Padding goes before the text here, so the width must be known first: "42" in a
                // column of width 5 gets three spaces. The min keeps the unsigned subtraction from
                // wrapping below zero.
                line.append(widths[c] - std::min(widths[c], terminalWidth(text)), ' ');
                appendTerminalText(line, text);
            } else {
                const std::size_t width = appendTerminalText(line, text);
                line.append(widths[c] - std::min(widths[c], width), ' ');
            }
        }
        const std::size_t end = line.find_last_not_of(' ');
        // Cuts trailing spaces of this line only. If all its cells are blank, the search finds
        // nothing or stops in an earlier line, and the line is cut back to its start and comes out
        // empty.
        line.resize(end == std::string::npos || end < lineStart ? lineStart : end + 1);
        buffer.endLine();
    }

    void writeRule() {
        std::string& line = buffer.text();
        for (std::size_t c = 0; c < rows.columnCount(); ++c) {
            if (c > 0) {
                line += "  ";
            }
            line.append(widths[c], '-');
        }
        buffer.endLine();
    }

    Buffer buffer;
    const RowSource& rows;
    // Zero for each column until measure has run; afterwards at least the width of the column's
    // widest printed text.
    std::vector<std::size_t> widths;
};

// Whole numbers as digits, reals as decimals, texts escaped by `text`.
template <typename TextField>
void appendValue(std::string& out, const CellValue& value, TextField text) {
    switch (value.kind) {
        case CellValue::Kind::Integer: {
            // The longest long long takes 20 characters with its sign, so the conversion cannot
            // run out of room.
            char digits[24];
            const auto result = std::to_chars(digits, digits + sizeof digits, value.integer);
            out.append(digits, result.ptr);
            break;
        }
        case CellValue::Kind::Real: appendDecimal(out, value.real); break;
        case CellValue::Kind::Text: text(out, value.text); break;
    }
}

template <typename ValueAt>
void writeDelimitedLine(Buffer& buffer, std::size_t columns, OutputFormat format, ValueAt valueAt) {
    const char separator = format == OutputFormat::Csv ? ',' : '\t';
    std::string& line = buffer.text();
    for (std::size_t c = 0; c < columns; ++c) {
        if (c > 0) {
            line += separator;
        }
        // The callback runs for texts alone; numbers go out as appendValue forms them, without
        // passing through the field escaping.
        appendValue(line, valueAt(c), [format](std::string& out, std::string_view text) {
            out += format == OutputFormat::Csv ? csvField(text) : tsvField(text);
        });
    }
    buffer.endLine();
}

void appendJsonText(std::string& out, std::string_view text) { appendJsonString(out, text); }

// One object keyed by heading; a totals row leaves out the columns without a
// total.
template <typename ValueAt>
void appendJsonObject(std::string& text, const RowSource& rows, bool skipEmpty, ValueAt valueAt) {
    // The rows pass false for `skipEmpty`, so each row object has the same keys and an empty text
    // is still written.
    text += '{';
    bool first = true;
    for (std::size_t c = 0; c < rows.columnCount(); ++c) {
        const CellValue value = valueAt(c);
        if (skipEmpty && value.kind == CellValue::Kind::Text && value.text.empty()) {
            continue;
        }
        // The flag is used rather than the column index because leading columns may be skipped: if
        // column 0 has no total, column 1 must not begin with a comma.
        if (!first) {
            text += ", ";
        }
        first = false;
        appendJsonString(text, rows.heading(c));
        text += ": ";
        appendValue(text, value, appendJsonText);
    }
    text += '}';
}

}  // namespace

void appendDecimal(std::string& out, double value) {
    // Infinity and NaN have no form as a JSON number, so they become 0.
    if (!std::isfinite(value)) {
        out += '0';
        return;
    }
    char digits[64];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 3);
    std::string_view text(digits, static_cast<std::size_t>(result.ptr - digits));
    // A number too long for the 64 characters is also written as 0.
    if (result.ec != std::errc()) {
        text = "0";
    }
    if (text.find('.') != std::string_view::npos) {
        // Removes trailing zeros but stops at the point, so zeros of the whole part stay: "0.500"
        // becomes "0.5", and "100.000" becomes "100." and then loses the point.
        text.remove_suffix(text.size() - 1 - text.find_last_not_of('0'));
        if (text.back() == '.') {
            text.remove_suffix(1);
        }
    }
    // A small negative such as -0.0004 rounds to "-0.000" and is trimmed to "-0"; the sign is
    // dropped here.
    if (text == "-0") {
        text = "0";
    }
    out += text;
}

// Names must match exactly, in lower case; on false `format` keeps its old value.
bool parseOutputFormat(std::string_view name, OutputFormat& format) {
    if (name == "table") {
        format = OutputFormat::Table;
    } else if (name == "csv") {
        format = OutputFormat::Csv;
    } else if (name == "tsv") {
        format = OutputFormat::Tsv;
    } else if (name == "json") {
        format = OutputFormat::Json;
    } else if (name == "jsonl") {
        format = OutputFormat::JsonLines;
    } else {
        return false;
    }
    return true;
}

// The writer is a temporary, so its buffer is flushed before this function returns.
void writeTable(std::ostream& out, const RowSource& rows) { TableWriter(out, rows).write(); }

void writeDelimited(std::ostream& out, const RowSource& rows, OutputFormat format, bool withTotals) {
    Buffer buffer(out);
    const std::size_t columns = rows.columnCount();
    // The heading line is written even when there are no rows.
    writeDelimitedLine(buffer, columns, format, [&](std::size_t c) { return CellValue::ofText(rows.heading(c)); });
    for (std::size_t r = 0; r < rows.rowCount(); ++r) {
        writeDelimitedLine(buffer, columns, format, [&](std::size_t c) { return rows.value(r, c); });
    }
    // Unlike the table, this does not ask whether the totals hold any text; columns without a
    // total become empty fields.
    if (const auto* totals = rows.totalValues(); withTotals && totals) {
        writeDelimitedLine(buffer, columns, format, [&](std::size_t c) { return (*totals)[c]; });
    }
}

void writeJson(std::ostream& out, const RowSource& rows) {
    Buffer buffer(out);
    buffer.text() += "{\n  \"rows\": [";
    for (std::size_t r = 0; r < rows.rowCount(); ++r) {
        // The comma is put before each row but the first, so none follows the last.
        buffer.text() += r == 0 ? "\n    " : ",\n    ";
        appendJsonObject(buffer.text(), rows, false, [&](std::size_t c) { return rows.value(r, c); });
        // Rows here do not end through endLine, so the buffer has to be emptied by hand between
        // objects.
        buffer.flushWhenFull();
    }
    // With no rows the bracket closes at once, giving "rows": [].
    buffer.text() += rows.rowCount() == 0 ? "]" : "\n  ]";
    if (const auto* totals = rows.totalValues()) {
        buffer.text() += ",\n  \"totals\": ";
        // Columns without a total are left out; if none has one, the object is {}.
        appendJsonObject(buffer.text(), rows, true, [&](std::size_t c) { return (*totals)[c]; });
    }
    buffer.text() += "\n}";
    buffer.endLine();
}

void writeJsonLines(std::ostream& out, const RowSource& rows) {
    Buffer buffer(out);
    for (std::size_t r = 0; r < rows.rowCount(); ++r) {
        appendJsonObject(buffer.text(), rows, false, [&](std::size_t c) { return rows.value(r, c); });
        // The line break ends the object and is also the point where a full buffer is written.
        buffer.endLine();
    }
}

// `withTotals` matters for CSV and TSV alone; the other writers do not receive it.
void writeRows(std::ostream& out, const RowSource& rows, OutputFormat format, bool withTotals) {
    switch (format) {
        case OutputFormat::Table:
            writeTable(out, rows);
            break;
        case OutputFormat::Csv:
        case OutputFormat::Tsv:
            writeDelimited(out, rows, format, withTotals);
            break;
        case OutputFormat::Json:
            writeJson(out, rows);
            break;
        case OutputFormat::JsonLines:
            writeJsonLines(out, rows);
            break;
    }
}

}  // namespace trawlex
