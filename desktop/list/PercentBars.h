// The small bars a "% Hits" or "% Bytes" cell shows beside its number: one
// bitmap per step of five per cent, drawn once in the system's colours into
// an image list the main list draws from.
#pragma once

#include <wx/imaglist.h>

namespace trawlex {

// Bars from empty (image 0) to full (image PercentBarSteps).
constexpr int PercentBarSteps = 20;
constexpr int PercentBarWidth = 42;
constexpr int PercentBarHeight = 10;

// The list takes the image list's ownership (AssignImageList).
wxImageList* makePercentBars();

}  // namespace trawlex
