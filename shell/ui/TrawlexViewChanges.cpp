// Reading logs, options, deleting records and refreshing the database.
// Not yet available: each command is disabled and does nothing.
#include "shell/ui/TrawlexView.h"

namespace trawlex {

void CTrawlexView::onReadLog(wxCommandEvent&) {}
void CTrawlexView::onUpdateReadLog(wxUpdateUIEvent& event) { event.Enable(false); }
void CTrawlexView::onOptions(wxCommandEvent&) {}
void CTrawlexView::onUpdateOptions(wxUpdateUIEvent& event) { event.Enable(false); }
void CTrawlexView::onDeleteRecords(wxCommandEvent&) {}
void CTrawlexView::onUpdateDeleteRecords(wxUpdateUIEvent& event) { event.Enable(false); }
void CTrawlexView::onRefreshDatabase(wxCommandEvent&) {}
void CTrawlexView::onUpdateRefreshDatabase(wxUpdateUIEvent& event) { event.Enable(false); }

}  // namespace trawlex
