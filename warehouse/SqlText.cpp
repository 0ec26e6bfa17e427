/*
 * Quotes a value for SQL, with hex escapes for whatever may not stand as itself.
 */
#include "warehouse/SqlText.h"

namespace trawlex::warehouse {

void appendStringLiteral(std::string& out, std::string_view value) {
    static const char* const hex = "0123456789abcdef";
    out += '\'';
    for (const char c : value) {
        // A signed char above 0x7f would be negative and index before the hex table; 0xc3 must
        // give "c3".
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7f && c != '\'' && c != '\\') {
            out += c;
        } else {
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    out += '\'';
}

std::string stringLiteral(std::string_view value) {
    std::string out;
    appendStringLiteral(out, value);
    return out;
}

}  // namespace trawlex::warehouse
