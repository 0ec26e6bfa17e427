// Making log text safe inside an HTML page. Log lines are outside input: a
// file name or a user agent may hold markup, quotes or control characters, and
// none of it may become an element, an attribute or a link of the page.
#pragma once

#include <string>
#include <string_view>

namespace trawlex {

// The text as HTML character data or as a quoted attribute value: & < > " '
// become references; bytes that are not valid UTF-8 are read as Latin-1;
// control characters become spaces; bidirectional overrides and isolates
// (U+202A to U+202E, U+2066 to U+2069) become a visible "<U+202E>", so that
// log text cannot reorder what the page shows around it; the noncharacters
// U+FFFE and U+FFFF become U+FFFD.
std::string htmlText(std::string_view text);

}  // namespace trawlex
