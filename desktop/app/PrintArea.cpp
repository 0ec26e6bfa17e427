/*
 * Turns a page setup into the area a printout may draw in. Both sizing functions take their
 * margins from withPrintMargins, so a size in millimetres and a scaled page rest on the same
 * limits.
 */
#include "desktop/app/PrintArea.h"

#include <algorithm>

namespace trawlex {

wxPageSetupDialogData withPrintMargins(const wxPageSetupDialogData* setup) {
    wxPageSetupDialogData margins = setup ? *setup : wxPageSetupDialogData();
    const wxPoint topLeft = margins.GetMarginTopLeft();
    const wxPoint bottomRight = margins.GetMarginBottomRight();
    // Each side is raised on its own: 5 at the left and 25 at the top become 10 and 25.
    margins.SetMarginTopLeft(wxPoint(std::max(topLeft.x, MinimumMarginMm), std::max(topLeft.y, MinimumMarginMm)));
    margins.SetMarginBottomRight(
        wxPoint(std::max(bottomRight.x, MinimumMarginMm), std::max(bottomRight.y, MinimumMarginMm)));
    return margins;
}

wxSize usableMillimetres(const wxPrintout& printout, const wxPageSetupDialogData* setup) {
    const wxPageSetupDialogData margins = withPrintMargins(setup);
    int width = 0;
    int height = 0;
    printout.GetPageSizeMM(&width, &height);
    width -= margins.GetMarginTopLeft().x + margins.GetMarginBottomRight().x;
    height -= margins.GetMarginTopLeft().y + margins.GetMarginBottomRight().y;
    // Margins that use up the whole page would give zero or a negative size; 1 is the least
    // returned.
    return wxSize(std::max(width, 1), std::max(height, 1));
}

wxRect fitToPrintArea(wxPrintout& printout, const wxPageSetupDialogData* setup, const wxSize& logical) {
    const wxPageSetupDialogData margins = withPrintMargins(setup);
    printout.FitThisSizeToPageMargins(logical, margins);
    // The fit comes first because it sets the scale and origin by which the margins are turned
    // into logical units.
    return wxRect(printout.GetLogicalPageMarginsRect(margins).GetTopLeft(), logical);
}

}  // namespace trawlex
