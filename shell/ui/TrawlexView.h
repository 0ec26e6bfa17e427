// The main list view: shows the rows of the record book's current view in the
// main list, keeps the history of visited views, and handles the commands of
// the View and Log menus. The commands of the filter, view-management,
// detail, read/options/delete/refresh and chart features live in their own
// files (TrawlexViewFilters.cpp, TrawlexViewChanges.cpp,
// TrawlexViewChart.cpp), each a set of member definitions of this class.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <wx/docview.h>
#include <wx/listctrl.h>

#include "book/RecordBook.h"
#include "views/ListRows.h"
#include "views/ViewHistory.h"

namespace trawlex {

class CMainFrame;
class CMainList;
class CTrawlexDoc;

class CTrawlexView : public wxView {
public:
    CTrawlexView();

    bool OnCreate(wxDocument* doc, long flags) override;
    bool OnClose(bool deleteWindow) override;
    void OnDraw(wxDC* dc) override;
    void OnUpdate(wxView* sender, wxObject* hint) override;
    wxPrintout* OnCreatePrintout() override;
    // The main window's title: the document's name, then the program's.
    void OnChangeFilename() override;

    // What other features work with.
    CTrawlexDoc& doc() const;
    RecordBook& book() const;
    CMainList* listCtrl() const { return list; }
    CMainFrame* mainFrame() const;
    const ListRows& listRows() const { return shown; }
    ViewHistory& history() { return viewHistory; }

    // Makes the named view of the type current and lays out the columns; the
    // rows are shown by fillList.
    void showView(ViewType type, const std::string& name, bool force, bool addToHistory);
    void fillList();
    // Marks the document modified, then fillList.
    void refreshList();
    // True when a record view may be drawn; false when the user switched to a
    // summary view instead.
    bool checkLargeView(bool skip);
    void storeColumnWidths();
    // The message in the first status pane, the view's name in the second.
    void showStatus(const wxString& message);

    // Indices of the selected rows of the view (never the empty item or the
    // totals row), in list order, and the rows themselves.
    std::vector<long> selectedRowIndices() const;
    std::vector<RowPtr> selectedRowObjects() const;
    const std::vector<RowPtr>& rowObjects() const { return book().rows; }

    // Back and forward through the history (Previous View, Next View).
    void goBack();
    void goForward();

    // Runs the Summary View command (also the large-view question's way out).
    void chooseSummaryView();

    // Handlers of this file and of TrawlexViewHistory.cpp.
    void onRecordView(wxCommandEvent& event);
    void onSummaryView(wxCommandEvent& event);
    void onVisitsView(wxCommandEvent& event);
    void onTotalSummaryView(wxCommandEvent& event);
    void onShowCodesAsText(wxCommandEvent& event);
    void onUpdateShowCodesAsText(wxUpdateUIEvent& event);
    void onPreviousView(wxCommandEvent& event);
    void onUpdatePreviousView(wxUpdateUIEvent& event);
    void onNextView(wxCommandEvent& event);
    void onUpdateNextView(wxUpdateUIEvent& event);
    void onColumnClick(wxListEvent& event);
    void onListKey(wxKeyEvent& event);

    // TrawlexViewChanges.cpp: reading logs, options, deleting, refreshing.
    void onReadLog(wxCommandEvent& event);
    void onUpdateReadLog(wxUpdateUIEvent& event);
    void onOptions(wxCommandEvent& event);
    void onUpdateOptions(wxUpdateUIEvent& event);
    void onDeleteRecords(wxCommandEvent& event);
    void onUpdateDeleteRecords(wxUpdateUIEvent& event);
    void onRefreshDatabase(wxCommandEvent& event);
    void onUpdateRefreshDatabase(wxUpdateUIEvent& event);

    // TrawlexViewFilters.cpp: filters, view management, sort order, details.
    void onFilter(wxCommandEvent& event);
    void onUpdateFilter(wxUpdateUIEvent& event);
    void onManageViews(wxCommandEvent& event);
    void onUpdateManageViews(wxUpdateUIEvent& event);
    void onSortOrder(wxCommandEvent& event);
    void onUpdateSortOrder(wxUpdateUIEvent& event);
    void onDetails(wxCommandEvent& event);
    void onUpdateDetails(wxUpdateUIEvent& event);
    void onVisitDetails(wxCommandEvent& event);
    void onUpdateVisitDetails(wxUpdateUIEvent& event);
    void onItemActivated(wxListEvent& event);  // double-click: Details

    // TrawlexViewChart.cpp: bar charts.
    void onBarchart(wxCommandEvent& event);
    void onUpdateBarchart(wxUpdateUIEvent& event);
    // The shown chart's printout, on a landscape page; null while the list shows.
    wxPrintout* chartPrintout();
    // False while a chart takes the list's place: the list's commands wait.
    bool listShown();

private:
    void initialUpdate();
    void layoutColumns();
    std::vector<int32_t> selectedItems() const;
    int32_t lastVisible() const;
    void recordSelection(ViewGenerator& entry) const;
    void restore(const ViewGenerator& entry);
    // TrawlexViewFilters.cpp: how many items are selected, whether the first
    // of them is a row of the view, and the two kinds of Details.
    std::size_t selectedItemCount() const;
    bool firstSelectedIsRow() const;
    void showRecordDetails();
    void drillDown();
    // The Select View dialog over one type's views; false when cancelled.
    bool selectViewName(ViewType type, std::string& name);
    void showChosenView(ViewType type, bool force);

    CMainList* list = nullptr;
    ListRows shown;
    ViewHistory viewHistory;

    wxDECLARE_DYNAMIC_CLASS(CTrawlexView);
    wxDECLARE_EVENT_TABLE();
};

}  // namespace trawlex
