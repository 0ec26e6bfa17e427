// The batch command's output forms over cells of arbitrary bytes. Whatever
// the cells hold, no form may pass a raw control character or bidirectional
// control to the reader, and each form must read back to the cells it was
// given: CSV by RFC 4180, TSV by its separators, JSON as JSON, with their
// escapes undone (exactly so where a cell holds no backslash of its own, which
// the escapes cannot be told apart from), JSON lines one object a line. The
// table has one line per row.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "listing/OutputFormats.h"

using namespace trawlex;

namespace {

using Grid = std::vector<std::vector<std::string>>;

// Right-aligned columns hold whole numbers, as counts and byte figures do;
// the others texts.
class FuzzRows : public RowSource {
public:
    // One entry per column. The accessors index without checking, so `right`, every row of `cells`
    // and `totalCells` must be as long as this.
    std::vector<std::string> headings;
    std::vector<bool> right;
    Grid cells;
    // Text columns hold a 0 here as well, so that r * headings.size() + c fits every column: with
    // 3 columns, row 2, column 1 is entry 7.
    std::vector<long long> numbers;  // row-major, for the number columns
    std::vector<std::string> totalCells;
    std::vector<CellValue> totalCellValues;
    bool hasTotals = false;

    std::size_t columnCount() const override { return headings.size(); }
    const std::string& heading(std::size_t c) const override { return headings[c]; }
    bool rightAligned(std::size_t c) const override { return right[c]; }
    std::size_t rowCount() const override { return cells.size(); }
    const std::string& cell(std::size_t r, std::size_t c) const override { return cells[r][c]; }
    // A number column answers from `numbers`, a text column from the cell itself, so `cells` and
    // `numbers` must agree for the checks to hold.
    CellValue value(std::size_t r, std::size_t c) const override {
        return right[c] ? CellValue::ofInteger(numbers[r * headings.size() + c]) : CellValue::ofText(cells[r][c]);
    }
    // A null pointer is how the writer learns that there are no totals. The total cells are filled
    // either way, so the flag alone decides.
    const std::vector<std::string>* totals() const override { return hasTotals ? &totalCells : nullptr; }
    const std::vector<CellValue>* totalValues() const override { return hasTotals ? &totalCellValues : nullptr; }
};

// ---- what a reader sees ----

std::size_t validUtf8Length(const std::string& s, std::size_t i) {
    // Reading past the end gives 0, which is no continuation byte, so a sequence cut off by the
    // end of the string fails the range tests instead of being read out of bounds.
    const auto b = [&](std::size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0; };
    const unsigned char lead = b(0);
    // Control characters and NUL count as valid one-byte characters here; rawControlAt judges
    // them.
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    // Limits for the second byte, which some lead bytes narrow below.
    unsigned char low = 0x80, high = 0xBF;
    // C0 and C1 are left out because they could only encode ASCII in two bytes. They end in the 0
    // below, like a stray continuation byte.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // Refuses overlong forms: E0 9F BF would be U+07FF, which fits in two bytes.
        if (lead == 0xE0) low = 0xA0;
        // Refuses surrogates: ED A0 80 would be U+D800.
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // Four bytes must start at U+10000, which is F0 90 80 80.
        if (lead == 0xF0) low = 0x90;
        // The last code point is U+10FFFF, which is F4 8F BF BF.
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > s.size() || b(1) < low || b(1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if ((b(k) & 0xC0) != 0x80) return 0;
    }
    return length;
}

// A byte or character that could drive a terminal or reorder the text.
bool rawControlAt(const std::string& s, std::size_t i, bool tabAllowed) {
    const auto b = [&](std::size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0; };
    const unsigned char c = b(0);
    // Newlines end rows in every form, so they pass here; a misplaced one has to be caught by the
    // parsers or the line counts. Tabs pass only where they separate cells.
    if (c == '\n' || (c == '\t' && tabAllowed)) return false;
    if (c < 0x20 || c == 0x7F) return true;
    // A byte outside any valid character is a control only in the range 80 to 9F, the C1 controls
    // of single-byte character sets. A lone E9 passes.
    if (validUtf8Length(s, i) == 0) return c >= 0x80 && c <= 0x9F;
    // The same C1 controls written as UTF-8: C2 9B is U+009B.
    if (c == 0xC2 && b(1) >= 0x80 && b(1) <= 0x9F) return true;
    // U+202A to U+202E, the bidirectional embeddings and overrides.
    if (c == 0xE2 && b(1) == 0x80 && b(2) >= 0xAA && b(2) <= 0xAE) return true;
    // U+2066 to U+2069, the bidirectional isolates.
    return c == 0xE2 && b(1) == 0x81 && b(2) >= 0xA6 && b(2) <= 0xA9;
}

// Steps over whole characters, so that the bytes inside one are not taken
// for characters of their own.
void checkNoRawControls(const std::string& out, bool tabAllowed) {
    // An invalid byte has length 0, so the step is at least 1 or the loop would never end. Whole
    // steps matter for a character such as C3 80, whose second byte alone would look like a C1
    // control.
    for (std::size_t i = 0; i < out.size(); i += std::max<std::size_t>(1, validUtf8Length(out, i))) {
        if (rawControlAt(out, i, tabAllowed)) __builtin_trap();
    }
}

// Three bytes are enough because the callers pass four hex digits, at most U+FFFF. U+202E becomes
// E2 80 AE. Surrogates are not refused here; JsonReader does that before it calls.
void appendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Takes lower-case digits only, so unescape leaves an escape with capitals as plain text.
// JsonReader lowers its digits before it asks. The -1 lets callers test for a digit and read it
// with one function.
int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Undoes the visible escapes "\xhh" and "\uhhhh".
std::string unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The length test comes first so that both digits exist before they are read. "\x1b" gives
        // 1 * 16 + 11 = 27, a single raw byte.
        if (s[i] == '\\' && i + 3 < s.size() + 0 && s[i + 1] == 'x' && hex(s[i + 2]) >= 0 && hex(s[i + 3]) >= 0) {
            out += static_cast<char>(hex(s[i + 2]) * 16 + hex(s[i + 3]));
            // The loop adds one more, which passes all four characters of the escape.
            i += 3;
        } else if (s[i] == '\\' && i + 5 < s.size() && s[i + 1] == 'u' && hex(s[i + 2]) >= 0 && hex(s[i + 3]) >= 0 &&
                   hex(s[i + 4]) >= 0 && hex(s[i + 5]) >= 0) {
            appendUtf8(out, static_cast<uint32_t>(hex(s[i + 2]) << 12 | hex(s[i + 3]) << 8 | hex(s[i + 4]) << 4 |
                                                  hex(s[i + 5])));
            i += 5;
        } else {
            // A backslash that starts no complete escape stays as it is.
            out += s[i];
        }
    }
    return out;
}

// Tells which cells must carry a leading quote in CSV and TSV. It has to match the writer's rule,
// or readBack traps or leaves a quote in the text. A lone "-" is harmless and needs none, but "-5"
// in a text column does.
bool startsFormula(const std::string& cell) {
    if (cell.empty()) return false;
    const char c = cell[0];
    return c == '=' || c == '+' || c == '@' || c == '\t' || c == '\r' || (c == '-' && cell.size() > 1);
}

// The cell as a spreadsheet reader gets it back: the quote that keeps a
// formula from running taken off, the escapes undone.
std::string readBack(const std::string& written, const std::string& original) {
    std::string text = written;
    // Decided from the original, not from what was written, so a cell that begins with a quote of
    // its own keeps it and still compares equal.
    if (startsFormula(original)) {
        // This also holds for cells with a backslash, whose text checkDelimited does not compare
        // afterwards.
        if (text.empty() || text[0] != '\'') __builtin_trap();
        text.erase(0, 1);
    }
    return unescape(text);
}

// ---- the readers ----

Grid parseCsv(const std::string& text) {
    Grid rows;
    std::vector<std::string> row;
    std::string field;
    std::size_t i = 0;
    while (i < text.size()) {
        // Inside quotes, commas and newlines are data; only a quote needs a closer look.
        if (text[i] == '"') {
            for (++i;; ++i) {
                if (i >= text.size()) __builtin_trap();  // an open quote
                if (text[i] == '"') {
                    // A doubled quote stands for one: "a""b" in quotes reads as a"b. A single one
                    // closes the field.
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        ++i;
                    } else {
                        // Moves past the closing quote, so that the code after the loop sees the
                        // separator that follows it.
                        ++i;
                        break;
                    }
                } else {
                    field += text[i];
                }
            }
        }
        if (i >= text.size()) __builtin_trap();  // no line end after the last row
        if (text[i] == ',') {
            row.push_back(std::move(field));
            // A moved-from string has an unspecified value, so it must be cleared before the next
            // field is gathered. The same goes for `row` below.
            field.clear();
        } else if (text[i] == '\n') {
            row.push_back(std::move(field));
            field.clear();
            rows.push_back(std::move(row));
            row.clear();
        } else {
            if (text[i] == '"') __builtin_trap();  // a quote inside an unquoted field
            field += text[i];
        }
        ++i;
    }
    return rows;
}

// TSV has no quoting, so every tab and newline separates. One left raw inside a cell adds a cell
// or a row, which checkDelimited finds by its counts.
Grid parseTsv(const std::string& text) {
    Grid rows;
    std::vector<std::string> row;
    std::string field;
    for (char c : text) {
        if (c == '\t') {
            row.push_back(std::move(field));
            field.clear();
        } else if (c == '\n') {
            row.push_back(std::move(field));
            field.clear();
            rows.push_back(std::move(row));
            row.clear();
        } else {
            field += c;
        }
    }
    // Anything left over means the last row had no newline.
    if (!field.empty() || !row.empty()) __builtin_trap();
    return rows;
}

// A JSON value: a string or number as its text, an array, or an object as
// its members in order.
struct Json {
    // A number keeps its digits as text, so it can be compared exactly without conversion; `kind`
    // is what tells 5 from "5".
    enum class Kind { String, Number, Array, Object } kind = Kind::String;
    std::string text;
    std::vector<Json> items;
    // keys[i] belongs to items[i]. Lists rather than a map keep the order and also repeated names,
    // which arise when two headings are equal.
    std::vector<std::string> keys;  // of an object, with its values in `items`
};

// A strict recursive-descent reader for the JSON the writer may produce; it traps at the first
// departure instead of reporting an error. `pos` only moves forward and is never reset, so each
// reader serves for one call of whole().
class JsonReader {
public:
    explicit JsonReader(const std::string& text) : text(text) {}

    // Exactly one value and white space.
    Json whole() {
        Json v = value();
        space();
        if (pos != text.size()) __builtin_trap();
        return v;
    }

private:
    // The first character after white space picks the kind. The words true, false and null fall
    // into the number branch and trap for want of digits. Of 1.5 only the 1 is taken, and the rest
    // trips whatever check comes next.
    Json value() {
        space();
        Json v;
        if (peek() == '{') {
            v.kind = Json::Kind::Object;
            ++pos;
            space();
            // The empty object is handled first because the loop demands a member. For the same
            // reason a trailing comma traps: string() then finds no quote.
            if (peek() == '}') {
                ++pos;
                return v;
            }
            for (;;) {
                space();
                // Each key is followed by exactly one value or a trap, so `keys` and `items` end
                // up equally long and checkRowObject can index both after testing one.
                v.keys.push_back(string());
                space();
                expect(':');
                v.items.push_back(value());
                space();
                if (peek() != ',') break;
                ++pos;
            }
            expect('}');
        } else if (peek() == '[') {
            v.kind = Json::Kind::Array;
            ++pos;
            space();
            // As with objects, an empty list must be taken before the loop, which requires a value
            // after "[" and after each comma.
            if (peek() == ']') {
                ++pos;
                return v;
            }
            for (;;) {
                v.items.push_back(value());
                space();
                if (peek() != ',') break;
                ++pos;
            }
            expect(']');
        } else if (peek() == '"') {
            v.text = string();
        } else {
            v.kind = Json::Kind::Number;
            // The sign is optional but needs at least one digit after it, as the trap below
            // enforces.
            if (peek() == '-') v.text += text[pos++];
            while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') v.text += text[pos++];
            if (v.text.empty() || v.text == "-") __builtin_trap();
        }
        return v;
    }

    std::string string() {
        expect('"');
        std::string out;
        for (;;) {
            if (pos >= text.size()) __builtin_trap();
            const auto c = static_cast<unsigned char>(text[pos]);
            if (c == '"') {
                ++pos;
                return out;
            }
            if (c < 0x20) __builtin_trap();  // raw control inside a JSON string
            if (c == '\\') {
                // A backslash at the very end gives 0, which falls to the default case and traps.
                const char e = pos + 1 < text.size() ? text[pos + 1] : 0;
                pos += 2;
                switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'u': {
                    if (pos + 4 > text.size()) __builtin_trap();
                    uint32_t v = 0;
                    for (int k = 0; k < 4; ++k) {
                        // JSON allows capitals in its hex digits, but hex() does not. The cast is
                        // needed because tolower is undefined for negative values.
                        const int d = hex(static_cast<char>(std::tolower(static_cast<unsigned char>(text[pos + k]))));
                        if (d < 0) __builtin_trap();
                        // Each digit moves the earlier ones up by four bits: "00e9" runs through
                        // 0, 0, 14 and 233.
                        v = v << 4 | static_cast<uint32_t>(d);
                    }
                    // A character beyond U+FFFF must therefore appear as its own UTF-8 bytes, not
                    // as a surrogate pair.
                    if (v >= 0xD800 && v <= 0xDFFF) __builtin_trap();  // the writer never splits a character
                    appendUtf8(out, v);
                    pos += 4;
                    break;
                }
                default: __builtin_trap();
                }
                continue;
            }
            const std::size_t length = validUtf8Length(text, pos);
            if (length == 0) __builtin_trap();  // JSON must be UTF-8
            out.append(text, pos, length);
            pos += length;
        }
    }

    void space() {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\n' || text[pos] == '\t' || text[pos] == '\r')) {
            ++pos;
        }
    }
    // At the end it returns 0, which matches no character of the syntax, so callers need no bounds
    // test of their own.
    char peek() const { return pos < text.size() ? text[pos] : 0; }
    void expect(char c) {
        if (peek() != c) __builtin_trap();
        ++pos;
    }

    // Only a reference, so the text must outlive the call of whole(). A temporary passed to the
    // constructor lasts long enough when whole() is called in the same expression, and the result
    // holds copies.
    const std::string& text;
    std::size_t pos = 0;
};

// What JSON keeps of a cell: valid UTF-8 as it is, every other byte U+FFFD.
std::string asUtf8(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        // Replacement goes byte by byte: a cut-off E2 80 gives two U+FFFD, not one. The writer has
        // to count the same way for the comparisons to match.
        const std::size_t length = validUtf8Length(s, i);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(s, i, length);
            i += length;
        }
    }
    return out;
}

// Each separator becomes one space, so a carriage return and newline give two and the length stays
// the same.
std::string tsvSpaces(std::string s) {
    for (char& c : s) {
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    }
    return s;
}

// Every row the forms other than the table write: headings, rows, totals.
Grid expectedRows(const FuzzRows& rows) {
    // Row 0 is the headings, so data row r stands at index r + 1, which checkDelimited relies on.
    Grid all{rows.headings};
    for (std::size_t r = 0; r < rows.cells.size(); ++r) {
        std::vector<std::string> row = rows.cells[r];
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (rows.right[c]) row[c] = std::to_string(rows.numbers[r * rows.headings.size() + c]);
        }
        all.push_back(std::move(row));
    }
    // Added even when every total is empty, unlike in the table, which checkTable expects to leave
    // such a row out.
    if (rows.hasTotals) all.push_back(rows.totalCells);
    return all;
}

// A cell holding the four characters \x41 would come back from unescape as "A", so such cells
// cannot be compared.
bool hasBackslash(const std::string& s) { return s.find('\\') != std::string::npos; }

void checkDelimited(const FuzzRows& rows, OutputFormat format) {
    std::ostringstream out;
    writeRows(out, rows, format, true);
    const bool tsv = format == OutputFormat::Tsv;
    // Only TSV uses raw tabs, between its cells.
    checkNoRawControls(out.str(), tsv);
    const Grid written = tsv ? parseTsv(out.str()) : parseCsv(out.str());
    const Grid expected = expectedRows(rows);
    // The counts are compared before any cell, so the indexing below stays within both grids.
    if (written.size() != expected.size()) __builtin_trap();
    for (std::size_t r = 0; r < expected.size(); ++r) {
        if (written[r].size() != expected[r].size()) __builtin_trap();
        // Headings and totals are texts even in a number column. With 3 data rows, only rows 1 to
        // 3 count as numbers.
        const bool numbers = r > 0 && r <= rows.cells.size();
        for (std::size_t c = 0; c < expected[r].size(); ++c) {
            const std::string& original = expected[r][c];
            // Numbers skip readBack on purpose: -5 would look like a formula there and need a
            // quote, yet it must be written plainly.
            if (numbers && rows.right[c]) {
                if (written[r][c] != original) __builtin_trap();  // a number is written as its digits
                continue;
            }
            const std::string back = readBack(written[r][c], original);
            // For TSV the separators inside a cell are lost for good, so "a", tab, "b" is expected
            // back as "a b".
            if (!hasBackslash(original) && back != (tsv ? tsvSpaces(original) : original)) __builtin_trap();
        }
    }
}

// One row object: every heading with its cell, numbers as numbers.
void checkRowObject(const Json& object, const FuzzRows& rows, std::size_t r) {
    // The length is tested first because the loop indexes keys and items by column.
    if (object.kind != Json::Kind::Object || object.keys.size() != rows.headings.size()) __builtin_trap();
    for (std::size_t c = 0; c < rows.headings.size(); ++c) {
        const std::string& key = object.keys[c];
        const Json& value = object.items[c];
        if (key != asUtf8(rows.headings[c])) __builtin_trap();
        if (rows.right[c]) {
            const long long number = rows.numbers[r * rows.headings.size() + c];
            // The kind is tested too, so a number written in quotes fails even if its digits are
            // right.
            if (value.kind != Json::Kind::Number || value.text != std::to_string(number)) __builtin_trap();
        } else if (value.kind != Json::Kind::String || value.text != asUtf8(rows.cells[r][c])) {
            __builtin_trap();
        }
    }
}

void checkJson(const FuzzRows& rows) {
    std::ostringstream out;
    writeRows(out, rows, OutputFormat::Json, true);
    checkNoRawControls(out.str(), false);
    const Json root = JsonReader(out.str()).whole();
    // "rows" must be the first member, as the items are then taken by position.
    if (root.kind != Json::Kind::Object || root.keys.empty() || root.keys[0] != "rows") __builtin_trap();
    const Json& list = root.items[0];
    if (list.kind != Json::Kind::Array || list.items.size() != rows.cells.size()) __builtin_trap();
    for (std::size_t r = 0; r < rows.cells.size(); ++r) checkRowObject(list.items[r], rows, r);
    // The totals member must be present whenever there are totals, even if every one of them is
    // empty, and absent otherwise.
    if (root.keys.size() != (rows.hasTotals ? 2u : 1u)) __builtin_trap();
    if (!rows.hasTotals) return;
    // The totals name only the columns that have one.
    const Json& totals = root.items[1];
    // Walks the members in step with the columns that have a total. For the totals "", "12", "" it
    // expects one member, named after the second heading, and ends at 1.
    std::size_t member = 0;
    for (std::size_t c = 0; c < rows.headings.size(); ++c) {
        if (rows.totalCells[c].empty()) continue;
        if (member >= totals.keys.size() || totals.keys[member] != asUtf8(rows.headings[c]) ||
            totals.items[member].text != asUtf8(rows.totalCells[c])) {
            __builtin_trap();
        }
        ++member;
    }
    // Reaching the exact end rules out extra members, such as an empty total written as an empty
    // string.
    if (root.keys[1] != "totals" || member != totals.keys.size()) __builtin_trap();
}

void checkJsonLines(const FuzzRows& rows) {
    std::ostringstream out;
    writeRows(out, rows, OutputFormat::JsonLines, true);
    checkNoRawControls(out.str(), false);
    const std::string text = out.str();
    std::size_t start = 0;
    std::size_t r = 0;
    // Each pass takes one line without its newline, and the reader must use up all of it, so an
    // object spread over two lines traps.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1, ++r) {
        if (r >= rows.cells.size()) __builtin_trap();
        checkRowObject(JsonReader(text.substr(start, end - start)).whole(), rows, r);
    }
    // `start` reaches the end only if the last line also had its newline. The row count leaves no
    // room for a line of totals, which this form must omit.
    if (start != text.size() || r != rows.cells.size()) __builtin_trap();
}

void checkTable(const FuzzRows& rows) {
    std::ostringstream out;
    writeRows(out, rows, OutputFormat::Table, true);
    checkNoRawControls(out.str(), false);
    std::size_t lines = 0;
    for (char c : out.str()) lines += c == '\n';
    bool totalsShown = false;
    if (rows.hasTotals) {
        for (const std::string& cell : rows.totalCells) totalsShown = totalsShown || !cell.empty();
    }
    // With 3 rows and a total shown, that makes 2 + 3 + 2 = 7 lines. A raw newline in a cell would
    // raise the count.
    if (lines != 2 + rows.cells.size() + (totalsShown ? 2 : 0)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    FuzzRows rows;
    // When the bytes run out, the provider returns the lowest value or an empty string, so an
    // empty input still gives a usable case: one column and no rows.
    const std::size_t columns = input.ConsumeIntegralInRange<std::size_t>(1, 6);
    const std::size_t count = input.ConsumeIntegralInRange<std::size_t>(0, 8);
    rows.hasTotals = input.ConsumeBool();
    for (std::size_t c = 0; c < columns; ++c) {
        rows.headings.push_back(input.ConsumeRandomLengthString(24));
        rows.right.push_back(input.ConsumeBool());
    }
    for (std::size_t r = 0; r < count; ++r) {
        std::vector<std::string> row;
        for (std::size_t c = 0; c < columns; ++c) {
            const long long number = rows.right[c] ? input.ConsumeIntegral<long long>() : 0;
            // Pushed for text columns too, which keeps `numbers` in step with the row-major index.
            rows.numbers.push_back(number);
            row.push_back(rows.right[c] ? std::to_string(number) : input.ConsumeRandomLengthString(40));
        }
        rows.cells.push_back(std::move(row));
    }
    // Filled whether or not there are totals, and always one per column.
    for (std::size_t c = 0; c < columns; ++c) rows.totalCells.push_back(input.ConsumeRandomLengthString(12));
    // Views of the texts, once the texts no longer move.
    for (const std::string& total : rows.totalCells) rows.totalCellValues.push_back(CellValue::ofText(total));

    checkDelimited(rows, OutputFormat::Csv);
    checkDelimited(rows, OutputFormat::Tsv);
    checkJson(rows);
    checkJsonLines(rows);
    checkTable(rows);
    return 0;
}
