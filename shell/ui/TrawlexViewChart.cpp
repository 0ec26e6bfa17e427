// Bar charts of the selected rows or of a date range.
// Not yet available: the command is disabled and does nothing.
#include "shell/ui/TrawlexView.h"

namespace trawlex {

void CTrawlexView::onBarchart(wxCommandEvent&) {}
void CTrawlexView::onUpdateBarchart(wxUpdateUIEvent& event) { event.Enable(false); }

}  // namespace trawlex
