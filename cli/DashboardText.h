// The texts of the watch dashboard that need no terminal: a log text fitted
// into a number of columns, and the bar line of counts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace trawlex::cli {

// A text fitted into `width` terminal columns: escaped for a terminal, cut
// with "\u2026" (or "~" without Unicode) when longer, padded with spaces to
// the width when `pad`.
std::string fitted(std::string_view text, std::size_t width, bool unicode, bool pad = false);
// The bar line of counts: one character a count, its height by the count's
// share of the largest (block characters with Unicode, " .:-=+*#" without);
// any count above zero shows at least the lowest mark.
std::string barLine(const uint64_t* counts, std::size_t n, bool unicode);

}  // namespace trawlex::cli
