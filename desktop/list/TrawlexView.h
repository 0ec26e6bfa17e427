// The main list view: shows the rows of the record book's current view in the
// main list, keeps the history of visited views, and handles the commands of
// the View and Log menus. The commands of the filter, view-management,
// detail, read/options/delete/refresh and chart features live in their own
// files (TrawlexViewFilters.cpp, TrawlexViewChanges.cpp,
// TrawlexViewChart.cpp), each a set of member definitions of this class.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <wx/docview.h>
#include <wx/listctrl.h>
#include <wx/timer.h>

#include "book/RecordBook.h"
#include "listing/ListRows.h"
#include "listing/RowFinder.h"
#include "listing/ViewHistory.h"

namespace trawlex {

class CMainFrame;
class CMainList;
class EmptyBookHint;
class CTrawlexDoc;
struct LogFollowing;

class CTrawlexView : public wxView {
public:
    CTrawlexView();
    ~CTrawlexView() override;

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
    EmptyBookHint* emptyHint() const { return hint; }
    ViewHistory& history() { return viewHistory; }

    // Makes the named view of the type current and lays out the columns; the
    // rows are shown by fillList.
    void showView(ViewType type, const std::string& name, bool force, bool addToHistory);
    // With onlySorted, the rows were only put in another order: the totals stay.
    void fillList(bool onlySorted = false);
    // Marks the document modified, then fillList.
    void refreshList();
    // True when a record view may be drawn; false when the user switched to a
    // summary view instead.
    bool checkLargeView(bool skip);
    void storeColumnWidths();
    // The message in the first status pane, the view's name in the second.
    void showStatus(const wxString& message);

    // The book's row indices of the selected rows of the view (never the
    // empty item or the totals row), in list order, and the rows themselves.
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
    // Of TrawlexViewBuiltIn.cpp.
    void onBuiltInView(wxCommandEvent& event);
    void onKeepAsOwnView(wxCommandEvent& event);
    void onUpdateKeepAsOwnView(wxUpdateUIEvent& event);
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
    // Read Log; of this file without the file chooser when one is given.
    void readLog(const std::string& file);
    void onUpdateReadLog(wxUpdateUIEvent& event);
    void onOptions(wxCommandEvent& event);
    void onUpdateOptions(wxUpdateUIEvent& event);
    void onDeleteRecords(wxCommandEvent& event);
    void onUpdateDeleteRecords(wxUpdateUIEvent& event);
    void onRefreshDatabase(wxCommandEvent& event);
    void onUpdateRefreshDatabase(wxUpdateUIEvent& event);

    // TrawlexViewFollow.cpp: following growing logs.
    void onFollowLog(wxCommandEvent& event);
    void onUpdateFollowLog(wxUpdateUIEvent& event);
    void onStopFollowing(wxCommandEvent& event);
    void onUpdateStopFollowing(wxUpdateUIEvent& event);
    void onFollowTimer(wxTimerEvent& event);
    // Ends the following, if any, and lets the database's lock go.
    void stopFollowing();
    bool isFollowing() const { return following != nullptr; }
    // How often the logs followed are read.
    static constexpr int FollowEveryMs = 2000;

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

    // TrawlexViewCopy.cpp: Copy, Select All, Export View and Export Report.
    void onCopy(wxCommandEvent& event);
    void onUpdateCopy(wxUpdateUIEvent& event);
    void onSelectAll(wxCommandEvent& event);
    void onUpdateSelectAll(wxUpdateUIEvent& event);
    void onExportView(wxCommandEvent& event);
    void onExportReport(wxCommandEvent& event);
    void onUpdateExport(wxUpdateUIEvent& event);

    // TrawlexViewFind.cpp: the find field narrowing the list as one types.
    void onFind(wxCommandEvent& event);
    // The text the list is narrowed to (empty: every row), and whether a
    // search of it is still running.
    const std::string& findText() const { return findingText; }
    bool findRunning() const { return findBusy; }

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

    // TrawlexViewFollow.cpp: the rows built again after hits were added,
    // the selection and the scroll position kept.
    void refreshInPlace();
    void showFollowing();
    // TrawlexViewFind.cpp.
    void bindFindField();
    void unbindFindField();
    void onFindText(wxCommandEvent& event);
    void onFindKey(wxKeyEvent& event);
    void onFindTimer(wxTimerEvent& event);
    void onFindIdle(wxIdleEvent& event);
    void startFind();
    void finishFind();
    void clearFind();
    void showFindCount();

    CMainList* list = nullptr;
    EmptyBookHint* hint = nullptr;
    ListRows shown;
    RowFinder finder;
    wxTimer findTimer;
    std::string findingText;
    bool findBusy = false;
    ViewHistory viewHistory;
    std::unique_ptr<LogFollowing> following;
    wxTimer followTimer;

    wxDECLARE_DYNAMIC_CLASS(CTrawlexView);
    wxDECLARE_EVENT_TABLE();
};

}  // namespace trawlex
