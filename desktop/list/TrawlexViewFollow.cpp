// Log > Follow Log... and Stop Following: the hits of growing logs added
// every few seconds, the way `trawlex-cli watch` adds them, the view shown
// updated in place with its selection and scroll position kept, and the
// status bar saying how many logs are followed and when the last line came.
// While it follows, the document holds the database file under an exclusive
// flock (carried to each file its saves write), so a watch started on the
// same database is refused, and following a database a watch holds is
// refused here.
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "ingest/ReadLogDates.h"
#include "core/FileLock.h"
#include "live/LiveRead.h"
#include "desktop/app/MainFrame.h"
#include "desktop/list/MainList.h"
#include "desktop/app/TrawlexDoc.h"
#include "desktop/list/TrawlexView.h"
#include "desktop/app/WxText.h"

namespace trawlex {

namespace {

constexpr int FollowingPane = 2;

// Hits up to the last one held are not added again, as an append leaves them.
DateTime readStartFor(const RecordBook& book) {
    return book.records.empty() ? DateTime{} : oneSecondAfter(book.records.back()->dateTime);
}

}  // namespace

struct LogFollowing {
    explicit LogFollowing(RecordBook& book) : live(book, {}, FollowStart::AtEnd, readStartFor(book)) {
        live.workOutVisits(true);
    }
    LiveRead live;
    wxString lastLine;  // the time of day the last line was read
    std::chrono::steady_clock::time_point lineSeenAt{};
};

CTrawlexView::CTrawlexView() { followTimer.SetOwner(this); Bind(wxEVT_TIMER, &CTrawlexView::onFollowTimer, this); }

CTrawlexView::~CTrawlexView() = default;

void CTrawlexView::onFollowLog(wxCommandEvent&) {
    wxFileDialog chooser(mainFrame(), "Follow Log", "", "", "All files (*.*)|*", wxFD_OPEN);
    if (chooser.ShowModal() != wxID_OK) return;
    const std::string log = fromWx(chooser.GetPath());
    if (!following) {
        const std::string database = fromWx(doc().GetFilename());
        if (!doc().holdFile()) {
            const std::string holder = lockHolder(database);
            wxMessageBox(toWx(database + " is being followed by another program (" +
                              (holder.empty() ? std::string("trawlex-cli watch, say") : holder) +
                              "), which writes it. Stop that program first, or follow the log there."),
                         "Trawlex", wxOK | wxICON_EXCLAMATION, mainFrame());
            return;
        }
        following = std::make_unique<LogFollowing>(book());
        followTimer.Start(FollowEveryMs);
    }
    following->live.follow(log, FollowStart::AtEnd);
    showFollowing();
}

void CTrawlexView::onUpdateFollowLog(wxUpdateUIEvent& event) { event.Enable(true); }

void CTrawlexView::onStopFollowing(wxCommandEvent&) { stopFollowing(); }

void CTrawlexView::onUpdateStopFollowing(wxUpdateUIEvent& event) { event.Enable(isFollowing()); }

void CTrawlexView::stopFollowing() {
    followTimer.Stop();
    following.reset();
    if (GetDocument()) doc().releaseFile();
    showFollowing();
}

void CTrawlexView::onFollowTimer(wxTimerEvent&) {
    if (!following) return;
    // Not while a dialog or another command works with the book (a read's
    // progress lets events through): the next tick reads what came.
    CMainFrame* frame = mainFrame();
    const bool quiet = wxEventLoopBase::GetActive() == wxTheApp->GetMainLoop() && !wxIsBusy() && frame &&
                       frame->IsEnabled();
    if (!quiet) return;
    const int64_t added = following->live.step();
    if (following->live.lastLineAt() != following->lineSeenAt) {
        following->lineSeenAt = following->live.lastLineAt();
        following->lastLine = wxDateTime::Now().FormatISOTime();
    }
    if (added > 0) {
        RecordBook& current = book();
        current.sortValueLists();
        current.applyFilter();
        doc().Modify(true);
        refreshInPlace();
    }
    showFollowing();
}

void CTrawlexView::refreshInPlace() {
    const std::vector<int32_t> selected = selectedItems();
    const long top = list->GetTopItem();
    shown.rebuild(book(), [](std::size_t) {});
    const long count = static_cast<long>(shown.itemCount());
    list->SetItemCount(count);
    for (int32_t item : selected) {
        if (item < count) list->SetItemState(item, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    // The rows the user looked at stay where they were: the top one first.
    if (top >= 0 && top < count && list->GetTopItem() != top) {
        list->EnsureVisible(std::min(count - 1, top + std::max(0, list->GetCountPerPage() - 1)));
        list->EnsureVisible(top);
    }
    list->Refresh();
}

void CTrawlexView::showFollowing() {
    CMainFrame* frame = mainFrame();
    wxStatusBar* bar = frame ? frame->GetStatusBar() : nullptr;
    if (bar == nullptr || bar->GetFieldsCount() <= FollowingPane) return;
    if (!following) {
        bar->SetStatusText(wxString(), FollowingPane);
        return;
    }
    const std::size_t logs = following->live.logCount();
    wxString text = wxString::Format("Following %zu %s", logs, logs == 1 ? "log" : "logs");
    if (!following->lastLine.empty()) text += ", last line " + following->lastLine;
    bar->SetStatusText(text, FollowingPane);
}

}  // namespace trawlex
