// Fitting texts from a log into a chart: a label of any length costs a few
// measurements, not one per character, and no text laid out is longer than
// a chart could ever show.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "charts/Canvas.h"

namespace trawlex {

// No chart shows more than this many bytes of one text: at the smallest
// font, far wider than any surface.
inline constexpr std::size_t MaxLaidOutBytes = 2048;

// The text itself when within MaxLaidOutBytes; otherwise its start and end
// around "...", cut between characters, MaxLaidOutBytes long at most.
std::string boundedText(std::string_view text);

// Replaces the middle of a label wider than `limit` by "..." and widens the
// gap, one character on each side per step, until it fits or is five bytes or
// fewer; the first step that fits is found by halving, so a label of n bytes
// costs about log2(n) measurements. Cuts fall between UTF-8 characters.
std::string fitLabel(std::string_view label, int limit, const Canvas& canvas);

}  // namespace trawlex
