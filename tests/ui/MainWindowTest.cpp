// Starts the real application object in a window (under Xvfb in the test
// command), checks the main window, then closes it through File > Exit and
// waits for the event loop to end.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/menu.h>
#include <wx/timer.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "shell/ui/TrawlexApp.h"

namespace {

wxFrame* mainFrame() {
    return dynamic_cast<wxFrame*>(wxTheApp->GetTopWindow());
}

TEST(MainWindow, OpensTitledTrawlexWithFileExit) {
    wxFrame* frame = mainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetTitle(), "Trawlex");

    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const int fileMenu = bar->FindMenu("&File");
    ASSERT_NE(fileMenu, wxNOT_FOUND);
    wxMenuItem* exit = bar->GetMenu(fileMenu)->FindItem(wxID_EXIT);
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->GetItemLabel(), "E&xit");
}

TEST(MainWindow, FileExitEndsTheEventLoop) {
    wxFrame* frame = mainFrame();
    ASSERT_NE(frame, nullptr);
    // Choose File > Exit once the loop runs; the loop ends when the window closes.
    wxTheApp->CallAfter([frame] {
        wxCommandEvent exit(wxEVT_MENU, wxID_EXIT);
        frame->GetEventHandler()->ProcessEvent(exit);
    });
    // A stuck loop would otherwise hang the test run.
    wxTimer watchdog;
    watchdog.Bind(wxEVT_TIMER, [](wxTimerEvent&) { wxTheApp->ExitMainLoop(); });
    watchdog.StartOnce(20000);
    wxTheApp->OnRun();
    EXPECT_TRUE(watchdog.IsRunning()) << "the window did not close on File > Exit";
    watchdog.Stop();
    EXPECT_EQ(wxTheApp->GetTopWindow(), nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::string dir = (std::filesystem::temp_directory_path() / "trawlex-ui-XXXXXX").string();
    if (mkdtemp(dir.data())) {
        setenv("TRAWLEX_CONFIG_DIR", dir.c_str(), 1);
    }
    wxApp::SetInstance(new trawlex::CTrawlexApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "could not start the application (is a display available?)\n");
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return result;
}
