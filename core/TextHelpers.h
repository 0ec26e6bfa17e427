// Small text operations shared by sorting, extension matching and file readers.
// Texts are byte strings; upper-casing changes only 'a' to 'z'.
#pragma once

#include <istream>
#include <string>
#include <string_view>

namespace trawlex {

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

int compareNoCase(std::string_view a, std::string_view b);
// Equal texts, letters a to z in either case (header and key names).
inline bool sameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && compareNoCase(a, b) == 0;
}
int compareNoCasePart(std::string_view a, std::size_t start, std::size_t length, std::string_view b);
// Replaces each run of white space by `replacement`, or removes it when it is '\0'.
std::string& collapseWhiteSpace(std::string& text, char replacement);
std::istream& skipWhiteSpace(std::istream& stream);

// Decimal with a ',' before every group of three digits: 1234567 -> "1,234,567".
std::string groupThousands(unsigned long long value);
// A real rounded to the nearest whole number, then grouped as above.
std::string groupThousands(double value);

}  // namespace trawlex
