// The main window's size and position, and the help window's size, as a
// second start of the program finds them; a position stored off every screen
// is not taken. The test command runs the FirstRun tests, ends the program,
// then starts it again for the SecondRun tests on the same settings.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/html/helpctrl.h>
#include <wx/utils.h>

#include "desktop/app/CommandIds.h"
#include "desktop/app/MainFrame.h"
#include "settings/SettingsStore.h"
#include "settings/WindowPlace.h"
#include "support/UiHarness.h"

namespace trawlex {
namespace {

using namespace uitest;

const wxRect Placed(140, 90, 820, 610);
const wxSize HelpSize(640, 480);

wxFrame* helpWindow() {
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* frame = dynamic_cast<wxHtmlHelpFrame*>(window)) return frame;
    }
    return nullptr;
}

void settle() {
    for (int i = 0; i < 20; ++i) {
        wxMilliSleep(10);
        wxTheApp->Yield(true);
    }
}

TEST(WindowPlaceFirstRun, MovesAndSizesTheWindowsThenEnds) {
    frame().SetSize(Placed);
    settle();
    ASSERT_EQ(frame().GetRect(), Placed);
    if (CMainFrame::findHelpBook().empty()) return;  // no help window to size
    postCommand(cmd::HelpTopics);
    wxFrame* help = helpWindow();
    ASSERT_NE(help, nullptr);
    help->SetSize(HelpSize);
    settle();
    help->Close();
    settle();
}

TEST(WindowPlaceSecondRun, FindsTheMainWindowWhereItWas) {
    EXPECT_EQ(frame().GetRect(), Placed);
    EXPECT_FALSE(frame().IsMaximized());
}

TEST(WindowPlaceSecondRun, FindsTheHelpWindowAtItsSize) {
    if (CMainFrame::findHelpBook().empty()) GTEST_SKIP() << "the help book is not beside the test program";
    postCommand(cmd::HelpTopics);
    wxFrame* help = helpWindow();
    ASSERT_NE(help, nullptr);
    settle();
    EXPECT_EQ(help->GetSize(), HelpSize);
    help->Close();
}

TEST(WindowPlaceSecondRun, APositionOffEveryScreenIsNotTaken) {
    writeWindowPlace(CMainFrame::MainWindowKey, {.x = 9000, .y = 9000, .width = 700, .height = 500});
    wxFrame probe(nullptr, wxID_ANY, "probe", wxPoint(30, 40), wxSize(300, 300));
    CMainFrame::restorePlace(probe, CMainFrame::MainWindowKey);
    EXPECT_EQ(probe.GetSize(), wxSize(700, 500));
    EXPECT_EQ(probe.GetPosition(), wxPoint(30, 40));
}

}  // namespace
}  // namespace trawlex
