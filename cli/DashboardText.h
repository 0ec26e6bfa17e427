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
// The same cut in the middle: the start and the end kept, half the width
// each (the start up to two thirds where that keeps an address's host
// whole), so that values of one site that differ only at the end (the
// referrers from one host, the files of one folder) can be told apart.
std::string fittedMiddle(std::string_view text, std::size_t width, bool unicode);
// A referrer fitted as fittedMiddle fits it, first without "http://" (which
// nearly every one begins with) when it is too long; "https://" stays, as
// it says more.
std::string fittedReferrer(std::string_view referrer, std::size_t width, bool unicode);
// The bar line of counts: one character a count, its height by the count's
// share of the largest (block characters with Unicode, " .:-=+*#" without);
// any count above zero shows at least the lowest mark.
std::string barLine(const uint64_t* counts, std::size_t n, bool unicode);

}  // namespace trawlex::cli
