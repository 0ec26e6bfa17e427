#include "listing/TextEscaping.h"

#include <cstdint>

namespace trawlex {

namespace {

constexpr char32_t Invalid = 0xFFFFFFFF;

// Decodes the UTF-8 sequence at `pos`, advancing past it. An ill-formed
// sequence (stray continuation byte, overlong form, surrogate, value beyond
// U+10FFFF, truncated) yields Invalid and consumes exactly one byte, so every
// byte of hostile input is accounted for.
char32_t decodeUtf8(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++pos;
        return Invalid;
    }
    if (pos + length > text.size()) {
        ++pos;
        return Invalid;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return Invalid;
        }
        value = (value << 6) | (next & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++pos;
        return Invalid;
    }
    pos += length;
    return value;
}

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

bool startsFormula(std::string_view cell) {
    if (cell.empty()) {
        return false;
    }
    switch (cell.front()) {
        case '=':
        case '+':
        case '@':
        case '\t':
        case '\r':
            return true;
        case '-':
            return cell.size() > 1;
        default:
            return false;
    }
}

// Zero-width: combining marks and the zero-width spaces and joiners.
bool isZeroWidth(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x200B && c <= 0x200F) || (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F) || c == 0xFEFF;
}

// The East Asian wide and fullwidth blocks and the emoji planes.
bool isWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
           (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x20000 && c <= 0x3FFFD);
}

constexpr char HexDigits[] = "0123456789abcdef";

// JSON's form of a character: \u and four hex digits.
void appendHexEscape(std::string& out, unsigned value) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += HexDigits[(value >> shift) & 0xF];
}

void appendByteEscape(std::string& out, unsigned char byte) {
    out += "\\x";
    out += HexDigits[byte >> 4];
    out += HexDigits[byte & 0xF];
}

bool isHidden(char32_t c) { return isControl(c) || isBidiControl(c); }

}  // namespace

bool isBidiControl(char32_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }

std::string visibleText(std::string_view text, InvalidBytes invalid) {
    if (isTerminalSafe(text)) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size() + 8);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const char32_t c = decodeUtf8(text, pos);
        if (c == Invalid) {
            const auto byte = static_cast<unsigned char>(text[start]);
            if (invalid == InvalidBytes::Escape || isControl(byte)) {
                appendByteEscape(out, byte);
            } else {
                out += text[start];
            }
        } else if (c < 0x80 && isControl(c)) {
            appendByteEscape(out, static_cast<unsigned char>(c));
        } else if (isHidden(c)) {
            appendHexEscape(out, static_cast<unsigned>(c));
        } else {
            out.append(text.substr(start, pos - start));
        }
    }
    return out;
}

std::string neutraliseFormula(std::string_view cell) {
    if (!startsFormula(cell)) {
        return std::string(cell);
    }
    std::string result;
    result.reserve(cell.size() + 1);
    result += '\'';
    result += cell;
    return result;
}

std::string csvField(std::string_view cell) {
    std::string text = visibleText(neutraliseFormula(cell), InvalidBytes::Keep);
    if (text.find_first_of(",\"") == std::string::npos) {
        return text;
    }
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    for (char c : text) {
        if (c == '"') {
            quoted += '"';
        }
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string tsvField(std::string_view cell) {
    std::string text = neutraliseFormula(cell);
    for (char& c : text) {
        if (c == '\t' || c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return visibleText(text, InvalidBytes::Keep);
}

void appendJsonString(std::string& out, std::string_view text) {
    out += '"';
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const char32_t c = decodeUtf8(text, pos);
        if (c == Invalid) {
            out += "\xEF\xBF\xBD";
        } else if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (isHidden(c) || c == 0x2028 || c == 0x2029) {
            // The line and paragraph separators are valid in JSON, but a
            // reader splitting JSON lines (or JavaScript before 2019) breaks
            // a line on them.
            appendHexEscape(out, static_cast<unsigned>(c));
        } else {
            out.append(text.substr(start, pos - start));
        }
    }
    out += '"';
}

bool isTerminalSafe(std::string_view text) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F) {
            return false;
        }
    }
    return true;
}

std::string terminalText(std::string_view text) { return visibleText(text, InvalidBytes::Escape); }

std::size_t displayWidth(std::string_view text) {
    if (isTerminalSafe(text)) {
        return text.size();
    }
    std::size_t width = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = decodeUtf8(text, pos);
        if (c == Invalid) {
            ++width;
        } else if (isZeroWidth(c)) {
            // takes no column of its own
        } else {
            width += isWide(c) ? 2 : 1;
        }
    }
    return width;
}

std::string oneLine(std::string_view text) {
    std::string flat(text);
    for (char& c : flat) {
        if (c == '\n' || c == '\r' || c == '\t') {
            c = ' ';
        }
    }
    return terminalText(flat);
}

}  // namespace trawlex
