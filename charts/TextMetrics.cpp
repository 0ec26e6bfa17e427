/*
 * Turns bytes of unknown encoding into valid UTF-8 and estimates the size of such text. The
 * encoding is decided once for the whole string: a single malformed sequence makes displayText
 * read every byte as Latin-1.
 */
#include "charts/TextMetrics.h"

namespace trawlex {

namespace {

// The length of the UTF-8 sequence starting at i, or 0 when it is not one.
std::size_t sequenceLength(const std::string& text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    if (lead < 0x80) return 1;
    // 0xC0 and 0xC1 could only begin overlong forms, and leads above 0xF4 lie beyond Unicode.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    else return 0;
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
    }
    const auto second = static_cast<unsigned char>(text[i + 1]);
    if (lead == 0xE0 && second < 0xA0) return 0;   // overlong
    if (lead == 0xED && second >= 0xA0) return 0;  // surrogates
    if (lead == 0xF0 && second < 0x90) return 0;   // overlong
    if (lead == 0xF4 && second >= 0x90) return 0;  // beyond U+10FFFF
    return length;
}

bool isUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = sequenceLength(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

void appendLatin1(std::string& out, unsigned char c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else {
        // 0xE9 becomes 0xC3 0xA9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

TextSize ApproximateTextMetrics::textExtent(const std::string& text) const {
    std::size_t characters = 0;
    for (char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
    }
    // Multiplying before dividing keeps the fraction: 10 characters at 12 pixels give 1320 / 20 =
    // 66 wide, and 12 + 2 = 14 high.
    return {static_cast<int>(characters) * pixels * 11 / 20, pixels + pixels / 6};
}

std::string displayText(const std::string& bytes) {
    const bool utf8 = isUtf8(bytes);
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes 0x80 to 0x9F are controls in Latin-1 only; in UTF-8 they are parts of longer
        // sequences and must stay.
        if (byte < 0x20 || byte == 0x7F || (!utf8 && byte >= 0x80 && byte < 0xA0)) {
            out += ' ';
        } else if (utf8) {
            out += c;
        } else {
            appendLatin1(out, byte);
        }
    }
    return out;
}

}  // namespace trawlex
