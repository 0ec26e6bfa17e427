// The view-choosing commands and the back and forward history of CTrawlexView.
#include <wx/app.h>

#include "settings/Options.h"
#include "settings/SettingsStore.h"
#include "desktop/app/MainFrame.h"
#include "desktop/list/MainList.h"
#include "desktop/list/TrawlexView.h"
#include "desktop/dialogs/CheckViewDlg.h"
#include "desktop/dialogs/SelectViewDlg.h"

namespace trawlex {

// On Cancel the caller's name stays as it was; on OK with nothing chosen it is emptied. Both
// return false, so callers must not use the name then.
bool CTrawlexView::selectViewName(ViewType type, std::string& name) {
    // The database's own views, then the built-in ones.
    SelectViewDlg dialog(GetFrame(), viewChoices(book(), type));
    if (dialog.ShowModal() != wxID_OK) return false;
    name = dialog.selectedName();
    return !name.empty();
}

// The widths are stored before the dialog opens, so they are kept even when the user cancels; the
// view itself then stays as it is.
void CTrawlexView::showChosenView(ViewType type, bool force) {
    storeColumnWidths();
    std::string name;
    if (!selectViewName(type, name)) return;
    showView(type, name, force, true);
    fillList();
}

// drillDown calls this directly with an empty event and learns the outcome from the book's view
// type, so each early return must leave that type something other than Record if no record view
// was chosen.
void CTrawlexView::onRecordView(wxCommandEvent&) {
    storeColumnWidths();
    if (!checkLargeView(false)) return;
    std::string name;
    if (!selectViewName(ViewType::Record, name)) return;
    showView(ViewType::Record, name, false, true);
    fillList();
}

void CTrawlexView::chooseSummaryView() { showChosenView(ViewType::Summary, true); }

void CTrawlexView::onSummaryView(wxCommandEvent&) { chooseSummaryView(); }

void CTrawlexView::onVisitsView(wxCommandEvent&) { showChosenView(ViewType::Visits, true); }

void CTrawlexView::onTotalSummaryView(wxCommandEvent&) {
    storeColumnWidths();
    showView(ViewType::TotalSummary, "Total Summary View", true, true);
    fillList();
}

// True means the caller may go on and fill the list. The count is that of the filtered records, so
// onFilter applies the filter first and passes skip when no record view is shown.
bool CTrawlexView::checkLargeView(bool skip) {
    Options& current = options();
    if (!largeViewQuestionDue(skip, current.checkViewQuestion, book().filteredRecords.size())) return true;
    CheckViewDlg dialog(GetFrame(), book().filteredRecords.size());
    if (dialog.ShowModal() == wxID_OK) {
        // Stored only on OK: a ticked box in a cancelled dialog changes nothing.
        current.checkViewQuestion = !dialog.dontAskAgain();
        return true;
    }
    // A refusal while a record view is up offers a summary view instead. That path fills the list
    // itself, hence still false.
    if (book().currentViewType == ViewType::Record) chooseSummaryView();
    return false;
}

void CTrawlexView::onShowCodesAsText(wxCommandEvent&) {
    // Flipped before showView and fillList, so that both work with the new setting.
    showTextCodes = !showTextCodes;
    const RecordBook& current = book();
    showView(current.currentViewType, current.currentView ? current.currentView->name : std::string(), true, true);
    writeNumber("ShowTextCodes", showTextCodes ? 1 : 0);
    fillList();
}

void CTrawlexView::onUpdateShowCodesAsText(wxUpdateUIEvent& event) { event.Check(showTextCodes); }

void CTrawlexView::recordSelection(ViewGenerator& entry) const { entry.recordSelection(selectedItems(), lastVisible()); }

void CTrawlexView::restore(const ViewGenerator& entry) {
    RecordBook& current = book();
    if (entry.visitFocus != nullptr) {
        current.setVisitFocus(entry.visitFocus);
        current.clearTemporaryFilter();
    } else if (entry.temporaryFilter) {
        // Compared by pointer: each drill-down makes its own filter object, so steps within one
        // drill-down skip filtering the book again.
        if (current.temporaryFilter != entry.temporaryFilter) {
            current.temporaryFilter = entry.temporaryFilter;
            current.applyFilter();
        }
    }
    showView(entry.viewType, entry.viewName, true, false);
    fillList();
    const long count = list->GetItemCount();
    for (int32_t item : entry.selectedRows) {
        // Rows are kept as item numbers, and the refilled list may be shorter: with 10 items, 9 is
        // selected and 10 is passed over.
        if (item >= 0 && item < count) list->SetItemState(item, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    if (entry.lastVisibleRow >= 0 && entry.lastVisibleRow < count) list->EnsureVisible(entry.lastVisibleRow);
}

void CTrawlexView::goBack() {
    if (!viewHistory.canGoBack()) return;
    // Must come before the history moves, while current() is still the entry being left.
    recordSelection(*viewHistory.current());
    restore(*viewHistory.goBack());
}

void CTrawlexView::goForward() {
    if (!viewHistory.canGoForward()) return;
    recordSelection(*viewHistory.current());
    restore(*viewHistory.goForward());
}

void CTrawlexView::onPreviousView(wxCommandEvent&) { goBack(); }
void CTrawlexView::onUpdatePreviousView(wxUpdateUIEvent& event) { event.Enable(listShown() && viewHistory.canGoBack()); }
void CTrawlexView::onNextView(wxCommandEvent&) { goForward(); }
void CTrawlexView::onUpdateNextView(wxUpdateUIEvent& event) { event.Enable(listShown() && viewHistory.canGoForward()); }

}  // namespace trawlex
