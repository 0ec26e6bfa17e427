/*
 * Escapes text for HTML in one pass over its code points. htmlText first has displayText make the
 * raw bytes valid UTF-8, then uses decode to step from one character to the next, replacing those
 * that need it and copying the rest byte for byte.
 */
#include "output/HtmlEscaping.h"

#include <cstdint>
#include <cstdio>

#include "charts/TextMetrics.h"
#include "listing/TextEscaping.h"

namespace trawlex {

namespace {

// The code point of the UTF-8 sequence at `text[i]` (valid UTF-8, as
// displayText makes it) and its length.
uint32_t decode(const std::string& text, std::size_t i, std::size_t& length) {
    const auto byte = [&](std::size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(text[i + k])); };
    const uint32_t lead = byte(0);
    if (lead < 0x80) {
        length = 1;
        return lead;
    }
    if (lead < 0xE0) {
        length = 2;
        // The lead byte gives its low 5 bits and the next byte its low 6: C3 A9 gives (3 << 6) |
        // 0x29 = 0xE9.
        return ((lead & 0x1F) << 6) | (byte(1) & 0x3F);
    }
    if (lead < 0xF0) {
        length = 3;
        return ((lead & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    }
    length = 4;
    return ((lead & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
}

}  // namespace

std::string htmlText(std::string_view raw) {
    // This must come before the loop: decode trusts the lead byte for the length and does not
    // check that the following bytes are there.
    const std::string text = displayText(std::string(raw));
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        const uint32_t code = decode(text, i, length);
        switch (code) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default:
                if (code == 0xFFFE || code == 0xFFFF) {
                    out += "\xEF\xBF\xBD";  // noncharacters, which an XML reader of the page refuses
                } else if (isBidiControl(code)) {
                    char visible[24];
                    // The angle brackets are written as references, so the mark shows as text.
                    // U+202E takes 14 characters and the closing null, within the 24.
                    std::snprintf(visible, sizeof visible, "&lt;U+%04X&gt;", static_cast<unsigned>(code));
                    out += visible;
                } else {
                    out.append(text, i, length);
                }
        }
        i += length;
    }
    return out;
}

}  // namespace trawlex
