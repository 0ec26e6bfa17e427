// Filters, view management, sort order, record details and visit details.
// Not yet available: each command is disabled and does nothing.
#include "shell/ui/TrawlexView.h"

namespace trawlex {

void CTrawlexView::onFilter(wxCommandEvent&) {}
void CTrawlexView::onUpdateFilter(wxUpdateUIEvent& event) { event.Enable(false); }
void CTrawlexView::onManageViews(wxCommandEvent&) {}
void CTrawlexView::onUpdateManageViews(wxUpdateUIEvent& event) { event.Enable(false); }
void CTrawlexView::onSortOrder(wxCommandEvent&) {}
void CTrawlexView::onUpdateSortOrder(wxUpdateUIEvent& event) { event.Enable(false); }
void CTrawlexView::onDetails(wxCommandEvent&) {}
void CTrawlexView::onUpdateDetails(wxUpdateUIEvent& event) { event.Enable(false); }
void CTrawlexView::onVisitDetails(wxCommandEvent&) {}
void CTrawlexView::onUpdateVisitDetails(wxUpdateUIEvent& event) { event.Enable(false); }
void CTrawlexView::onItemActivated(wxListEvent&) {}

}  // namespace trawlex
