// The commands that change what the database holds: reading a log, the
// options (whose extension lists lead to a refresh), deleting records and
// refreshing the stored analysis.
#include <wx/utils.h>

#include <string>
#include <utility>
#include <vector>

#include "commands/RecordDeletion.h"
#include "commands/ReadLogCommand.h"
#include "desktop/dialogs/ReadLogWindows.h"
#include "commands/OptionsForm.h"
#include "desktop/app/MainFrame.h"
#include "desktop/list/MainList.h"
#include "desktop/dialogs/OptionsDlg.h"
#include "desktop/list/TrawlexView.h"
#include "desktop/app/WxText.h"

namespace trawlex {

namespace {

std::string currentViewName(const RecordBook& book) { return book.currentView ? book.currentView->name : std::string(); }

// The view on screen, chosen again by its type and name with its columns laid
// out from the table, after the rows behind it changed.
void showCurrentViewAgain(CTrawlexView& view, bool modified) {
    RecordBook& book = view.book();
    view.showView(book.currentViewType, currentViewName(book), true, false);
    if (modified) {
        view.refreshList();
    } else {
        view.fillList();
    }
}

void refreshDatabase(CTrawlexView& view) {
    {
        wxBusyCursor busy;
        view.book().refreshDatabase();
    }
    showCurrentViewAgain(view, true);
}

}  // namespace

void CTrawlexView::onReadLog(wxCommandEvent&) { readLog({}); }

void CTrawlexView::readLog(const std::string& file) {
    // The list lets go of the rows it shows before the read changes them.
    ReadLogWindows windows(mainFrame(), [this] { list->SetItemCount(0); }, file);
    const ReadLogOutcome outcome = runReadLogCommand(book(), windows);
    if (outcome == ReadLogOutcome::Cancelled) return;
    showCurrentViewAgain(*this, outcome != ReadLogOutcome::NotOpened && outcome != ReadLogOutcome::NotALog);
    // The progress dialog showed the counts only while the read ran; the
    // status bar keeps what was read, with which layout, until the next status.
    if (const std::string summary = windows.summary(); !summary.empty()) {
        mainFrame()->SetStatusText(toWx(summary), 0);
    }
}

void CTrawlexView::onUpdateReadLog(wxUpdateUIEvent& event) { event.Enable(true); }

void CTrawlexView::onOptions(wxCommandEvent&) {
    OptionsDlg dialog(mainFrame());
    if (dialog.ShowModal() != wxID_OK) return;
    switch (afterOptions(dialog.changes())) {
        case AfterOptions::Refresh:
            refreshDatabase(*this);
            break;
        case AfterOptions::Redraw:
            showView(book().currentViewType, currentViewName(book()), true, true);
            fillList();
            break;
        case AfterOptions::Nothing:
            break;
    }
}

void CTrawlexView::onUpdateOptions(wxUpdateUIEvent& event) { event.Enable(true); }

void CTrawlexView::onDeleteRecords(wxCommandEvent&) {
    const std::vector<long> selected = selectedRowIndices();
    if (!confirmDeletion(book().currentViewType, selected.size())) return;
    std::vector<RecordPtr> hits = recordsOfRows(book(), selected);
    {
        wxBusyCursor busy;
        // The list must not ask for rows while they are rebuilt.
        list->SetItemCount(0);
        book().deleteRecords(std::move(hits));
    }
    refreshList();
}

// Always available: outside a record view the command says why it cannot delete.
void CTrawlexView::onUpdateDeleteRecords(wxUpdateUIEvent& event) { event.Enable(true); }

void CTrawlexView::onRefreshDatabase(wxCommandEvent&) { refreshDatabase(*this); }

void CTrawlexView::onUpdateRefreshDatabase(wxUpdateUIEvent& event) { event.Enable(true); }

}  // namespace trawlex
