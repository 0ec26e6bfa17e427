// Filters, view management, sort order, record details, drill-down and
// visit details: the commands that open the dialogs of the filters and views
// folders and hand their results to the record book.
#include <wx/busyinfo.h>
#include <wx/utils.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Messages.h"
#include "filters/FilterRules.h"
#include "desktop/dialogs/FilterDlg.h"
#include "desktop/list/MainList.h"
#include "desktop/list/TrawlexView.h"
#include "views/ViewRules.h"
#include "desktop/dialogs/RecordDetailsDlg.h"
#include "desktop/dialogs/SortOrderDlg.h"
#include "desktop/dialogs/ViewManagerDlg.h"

namespace trawlex {

namespace {

std::string currentName(const RecordBook& book) { return book.currentView ? book.currentView->name : std::string(); }

// The filter set drill-downs start from; a book whose index nobody kept
// valid gives the default set.
Filter currentSet(const RecordBook& book) {
    const auto index = static_cast<std::size_t>(book.currentFilter);
    if (book.currentFilter >= 0 && index < book.filterSets.size() && book.filterSets[index]) {
        return *book.filterSets[index];
    }
    return Filter();
}

}  // namespace

std::size_t CTrawlexView::selectedItemCount() const { return static_cast<std::size_t>(list->GetSelectedItemCount()); }

bool CTrawlexView::firstSelectedIsRow() const {
    const long first = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    return first >= 0 && shown.isRow(static_cast<std::size_t>(first));
}

void CTrawlexView::onFilter(wxCommandEvent&) {
    FilterDlg dialog(GetFrame(), book());
    if (dialog.ShowModal() != wxID_OK) return;
    {
        wxBusyCursor busy;
        book().applyFilter();
    }
    if (checkLargeView(book().currentViewType != ViewType::Record)) refreshList();
}

void CTrawlexView::onUpdateFilter(wxUpdateUIEvent& event) { event.Enable(listShown()); }

void CTrawlexView::onManageViews(wxCommandEvent&) {
    ViewManagerDlg dialog(GetFrame(), book());
    if (dialog.ShowModal() != wxID_OK) return;
    book().matchSortOrderToColumns();
    showView(book().currentViewType, currentName(book()), true, true);
    refreshList();
}

void CTrawlexView::onUpdateManageViews(wxUpdateUIEvent& event) { event.Enable(listShown()); }

void CTrawlexView::onSortOrder(wxCommandEvent&) {
    if (!book().currentView) return;
    SortOrderDlg dialog(GetFrame(), book().currentView);
    if (dialog.ShowModal() != wxID_OK) return;
    refreshList();
}

void CTrawlexView::onUpdateSortOrder(wxUpdateUIEvent& event) {
    event.Enable(book().currentView != nullptr && listShown());
}

void CTrawlexView::onDetails(wxCommandEvent&) {
    switch (book().currentViewType) {
        case ViewType::Record: showRecordDetails(); break;
        case ViewType::Summary: drillDown(); break;
        default: break;  // visit rows have no drill-down; the total summary has no details
    }
}

void CTrawlexView::onUpdateDetails(wxUpdateUIEvent& event) {
    event.Enable(listShown() && detailsEnabled(book().currentViewType, selectedItemCount(), firstSelectedIsRow()));
}

void CTrawlexView::showRecordDetails() {
    if (selectedItemCount() > 1) {
        messages().tell(OneRecordOnlyText);
        return;
    }
    const std::vector<RowPtr> rows = selectedRowObjects();
    if (rows.empty()) return;
    RecordDetailsDlg dialog(GetFrame(), rows.front()->record());
    dialog.ShowModal();
}

// The hits behind the selected summary rows, through a temporary filter
// and a record view of the user's choice. When no record view is shown, the
// summary view comes back without the temporary filter.
void CTrawlexView::drillDown() {
    RecordBook& current = book();
    const ViewType summaryType = current.currentViewType;
    const std::string summaryName = currentName(current);
    const std::vector<RowPtr> rows = selectedRowObjects();
    std::vector<const ViewRecord*> chosen;
    for (const RowPtr& row : rows) chosen.push_back(row.get());
    const std::vector<ColumnId> columns = current.currentView ? current.currentView->columns : std::vector<ColumnId>();
    current.temporaryFilter = std::make_shared<Filter>(drillDownFilter(currentSet(current), columns, chosen));
    {
        wxBusyCursor busy;
        current.applyFilter();
    }
    wxCommandEvent recordView;
    onRecordView(recordView);
    if (book().currentViewType == ViewType::Record) return;
    {
        wxBusyCursor busy;
        book().selectView(summaryType, summaryName);
    }
    fillList();
}

void CTrawlexView::onVisitDetails(wxCommandEvent&) {
    if (book().currentViewType != ViewType::Record) return;
    const std::vector<RowPtr> rows = selectedRowObjects();
    if (rows.size() != 1) return;
    const auto* hit = dynamic_cast<const FullViewRecord*>(rows.front().get());
    if (hit == nullptr) return;
    const RecordPtr record = hit->recordPointer();
    std::string name;
    if (!selectViewName(ViewType::Record, name)) return;
    // The book keeps the record alive; the focus only points into it.
    book().setVisitFocus(const_cast<Record*>(&record->entry()));
    {
        wxBusyCursor busy;
        book().clearTemporaryFilter();
    }
    showView(ViewType::Record, name, true, true);
    fillList();
}

void CTrawlexView::onUpdateVisitDetails(wxUpdateUIEvent& event) {
    event.Enable(listShown() && visitDetailsEnabled(book().currentViewType, selectedItemCount(), firstSelectedIsRow()));
}

// A double-click on the empty item or the totals row does nothing.
void CTrawlexView::onItemActivated(wxListEvent&) {
    if (selectedItemCount() == 0 || !firstSelectedIsRow()) return;
    wxCommandEvent details;
    onDetails(details);
}

}  // namespace trawlex
