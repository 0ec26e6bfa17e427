// A printout's first page drawn as a printer draws it, on an A4 landscape
// sheet of 842 x 595 points, and where its ink fell.
#pragma once

#include <wx/gdicmn.h>

class wxPrintout;

namespace trawlex::uitest {

constexpr int SheetWidth = 842;
constexpr int SheetHeight = 595;
// 10 mm in points (28.3), the least margin the printouts keep, less the
// point a rounding to whole points may take.
constexpr int SheetMargin = 27;

// The smallest rectangle holding every pixel of page 1 that is not white.
wxRect inkOfFirstPage(wxPrintout& printout);

}  // namespace trawlex::uitest
