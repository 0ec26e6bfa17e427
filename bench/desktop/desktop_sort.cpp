// The real desktop program on a large database under a (virtual) display:
// clicks on the headings of the Default Records view, each timed from the
// click to the sorted list painted. Before each click it prints "clicking
// HEADING" and waits a second, so that bench/desktop_sort.sh can take a
// screenshot while the sort runs (the status bar must say what is going on).
// Run through bench/desktop_sort.sh.
//
//   desktop_sort DATABASE.twx
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/listctrl.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include "book/RecordBook.h"
#include "desktop/app/TrawlexApp.h"
#include "desktop/app/TrawlexDoc.h"
#include "desktop/app/TrawlexDocManager.h"
#include "desktop/list/MainList.h"
#include "desktop/list/TrawlexView.h"
#include "views/ColumnTable.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void paintNow(wxWindow& window) {
    window.Refresh();
    window.Update();
    wxTheApp->Yield(true);
}

wxString statusText() {
    wxWindow* top = wxTheApp->GetTopWindow();
    auto* frame = dynamic_cast<wxFrame*>(top);
    wxStatusBar* bar = frame ? frame->GetStatusBar() : nullptr;
    return bar ? bar->GetStatusText(0) : wxString();
}

void measure() {
    auto& app = *static_cast<trawlex::CTrawlexApp*>(wxTheApp);
    trawlex::CTrawlexView& view = *static_cast<trawlex::CTrawlexView*>(app.documents()->GetCurrentView());
    trawlex::CMainList& list = *view.listCtrl();
    view.showView(trawlex::ViewType::Record, "Default Records", true, true);
    view.fillList();
    paintNow(list);
    const std::vector<trawlex::ColumnId> columns = view.book().currentView->columns;
    std::printf("rows: %zu\n", view.book().rows.size());
    // Each heading once, then Date again (its second click reverses).
    std::vector<int> clicks;
    for (std::size_t c = 1; c < columns.size(); ++c) clicks.push_back(static_cast<int>(c));
    clicks.push_back(0);
    clicks.push_back(0);
    for (int column : clicks) {
        const std::string heading = trawlex::columnInfo(columns[static_cast<std::size_t>(column)]).heading;
        std::printf("clicking %s\n", heading.c_str());
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        wxListEvent click(wxEVT_LIST_COL_CLICK, list.GetId());
        click.SetEventObject(&list);
        click.SetColumn(column);
        const auto start = Clock::now();
        list.GetEventHandler()->ProcessEvent(click);
        paintNow(list);
        std::printf("sorted by %s: %.3f s, status after: \"%s\"\n", heading.c_str(), secondsSince(start),
                    statusText().utf8_str().data());
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: desktop_sort DATABASE.twx\n");
        return 1;
    }
    int appArgc = 2;
    char* appArgv[] = {argv[0], argv[1], nullptr};
    wxApp::SetInstance(new trawlex::CTrawlexApp);
    if (!wxEntryStart(appArgc, appArgv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "could not start the program (is a display available?)\n");
        return 1;
    }
    wxTheApp->CallAfter([] {
        measure();
        auto& app = *static_cast<trawlex::CTrawlexApp*>(wxTheApp);
        app.documents()->document()->Modify(false);
        wxTheApp->GetTopWindow()->Close(true);
    });
    wxTheApp->OnRun();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
