/*
 * Runs the application inside the test process and drives it through its own windows and events.
 * main prepares the folders and the command line, starts the application and queues the test run,
 * so that the tests execute inside the event loop; closing the main window afterwards ends that
 * loop. The accessors go from the global application object to its frame, document and view, and
 * so need it to be running. Fixture files go into the scratch folder that main sets before the
 * tests. The dialog classes answer a modal dialog by checking or setting its contents and
 * returning a result code.
 */
#include "support/UiHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/listbox.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include "book/BookFile.h"
#include "book/ReadLog.h"
#include "book/RecordBook.h"
#include "desktop/app/MainFrame.h"
#include "desktop/list/MainList.h"
#include "desktop/app/TrawlexApp.h"
#include "desktop/app/TrawlexDoc.h"
#include "desktop/app/TrawlexDocManager.h"
#include "desktop/list/TrawlexView.h"
#include "desktop/app/WxText.h"

namespace trawlex::uitest {

namespace {

// Held in a function-local static because startWith is called from static initialisers of other
// source files, whose order against this one is not fixed; the first call builds it.
std::function<std::vector<std::string>()>& startArguments() {
    static std::function<std::vector<std::string>()> arguments;
    return arguments;
}

std::string& settings() {
    static std::string folder;
    return folder;
}

std::string& scratch() {
    static std::string folder;
    return folder;
}

// mkdtemp replaces the six X's in place, so it needs a writable string; the result is empty when
// no folder could be made.
std::string makeTempFolder(const char* stem) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace

bool startWith(std::function<std::vector<std::string>()> arguments) {
    startArguments() = std::move(arguments);
    return true;
}

std::string settingsFolder() { return settings(); }
std::string scratchFolder() { return scratch(); }

CTrawlexApp& app() { return *static_cast<CTrawlexApp*>(wxTheApp); }
CMainFrame& frame() { return *app().mainFrame(); }
// The current view is dereferenced, so a document must be open.
CTrawlexView& view() { return *static_cast<CTrawlexView*>(app().documents()->GetCurrentView()); }
CMainList& list() { return *view().listCtrl(); }
CTrawlexDoc& doc() { return *app().documents()->document(); }
RecordBook& book() { return doc().book(); }

// ProcessEvent runs the handler before it returns, so a command that opens a modal dialog must
// have its answer set up around this call.
void postCommand(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(&frame());
    frame().GetEventHandler()->ProcessEvent(event);
}

namespace {

wxUpdateUIEvent updateOf(int id) {
    wxUpdateUIEvent event(id);
    event.SetEventObject(&frame());
    frame().GetEventHandler()->ProcessEvent(event);
    return event;
}

}  // namespace

bool commandEnabled(int id) {
    const wxUpdateUIEvent event = updateOf(id);
    // A command that no handler enabled or disabled counts as enabled.
    return !event.GetSetEnabled() || event.GetEnabled();
}

bool commandChecked(int id) {
    const wxUpdateUIEvent event = updateOf(id);
    return event.GetSetChecked() && event.GetChecked();
}

void letEventsRun() {
    // Several passes, because handling one event can queue another.
    for (int i = 0; i < 3; ++i) wxTheApp->Yield(true);
}

std::vector<std::string> pageHits(int hits, int files) {
    std::vector<std::string> lines;
    for (int i = 0; i < hits; ++i) {
        const int minute = i % 60;
        const int hour = (i / 60) % 24;
        const int day = 1 + (i / 1440) % 28;
        char line[256];
        std::snprintf(line, sizeof line,
                      "10.%d.%d.%d - - [%02d/Mar/2024:%02d:%02d:00 +0000] \"GET /page%d.htm HTTP/1.1\" 200 %d \"-\" "
                      "\"Mozilla/5.0\"",
                      (i >> 16) & 255, (i >> 8) & 255, i & 255, day, hour, minute, i % (files > 0 ? files : 1),
                      100 + i % 7);
        lines.emplace_back(line);
    }
    return lines;
}

std::string writeFile(const std::string& name, const std::string& bytes) {
    const std::string path = (std::filesystem::path(scratch()) / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string makeDatabase(const std::string& name, const std::vector<std::string>& logLines) {
    std::string log;
    for (const std::string& line : logLines) log += line + "\n";
    const std::string logPath = writeFile(name + ".log", log);
    const std::string path = (std::filesystem::path(scratch()) / name).string();
    // The global currentBook is saved here and put back once the fixture book is destroyed, so the
    // application goes on with its own book.
    RecordBook* shown = currentBook;
    {
        RecordBook fixture;
        readLog(fixture, logPath, DateTime{}, DateTime{});
        finishRead(fixture);
        saveBook(fixture, path);
    }
    currentBook = shown;
    return path;
}

std::vector<std::string> itemTexts(long item) {
    std::vector<std::string> texts;
    for (int column = 0; column < list().GetColumnCount(); ++column) {
        texts.push_back(fromWx(list().GetItemText(item, column)));
    }
    return texts;
}

std::vector<std::string> headings() {
    std::vector<std::string> texts;
    for (int column = 0; column < list().GetColumnCount(); ++column) {
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT);
        list().GetColumn(column, item);
        texts.push_back(fromWx(item.GetText()));
    }
    return texts;
}

std::string statusText(int pane) {
    wxStatusBar* bar = frame().GetStatusBar();
    return bar ? fromWx(bar->GetStatusText(pane)) : std::string();
}

bool openDatabase(const std::string& path) { return app().documents()->openPath(toWx(path)); }

int ChooseView::OnInvoked(SelectViewDlg* dialog) const {
    const int at = dialog->viewList()->FindString(toWx(name), true);
    EXPECT_NE(at, wxNOT_FOUND) << "no view named " << name << " to choose";
    if (at == wxNOT_FOUND) return wxID_CANCEL;
    dialog->viewList()->SetSelection(at);
    return wxID_OK;
}

int ChooseFile::OnInvoked(wxFileDialog* dialog) const {
    // Any other answer closes the dialog without giving it a path.
    if (answer != wxID_OK) return answer;
    const wxString wanted = toWx(path);
    dialog->SetPath(wanted);
    // Waits at most 100 x 20 ms, about 2 seconds, yielding so that GTK can load the folder; a path
    // still not taken fails the test.
    for (int i = 0; i < 100 && dialog->GetPath() != wanted; ++i) {
        wxMilliSleep(20);
        wxTheApp->Yield(true);
    }
    EXPECT_EQ(fromWx(dialog->GetPath()), path) << "the file dialog did not take the path";
    return answer;
}

int ExpectMessage::OnInvoked(wxMessageDialog* dialog) const {
    // A non-fatal check: the box is still answered when the text differs, so the command under
    // test can finish.
    EXPECT_EQ(fromWx(dialog->GetMessage()), expected);
    return wxExpectModal<wxMessageDialog>::OnInvoked(dialog);
}

int ExpectMessageContaining::OnInvoked(wxMessageDialog* dialog) const {
    EXPECT_NE(fromWx(dialog->GetMessage()).find(part), std::string::npos) << fromWx(dialog->GetMessage());
    return wxExpectModal<wxMessageDialog>::OnInvoked(dialog);
}

}  // namespace trawlex::uitest

using namespace trawlex::uitest;

// Starts the program, runs the tests inside its event loop, then closes the
// main window the way a user would and lets the program end.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // A settings folder given by the test command persists across the runs
    // of one test (a restart); otherwise each run has a fresh one.
    const char* given = std::getenv("TRAWLEX_CONFIG_DIR");
    // An empty variable counts as not given. Only folders made here are deleted at the end.
    const bool ownSettings = given == nullptr || *given == '\0';
    settings() = ownSettings ? makeTempFolder("trawlex-ui-settings") : std::string(given);
    setenv("TRAWLEX_CONFIG_DIR", settings().c_str(), 1);
    const char* givenScratch = std::getenv("TRAWLEX_TEST_SCRATCH");
    const bool ownScratch = givenScratch == nullptr || *givenScratch == '\0';
    scratch() = ownScratch ? makeTempFolder("trawlex-ui-files") : std::string(givenScratch);
    std::filesystem::create_directories(scratch());

    std::vector<std::string> arguments{argv[0]};
    // Called only now, so that the function can use the settings and scratch folders.
    if (startArguments()) {
        for (std::string& argument : startArguments()()) arguments.push_back(std::move(argument));
    }
    // These pointers lead into the strings of arguments, which must not be resized from here on;
    // the closing null is not counted in appArgc.
    std::vector<char*> appArgv;
    for (std::string& argument : arguments) appArgv.push_back(argument.data());
    appArgv.push_back(nullptr);
    int appArgc = static_cast<int>(arguments.size());

    wxApp::SetInstance(new trawlex::CTrawlexApp);
    if (!wxEntryStart(appArgc, appArgv.data()) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "could not start the application (is a display available?)\n");
        return 1;
    }
    // Stays 1, a failure, if the loop ends before the tests have run.
    int result = 1;
    wxTheApp->CallAfter([&result] {
        result = RUN_ALL_TESTS();
        if (wxWindow* top = wxTheApp->GetTopWindow()) {
            // Whatever the tests changed is not saved.
            if (auto* documents = app().documents(); documents && documents->document()) {
                documents->document()->Modify(false);
            }
            top->Close(true);
        } else {
            wxTheApp->ExitMainLoop();
        }
    });
    wxTheApp->OnRun();
    wxTheApp->OnExit();
    wxEntryCleanup();
    std::error_code ignored;
    if (ownSettings) std::filesystem::remove_all(settings(), ignored);
    if (ownScratch) std::filesystem::remove_all(scratch(), ignored);
    return result;
}
