/*
 * Cuts an answer at line feeds, each line at tabs, and only then undoes the escapes. The order
 * matters: an escaped tab or line feed is still a backslash and a letter while cutting, so it
 * cannot split a field.
 */
#include "warehouse/TsvAnswer.h"

namespace trawlex::warehouse {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string unescapeTsvField(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept.
        if (field[i] != '\\' || i + 1 == field.size()) {
            out += field[i];
            continue;
        }
        const char c = field[++i];
        switch (c) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case '0': out += '\0'; break;
        case 'a': out += '\a'; break;
        case 'v': out += '\v'; break;
        case 'x':
            // Both digits must be there: "\x41" gives 4 * 16 + 1 = 65, the letter A, while "\x4"
            // gives "x4".
            if (i + 2 < field.size() && hexValue(field[i + 1]) >= 0 && hexValue(field[i + 2]) >= 0) {
                out += static_cast<char>(hexValue(field[i + 1]) * 16 + hexValue(field[i + 2]));
                i += 2;
            } else {
                out += 'x';
            }
            break;
        // Covers the escaped backslash and quote, which stand for themselves.
        default: out += c; break;
        }
    }
    return out;
}

std::vector<TsvRow> parseTsvAnswer(std::string_view answer) {
    std::vector<TsvRow> rows;
    std::size_t start = 0;
    // A final line feed adds no row, but an empty line gives one row with one empty field.
    while (start < answer.size()) {
        std::size_t end = answer.find('\n', start);
        if (end == std::string_view::npos) end = answer.size();
        const std::string_view line = answer.substr(start, end - start);
        TsvRow row;
        std::size_t from = 0;
        for (;;) {
            const std::size_t tab = line.find('\t', from);
            row.push_back(unescapeTsvField(line.substr(from, tab == std::string_view::npos ? tab : tab - from)));
            if (tab == std::string_view::npos) break;
            from = tab + 1;
        }
        rows.push_back(std::move(row));
        start = end + 1;
    }
    return rows;
}

}  // namespace trawlex::warehouse
