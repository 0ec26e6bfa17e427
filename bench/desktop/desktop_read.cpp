// Times the desktop program's Read Log command on one log: the real program
// (under a display: run it through xvfb-run), its dialogs answered as a user
// would answer them (no date range, the log chosen), from the command to the
// list showing the view again. With --engine it times instead the engine's
// own read of the same log in the same process (what trawlex-cli does before
// it saves), so the cost of the progress dialog shows by itself.
//
//   desktop_read [--runs N] [--engine] LOG
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/init.h>
#include <wx/testing.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "book/ReadLog.h"
#include "book/RecordBook.h"
#include "desktop/dialogs/ReadLogDatesDlg.h"
#include "desktop/app/CommandIds.h"
#include "desktop/app/MainFrame.h"
#include "desktop/app/TrawlexApp.h"
#include "desktop/app/TrawlexDoc.h"
#include "desktop/app/TrawlexDocManager.h"

using namespace trawlex;

namespace {

// OK with both dates empty: the whole log.
class WholeLog : public wxExpectModalBase<ReadLogDatesDlg> {
protected:
    int OnInvoked(ReadLogDatesDlg* dialog) const override {
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dialog->GetEventHandler()->ProcessEvent(ok);
        return dialog->GetReturnCode();
    }
};

// The log chosen in the file dialog; GTK's chooser takes a path once its
// folder has loaded.
class TheLog : public wxExpectModalBase<wxFileDialog> {
public:
    explicit TheLog(wxString path) : path(std::move(path)) {}

protected:
    int OnInvoked(wxFileDialog* dialog) const override {
        dialog->SetPath(path);
        for (int i = 0; i < 200 && dialog->GetPath() != path; ++i) {
            wxMilliSleep(10);
            wxTheApp->Yield(true);
        }
        return wxID_OK;
    }

private:
    wxString path;
};

CTrawlexApp& app() { return *static_cast<CTrawlexApp*>(wxTheApp); }

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void emptyDatabase() {
    app().documents()->document()->Modify(false);
    wxCommandEvent fresh(wxEVT_MENU, wxID_NEW);
    app().mainFrame()->GetEventHandler()->ProcessEvent(fresh);
}

double timeDesktopRead(const std::string& log) {
    emptyDatabase();
    const auto start = std::chrono::steady_clock::now();
    wxTEST_DIALOG(
        {
            wxCommandEvent read(wxEVT_MENU, cmd::ReadLog);
            app().mainFrame()->GetEventHandler()->ProcessEvent(read);
        },
        WholeLog(), TheLog(wxString(log)));
    return secondsSince(start);
}

double timeEngineRead(const std::string& log) {
    emptyDatabase();
    RecordBook& book = app().documents()->document()->book();
    const auto start = std::chrono::steady_clock::now();
    readLog(book, log, DateTime{}, DateTime{});
    finishRead(book);
    return secondsSince(start);
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 3;
    bool engine = false;
    std::string log;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--engine") {
            engine = true;
        } else {
            log = std::filesystem::absolute(arg).string();
        }
    }
    if (log.empty()) {
        std::fprintf(stderr, "usage: desktop_read [--runs N] [--engine] LOG\n");
        return 2;
    }
    // A settings folder of its own: the user's settings stay as they are.
    std::string settings = (std::filesystem::temp_directory_path() / "trawlex-bench-XXXXXX").string();
    if (!mkdtemp(settings.data())) return 2;
    setenv("TRAWLEX_CONFIG_DIR", settings.c_str(), 1);

    int appArgc = 1;
    char* appArgv[] = {argv[0], nullptr};
    wxApp::SetInstance(new CTrawlexApp);
    if (!wxEntryStart(appArgc, appArgv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "desktop_read: could not start the program (is a display available?)\n");
        return 2;
    }
    wxTheApp->CallAfter([&] {
        double best = 0;
        std::size_t records = 0;
        for (int run = 0; run < runs; ++run) {
            const double seconds = engine ? timeEngineRead(log) : timeDesktopRead(log);
            if (run == 0 || seconds < best) best = seconds;
            records = app().documents()->document()->book().records.size();
        }
        std::printf("%s %zu records %.3f s\n", engine ? "engine" : "desktop", records, best);
        app().documents()->document()->Modify(false);
        app().mainFrame()->Close(true);
    });
    wxTheApp->OnRun();
    wxTheApp->OnExit();
    wxEntryCleanup();
    std::error_code ignored;
    std::filesystem::remove_all(settings, ignored);
    return 0;
}
