#include "core/TextHelpers.h"

#include <cmath>
#include <limits>

namespace trawlex {

namespace {

unsigned char upper(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - ('a' - 'A')) : u;
}

bool isWhiteSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

// Compares on the fly instead of upper-casing copies: this runs inside sorts
// of hundreds of thousands of texts.
int compareNoCase(std::string_view a, std::string_view b) {
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char x = upper(a[i]);
        const unsigned char y = upper(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// A start past the end of `a` is read as an empty part rather than trusted.
int compareNoCasePart(std::string_view a, std::size_t start, std::size_t length, std::string_view b) {
    if (start > a.size()) start = a.size();
    return compareNoCase(a.substr(start, length), b);
}

std::string& collapseWhiteSpace(std::string& text, char replacement) {
    std::size_t out = 0;
    bool inRun = false;
    for (const char c : text) {
        if (isWhiteSpace(static_cast<unsigned char>(c))) {
            inRun = true;
            continue;
        }
        if (inRun && replacement != '\0') text[out++] = replacement;
        inRun = false;
        text[out++] = c;
    }
    if (inRun && replacement != '\0') text[out++] = replacement;
    text.resize(out);
    return text;
}

// Peeks rather than reads, so the end of the stream sets only eofbit and the
// first other character stays to be read.
std::istream& skipWhiteSpace(std::istream& stream) {
    for (;;) {
        const int c = stream.peek();
        if (c == std::char_traits<char>::eof() || !isWhiteSpace(c)) break;
        stream.get();
    }
    return stream;
}

std::string groupThousands(unsigned long long value) {
    const std::string digits = std::to_string(value);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Rounds half away from zero (999.5 -> "1,000"); a value that is not a number
// gives "0" and one beyond the integer range is held at its edge.
std::string groupThousands(double value) {
    if (std::isnan(value)) return "0";
    const double rounded = std::round(value);
    const double magnitude = std::fabs(rounded);
    const double limit = std::ldexp(1.0, 64);
    const unsigned long long whole =
        magnitude >= limit ? std::numeric_limits<unsigned long long>::max() : static_cast<unsigned long long>(magnitude);
    if (rounded < 0 && whole != 0) return "-" + groupThousands(whole);
    return groupThousands(whole);
}

}  // namespace trawlex
