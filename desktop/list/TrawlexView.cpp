/*
 * Keeps the main list in step with the record book's current view and turns list events into
 * changes of that view. A change of view takes two steps in a fixed order: showView empties the
 * list, selects the view in the book and lays out the columns, then fillList rebuilds the rows and
 * gives the list its new item count. The row model in shown stands between book and list, so it is
 * cleared, and the item count set to 0, before the rows behind it change. The view history gets an
 * entry from showView only when the caller asks for one.
 */
#include "desktop/list/TrawlexView.h"

#include <wx/app.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include "views/ColumnWidths.h"
#include "settings/SettingsStore.h"
#include "desktop/app/CommandIds.h"
#include "desktop/list/EmptyBookHint.h"
#include "desktop/list/ListPrintout.h"
#include "desktop/app/MainFrame.h"
#include "desktop/list/MainList.h"
#include "desktop/app/TrawlexDoc.h"
#include "desktop/app/WxText.h"

namespace trawlex {

// The run-time class information lets a wxWidgets document template create the view by class,
// which is why the class needs a default constructor.
wxIMPLEMENT_DYNAMIC_CLASS(CTrawlexView, wxView);

// clang-format off
wxBEGIN_EVENT_TABLE(CTrawlexView, wxView)
    EVT_MENU(cmd::RecordView, CTrawlexView::onRecordView)
    EVT_MENU(cmd::SummaryView, CTrawlexView::onSummaryView)
    EVT_MENU(cmd::VisitsView, CTrawlexView::onVisitsView)
    EVT_MENU(cmd::TotalSummaryView, CTrawlexView::onTotalSummaryView)
    EVT_MENU_RANGE(cmd::BuiltInViewFirst, cmd::BuiltInViewLast, CTrawlexView::onBuiltInView)
    EVT_MENU(cmd::KeepAsOwnView, CTrawlexView::onKeepAsOwnView)
    EVT_UPDATE_UI(cmd::KeepAsOwnView, CTrawlexView::onUpdateKeepAsOwnView)
    EVT_MENU(cmd::ShowCodesAsText, CTrawlexView::onShowCodesAsText)
    EVT_UPDATE_UI(cmd::ShowCodesAsText, CTrawlexView::onUpdateShowCodesAsText)
    EVT_MENU(cmd::PreviousView, CTrawlexView::onPreviousView)
    EVT_UPDATE_UI(cmd::PreviousView, CTrawlexView::onUpdatePreviousView)
    EVT_MENU(cmd::NextView, CTrawlexView::onNextView)
    EVT_UPDATE_UI(cmd::NextView, CTrawlexView::onUpdateNextView)
    EVT_MENU(cmd::ReadLog, CTrawlexView::onReadLog)
    EVT_UPDATE_UI(cmd::ReadLog, CTrawlexView::onUpdateReadLog)
    EVT_MENU(cmd::Options, CTrawlexView::onOptions)
    EVT_UPDATE_UI(cmd::Options, CTrawlexView::onUpdateOptions)
    EVT_MENU(cmd::DeleteRecords, CTrawlexView::onDeleteRecords)
    EVT_UPDATE_UI(cmd::DeleteRecords, CTrawlexView::onUpdateDeleteRecords)
    EVT_MENU(cmd::FollowLog, CTrawlexView::onFollowLog)
    EVT_UPDATE_UI(cmd::FollowLog, CTrawlexView::onUpdateFollowLog)
    EVT_MENU(cmd::StopFollowing, CTrawlexView::onStopFollowing)
    EVT_UPDATE_UI(cmd::StopFollowing, CTrawlexView::onUpdateStopFollowing)
    EVT_MENU(cmd::RefreshDatabase, CTrawlexView::onRefreshDatabase)
    EVT_UPDATE_UI(cmd::RefreshDatabase, CTrawlexView::onUpdateRefreshDatabase)
    EVT_MENU(cmd::Filter, CTrawlexView::onFilter)
    EVT_UPDATE_UI(cmd::Filter, CTrawlexView::onUpdateFilter)
    EVT_MENU(cmd::ManageViews, CTrawlexView::onManageViews)
    EVT_UPDATE_UI(cmd::ManageViews, CTrawlexView::onUpdateManageViews)
    EVT_MENU(cmd::SortOrder, CTrawlexView::onSortOrder)
    EVT_UPDATE_UI(cmd::SortOrder, CTrawlexView::onUpdateSortOrder)
    EVT_MENU(cmd::Details, CTrawlexView::onDetails)
    EVT_UPDATE_UI(cmd::Details, CTrawlexView::onUpdateDetails)
    EVT_MENU(cmd::VisitDetails, CTrawlexView::onVisitDetails)
    EVT_UPDATE_UI(cmd::VisitDetails, CTrawlexView::onUpdateVisitDetails)
    EVT_MENU(cmd::Barchart, CTrawlexView::onBarchart)
    EVT_UPDATE_UI(cmd::Barchart, CTrawlexView::onUpdateBarchart)
    EVT_MENU(wxID_COPY, CTrawlexView::onCopy)
    EVT_UPDATE_UI(wxID_COPY, CTrawlexView::onUpdateCopy)
    EVT_MENU(wxID_SELECTALL, CTrawlexView::onSelectAll)
    EVT_UPDATE_UI(wxID_SELECTALL, CTrawlexView::onUpdateSelectAll)
    EVT_MENU(cmd::ExportView, CTrawlexView::onExportView)
    EVT_UPDATE_UI(cmd::ExportView, CTrawlexView::onUpdateExport)
    EVT_MENU(cmd::ExportReport, CTrawlexView::onExportReport)
    EVT_UPDATE_UI(cmd::ExportReport, CTrawlexView::onUpdateExport)
    EVT_MENU(cmd::Find, CTrawlexView::onFind)
wxEND_EVENT_TABLE()
// clang-format on


CTrawlexDoc& CTrawlexView::doc() const { return *static_cast<CTrawlexDoc*>(GetDocument()); }

RecordBook& CTrawlexView::book() const { return doc().book(); }

// Null when no frame is set yet or the frame is of another class, so callers that can run at such
// times check the result.
CMainFrame* CTrawlexView::mainFrame() const { return dynamic_cast<CMainFrame*>(GetFrame()); }

// A false return tells the document framework that the view could not be made. The list exists
// only after the frame was found, so OnClose has to allow for a null list.
bool CTrawlexView::OnCreate(wxDocument* document, long flags) {
    if (!wxView::OnCreate(document, flags)) return false;
    auto* frame = dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow());
    if (frame == nullptr) return false;
    // Must come before anything that calls mainFrame(), which reads the frame set here.
    SetFrame(frame);
    // The widths are loaded before the first layoutColumns, which takes each column's width from
    // columnInfo.
    loadColumnWidths();
    list = new CMainList(frame, shown);
    frame->setListPane(list);
    list->Bind(wxEVT_LIST_COL_CLICK, &CTrawlexView::onColumnClick, this);
    list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &CTrawlexView::onItemActivated, this);
    list->Bind(wxEVT_KEY_DOWN, &CTrawlexView::onListKey, this);
    bindFindField();
    hint = new EmptyBookHint(list, [this](const std::string& file) { readLog(file); });
    Activate(true);
    return true;
}

// The base class may refuse to close; then nothing has been torn down and the view goes on
// working.
bool CTrawlexView::OnClose(bool deleteWindow) {
    if (!wxView::OnClose(deleteWindow)) return false;
    stopFollowing();
    unbindFindField();
    if (list != nullptr) {
        // Reads the widths off the live list by way of shown.columns(), so it has to run before
        // shown is cleared below; saving follows once the table is up to date.
        storeColumnWidths();
        saveColumnWidths();
        // The list belongs to the frame and goes with it; it must not ask
        // this view for rows any more.
        shown.clear();
        list->SetItemCount(0);
    }
    Activate(false);
    return true;
}

// The list paints itself; printing has its own printout.
void CTrawlexView::OnDraw(wxDC*) {}

// Print and Print Preview print what the main pane shows: the chart or the list.
wxPrintout* CTrawlexView::OnCreatePrintout() {
    // chartPrintout gives null unless a chart is on screen, and the list is printed in that case.
    if (wxPrintout* chart = chartPrintout()) return chart;
    return new ListPrintout(*this);
}

void CTrawlexView::OnChangeFilename() {
    if (wxWindow* frame = GetFrame(); frame && GetDocument()) {
        frame->SetLabel(GetDocumentManager()->MakeFrameTitle(GetDocument()));
    }
}

void CTrawlexView::OnUpdate(wxView*, wxObject*) {
    // Another database (opened or new): the logs followed belonged to the last.
    stopFollowing();
    initialUpdate();
}

// Starts afresh on a database: the history is emptied because its entries belong to the one
// before, and the view shown here becomes its first entry.
void CTrawlexView::initialUpdate() {
    uint32_t codes = 0;
    // A missing setting and a stored 0 both leave the codes untranslated.
    showTextCodes = readNumber("ShowTextCodes", codes) && codes != 0;
    viewHistory.clear();
    const RecordBook& current = book();
    // Forced, because the book already names this view as current and an unforced call would
    // return before laying out any columns.
    showView(current.currentViewType, current.currentView ? current.currentView->name : std::string(), true, true);
    fillList();
}

void CTrawlexView::showStatus(const wxString& message) {
    CMainFrame* frame = mainFrame();
    wxStatusBar* bar = frame ? frame->GetStatusBar() : nullptr;
    if (bar == nullptr) return;
    bar->SetStatusText(message, 0);
    const RecordBook& current = book();
    bar->SetStatusText(current.currentView ? toWx(current.currentView->name) : wxString(), 1);
    // Paints the bar at once, since the callers often start long work that keeps the event loop
    // from repainting it.
    bar->Update();
}

void CTrawlexView::showView(ViewType type, const std::string& name, bool force, bool addToHistory) {
    RecordBook& current = book();
    // Only an unforced call for the very view on screen is skipped; callers that changed rows or
    // columns behind the same name pass force.
    if (!force && type == current.currentViewType && current.currentView && current.currentView->name == name) return;
    // The view being left gets its selection recorded while the list still has its items; after
    // SetItemCount(0) there would be none to read.
    if (addToHistory && viewHistory.current()) recordSelection(*viewHistory.current());
    showStatus("Initialising view...");
    wxBusyCursor busy;
    // The rows are about to change: the list must not ask for the old ones.
    shown.clear();
    list->SetItemCount(0);
    current.selectView(type, name);
    layoutColumns();
    // The new entry starts with no selected items; recordSelection is handed it when the next view
    // is added.
    if (addToHistory) viewHistory.add(std::make_shared<ViewGenerator>(current, std::vector<int32_t>{}, -1));
}

// List column i is always column i of the current view. storeColumnWidths and onColumnClick rely
// on this to get from a list position to a column.
void CTrawlexView::layoutColumns() {
    list->DeleteAllColumns();
    const RecordBook& current = book();
    if (!current.currentView) return;
    const auto& columns = current.currentView->columns;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const ColumnInfo& info = columnInfo(columns[i]);
        list->InsertColumn(static_cast<long>(i), toWx(info.heading),
                           columnRightAligned(columns[i]) ? wxLIST_FORMAT_RIGHT : wxLIST_FORMAT_LEFT, info.width);
    }
}

// Rebuilds the rows from the book, or with onlySorted just takes over their new order, and then
// resets selection, scroll position, hint and find.
void CTrawlexView::fillList(bool onlySorted) {
    wxBusyCursor busy;
    wxString status = "Building view";
    if (!onlySorted) showStatus(status);
    // Item -1 stands for all items. The list remembers selection by position, so without this the
    // old positions would mark different rows.
    list->SetItemState(-1, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    if (onlySorted) {
        shown.reordered(book());
    } else {
        // Each progress call adds one dot, so after two calls the status reads "Building view..".
        shown.rebuild(book(), [&](std::size_t) {
            status += ".";
            showStatus(status);
        });
    }
    // Counts the list's items, which can include lines that are no rows of the book, such as the
    // totals.
    list->SetItemCount(static_cast<long>(shown.itemCount()));
    // New rows start at the top, not where the rows before them were
    // scrolled to; Back and Forward scroll to the place they remember.
    if (list->GetItemCount() > 0) list->EnsureVisible(0);
    // A sort leaves the item count as it was, so the repaint has to be asked for.
    list->Refresh();
    showStatus("Ready");
    hint->update(book().records.empty());
    // A find in force narrows the new rows too.
    if (!findingText.empty()) startFind();
}

void CTrawlexView::refreshList() {
    doc().SetModifiedFlag(true);
    fillList();
}

// Copies the widths the user dragged into the column table. It stops at the shorter of the two
// column counts, and callers run it before showView deletes the list's columns.
void CTrawlexView::storeColumnWidths() {
    const auto& columns = shown.columns();
    const int count = list->GetColumnCount();
    for (int i = 0; i < count && static_cast<std::size_t>(i) < columns.size(); ++i) {
        setColumnWidth(columns[static_cast<std::size_t>(i)], list->GetColumnWidth(i));
    }
}

// Positions in the list, ascending; the totals row is among them when selected. Each search starts
// after the item found last, and -1 both starts and ends it.
std::vector<int32_t> CTrawlexView::selectedItems() const {
    std::vector<int32_t> items;
    for (long item = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item != -1;
         item = list->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
        items.push_back(static_cast<int32_t>(item));
    }
    return items;
}

std::vector<long> CTrawlexView::selectedRowIndices() const {
    std::vector<long> indices;
    for (int32_t item : selectedItems()) {
        // Items that are no rows are dropped here, so the result can be shorter than the
        // selection.
        if (shown.isRow(static_cast<std::size_t>(item))) indices.push_back(static_cast<long>(shown.bookRow(static_cast<std::size_t>(item))));
    }
    return indices;
}

std::vector<RowPtr> CTrawlexView::selectedRowObjects() const {
    std::vector<RowPtr> selected;
    const auto& rows = book().rows;
    for (long index : selectedRowIndices()) {
        // An index past the end of the book's rows is left out rather than read.
        if (static_cast<std::size_t>(index) < rows.size()) selected.push_back(rows[static_cast<std::size_t>(index)]);
    }
    return selected;
}

int32_t CTrawlexView::lastVisible() const {
    return lastVisibleRow(static_cast<int32_t>(list->GetTopItem()), static_cast<int32_t>(list->GetCountPerPage()),
                          static_cast<int32_t>(list->GetItemCount()));
}

void CTrawlexView::onColumnClick(wxListEvent& event) {
    const auto& columns = shown.columns();
    const int column = event.GetColumn();
    // wxWidgets reports -1 for a click on the header beyond the last column.
    if (column < 0 || static_cast<std::size_t>(column) >= columns.size()) return;
    wxBusyCursor busy;
    // A sort of millions of rows takes a while: say what is going on.
    showStatus(toWx("Sorting by " + columnInfo(columns[static_cast<std::size_t>(column)]).heading + "..."));
    // The book sorts its own rows; fillList(true) below then only takes over the order and keeps
    // the totals.
    book().columnClicked(columns[static_cast<std::size_t>(column)]);
    doc().SetModifiedFlag(true);
    fillList(true);
}

void CTrawlexView::onListKey(wxKeyEvent& event) {
    // Plain Escape goes back one view and is used up here even when there is nothing to go back
    // to.
    if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers()) {
        if (viewHistory.canGoBack()) goBack();
        return;
    }
    // The list takes Alt+Left and Alt+Right as moves of its own before the
    // menu's accelerators see them; while it has the focus they go back and
    // forward through the views here.
    if (event.GetModifiers() == wxMOD_ALT && event.GetKeyCode() == WXK_LEFT) {
        goBack();
        return;
    }
    if (event.GetModifiers() == wxMOD_ALT && event.GetKeyCode() == WXK_RIGHT) {
        goForward();
        return;
    }
    // Passes every other key on; without it the list would lose its arrow, page and typing keys.
    event.Skip();
}

}  // namespace trawlex
