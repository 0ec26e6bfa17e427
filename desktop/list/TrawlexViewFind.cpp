// Find: the tool bar's find field narrows the list to the rows that contain
// its text as the user types. Each key restarts a short timer; when it runs
// out the search starts and runs in slices from idle time, so keys typed
// meanwhile are handled at once and simply start it again.
#include <wx/app.h>
#include <wx/srchctrl.h>
#include <wx/toolbar.h>

#include "desktop/app/CommandIds.h"
#include "desktop/app/MainFrame.h"
#include "desktop/app/WxText.h"
#include "desktop/list/MainList.h"
#include "desktop/list/TrawlexView.h"

namespace trawlex {

namespace {

// Quiet time after the last key before the search starts, and rows looked
// at per slice: a slice of a record view takes a few milliseconds.
constexpr int FindDelayMs = 80;
constexpr std::size_t FindSliceRows = 20000;

}  // namespace

void CTrawlexView::bindFindField() {
    findTimer.SetOwner(this);
    Bind(wxEVT_TIMER, &CTrawlexView::onFindTimer, this, findTimer.GetId());
    CMainFrame* frame = mainFrame();
    wxSearchCtrl* field = frame ? frame->findField() : nullptr;
    if (field == nullptr) return;
    field->Bind(wxEVT_TEXT, &CTrawlexView::onFindText, this);
    field->Bind(wxEVT_SEARCH_CANCEL, &CTrawlexView::onFindText, this);
    field->Bind(wxEVT_CHAR_HOOK, &CTrawlexView::onFindKey, this);
    // A text left in the field by the database before applies to this one.
    findingText = fromWx(field->GetValue());
}

void CTrawlexView::unbindFindField() {
    findTimer.Stop();
    if (findBusy) wxTheApp->Unbind(wxEVT_IDLE, &CTrawlexView::onFindIdle, this);
    findBusy = false;
    CMainFrame* frame = mainFrame();
    wxSearchCtrl* field = frame ? frame->findField() : nullptr;
    if (field == nullptr) return;
    field->Unbind(wxEVT_TEXT, &CTrawlexView::onFindText, this);
    field->Unbind(wxEVT_SEARCH_CANCEL, &CTrawlexView::onFindText, this);
    field->Unbind(wxEVT_CHAR_HOOK, &CTrawlexView::onFindKey, this);
}

void CTrawlexView::onFind(wxCommandEvent&) {
    CMainFrame* frame = mainFrame();
    wxSearchCtrl* field = frame ? frame->findField() : nullptr;
    if (field == nullptr) return;
    if (frame->GetToolBar() && !frame->GetToolBar()->IsShown()) {
        frame->GetToolBar()->Show();
        frame->SendSizeEvent();
    }
    field->SetFocus();
    field->SelectAll();
}

void CTrawlexView::onFindText(wxCommandEvent& event) {
    const auto* field = dynamic_cast<wxSearchCtrl*>(event.GetEventObject());
    const std::string text = field ? fromWx(field->GetValue()) : std::string();
    if (event.GetEventType() == wxEVT_SEARCH_CANCEL && field) {
        clearFind();
        return;
    }
    findingText = text;
    findTimer.StartOnce(FindDelayMs);
}

void CTrawlexView::onFindKey(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers()) {
        clearFind();
        return;
    }
    if ((event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_DOWN) && !event.HasAnyModifiers()) {
        // Enter and Down go to the list of what was found.
        list->SetFocus();
        if (list->GetItemCount() > 0 && list->GetSelectedItemCount() == 0) {
            list->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                               wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        }
        return;
    }
    event.Skip();
}

void CTrawlexView::clearFind() {
    findTimer.Stop();
    CMainFrame* frame = mainFrame();
    if (wxSearchCtrl* field = frame ? frame->findField() : nullptr; field && !field->IsEmpty()) {
        field->ChangeValue(wxString());
    }
    findingText.clear();
    startFind();
}

void CTrawlexView::onFindTimer(wxTimerEvent&) { startFind(); }

void CTrawlexView::startFind() {
    if (findingText.empty()) {
        if (findBusy) wxTheApp->Unbind(wxEVT_IDLE, &CTrawlexView::onFindIdle, this);
        findBusy = false;
        if (shown.narrowed()) {
            list->SetItemState(-1, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
            shown.showAll();
            list->SetItemCount(static_cast<long>(shown.itemCount()));
            list->Refresh();
        }
        showStatus("Ready");
        return;
    }
    finder.start(shown, findingText);
    if (!findBusy) wxTheApp->Bind(wxEVT_IDLE, &CTrawlexView::onFindIdle, this);
    findBusy = true;
    showStatus("Finding...");
    wxWakeUpIdle();
}

void CTrawlexView::onFindIdle(wxIdleEvent& event) {
    event.Skip();
    if (!findBusy) return;
    if (!finder.step(FindSliceRows)) {
        event.RequestMore();
        return;
    }
    finishFind();
}

void CTrawlexView::finishFind() {
    wxTheApp->Unbind(wxEVT_IDLE, &CTrawlexView::onFindIdle, this);
    findBusy = false;
    list->SetItemState(-1, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    shown.showOnly(finder.takeMatches());
    list->SetItemCount(static_cast<long>(shown.itemCount()));
    list->Refresh();
    showFindCount();
}

void CTrawlexView::showFindCount() {
    const std::size_t count = shown.rowCount();
    wxString text = wxString::Format("%zu of %zu rows contain \"", count, shown.viewRowCount());
    text << toWx(findingText) << "\"";
    showStatus(text);
}

}  // namespace trawlex
