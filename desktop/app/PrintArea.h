// The part of a printed page that the printouts draw in: the paper less the
// page setup's margins, and never nearer an edge than MinimumMarginMm. The
// toolkit's printer pages are the whole sheet (GTK gives no printable area),
// so a drawing scaled to the paper runs into what the printer cannot print.
#pragma once

#include <wx/cmndata.h>
#include <wx/gdicmn.h>
#include <wx/print.h>

namespace trawlex {

constexpr int MinimumMarginMm = 10;

// The page setup's margins, each raised to MinimumMarginMm where smaller.
wxPageSetupDialogData withPrintMargins(const wxPageSetupDialogData* setup);
// The drawing area in millimetres.
wxSize usableMillimetres(const wxPrintout& printout, const wxPageSetupDialogData* setup);
// Scales the printout's page so that `logical` fits the drawing area; returns
// the area in the page's logical units (its size is `logical`).
wxRect fitToPrintArea(wxPrintout& printout, const wxPageSetupDialogData* setup, const wxSize& logical);

}  // namespace trawlex
