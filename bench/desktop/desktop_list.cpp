// The real desktop program on a large database under a (virtual) display:
// how long the Default Records view takes to reach the screen once its rows
// are built, how long jumping to the last row takes, and how much memory
// scrolling through every row adds. Run through bench/desktop_list.sh.
//
//   desktop_list DATABASE.twx [--pages-per-step N]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include <wx/app.h>
#include <wx/init.h>

#include "book/RecordBook.h"
#include "desktop/list/MainList.h"
#include "desktop/app/TrawlexApp.h"
#include "desktop/app/TrawlexDoc.h"
#include "desktop/app/TrawlexDocManager.h"
#include "desktop/list/TrawlexView.h"

namespace {

using Clock = std::chrono::steady_clock;

// The steady clock never steps back when the system time is changed, so a difference between two
// readings is a true duration.
double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Resident memory in MB, from /proc.
double residentMB() {
    std::ifstream statm("/proc/self/statm");
    // The first two fields of statm are total and resident size, counted in pages, hence the
    // multiplication by the page size: 25600 resident pages of 4096 bytes give 100 MB.
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Refresh only marks the window as dirty; Update paints it at once, and Yield handles the events
// still pending, so the caller's timing includes the drawing.
void paintNow(wxWindow& window) {
    window.Refresh();
    window.Update();
    wxTheApp->Yield(true);
}

// Needs a running event loop and an open document with a current view, as the casts are unchecked.
void measure(long step) {
    auto& app = *static_cast<trawlex::CTrawlexApp*>(wxTheApp);
    trawlex::CTrawlexView& view = *static_cast<trawlex::CTrawlexView*>(app.documents()->GetCurrentView());
    trawlex::CMainList& list = *view.listCtrl();
    std::printf("records in the database: %zu\n", view.book().records.size());

    auto start = Clock::now();
    view.showView(trawlex::ViewType::Record, "Default Records", true, true);
    const double build = secondsSince(start);
    start = Clock::now();
    view.fillList();
    paintNow(list);
    const double shown = secondsSince(start);
    std::printf("rows built (selectView): %.3f s\n", build);
    std::printf("list on screen after the rows were built (fillList + paint): %.3f s\n", shown);

    const long count = list.GetItemCount();
    start = Clock::now();
    list.EnsureVisible(count - 1);
    paintNow(list);
    std::printf("jump to the last of %ld items (EnsureVisible + paint): %.3f s\n", count, secondsSince(start));

    list.EnsureVisible(0);
    paintNow(list);
    const double before = residentMB();
    double peak = before;
    // The fallback of 20 keeps the scroll loop advancing when the list reports no page size.
    const long perPage = list.GetCountPerPage() > 0 ? list.GetCountPerPage() : 20;
    start = Clock::now();
    long painted = 0;
    // With 100 items, 20 per page and a step of 2, the pages painted start at rows 0, 40 and 80.
    for (long top = 0; top < count; top += perPage * step) {
        // Asking for the page's last row first brings the whole page in, and the second call makes
        // sure its top row shows. The minimum clamps a short last page: 50 items and top 40 give
        // row 49, not 59.
        list.EnsureVisible(std::min(count - 1, top + perPage - 1));
        list.EnsureVisible(top);
        paintNow(list);
        ++painted;
        // Sampled rarely, because reading /proc would add to the scroll time; the sample after the
        // loop covers the remaining pages.
        if (painted % 1000 == 0) peak = std::max(peak, residentMB());
    }
    peak = std::max(peak, residentMB());
    std::printf("scrolled %ld pages of %ld rows (every %ld. page) in %.1f s\n", painted, perPage, step,
                secondsSince(start));
    std::printf("resident memory: %.1f MB before scrolling, peak %.1f MB, growth %.1f MB\n", before, peak,
                peak - before);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: desktop_list DATABASE.twx [--pages-per-step N]\n");
        return 1;
    }
    long step = 1;
    // Text that is no number gives 0 from atol, which is raised to 1.
    if (argc >= 4 && std::string(argv[2]) == "--pages-per-step") step = std::max(1L, std::atol(argv[3]));
    int appArgc = 2;
    char* appArgv[] = {argv[0], argv[1], nullptr};
    const auto started = Clock::now();
    wxApp::SetInstance(new trawlex::CTrawlexApp);
    if (!wxEntryStart(appArgc, appArgv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "could not start the program (is a display available?)\n");
        return 1;
    }
    std::printf("start with the database opened: %.2f s\n", secondsSince(started));
    // Queued here, run once OnRun has started the event loop.
    wxTheApp->CallAfter([step] {
        measure(step);
        auto& app = *static_cast<trawlex::CTrawlexApp*>(wxTheApp);
        // Clearing the modified flag keeps the close from asking to save.
        app.documents()->document()->Modify(false);
        wxTheApp->GetTopWindow()->Close(true);
    });
    wxTheApp->OnRun();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
