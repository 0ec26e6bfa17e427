// The About box with its version and download page, and Help Topics.
#include <gtest/gtest.h>

#include <filesystem>

#include <wx/button.h>
#include <wx/html/helpfrm.h>
#include <wx/stattext.h>

#include "desktop/dialogs/AboutDlg.h"
#include "desktop/app/CommandIds.h"
#include "desktop/app/MainFrame.h"
#include "desktop/app/WxText.h"
#include "support/UiHarness.h"

namespace trawlex {
namespace {

using namespace uitest;

// Presses "Check Now!" and then OK, checking what the box shows.
class PressCheckNow : public wxExpectModalBase<AboutDlg> {
protected:
    int OnInvoked(AboutDlg* dialog) const override {
        EXPECT_EQ(dialog->GetTitle(), "About Trawlex");
        EXPECT_EQ(fromWx(dialog->versionLabel()->GetLabel()), "Trawlex Version 1.04");
        wxWindow* button = dialog->FindWindow(AboutDlg::IdCheckNow);
        EXPECT_NE(button, nullptr);
        if (button == nullptr) return wxID_OK;
        EXPECT_EQ(button->GetLabel(), "Check Now!");
        wxCommandEvent press(wxEVT_BUTTON, AboutDlg::IdCheckNow);
        press.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(press);
        // Still open: the page was asked for and the box did not end itself.
        EXPECT_FALSE(dialog->GetReturnCode() == wxID_OK);
        return wxID_OK;
    }
};

TEST(About, ShowsTheVersionAndOpensTheDownloadPage) {
    std::vector<wxString> opened;
    AboutDlg::setBrowserOpener([&](const wxString& url) {
        opened.push_back(url);
        return true;
    });
    wxTEST_DIALOG(postCommand(wxID_ABOUT), PressCheckNow());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front(), AboutDlg::downloadUrl());
    EXPECT_TRUE(opened.front().StartsWith("https://"));
}

TEST(Help, TopicsOpenTheHelpBookOrSayWhereItWasLookedFor) {
    wxArrayString looked;
    const wxString book = CMainFrame::findHelpBook(&looked);
    ASSERT_GE(looked.size(), 2u);
    // The first place is beside the program.
    EXPECT_TRUE(looked[0].EndsWith("/Trawlex.htb"));
    if (book.empty()) {
        wxTEST_DIALOG(postCommand(cmd::HelpTopics),
                      ExpectMessageContaining(wxOK, "Trawlex.htb was not found. It was looked for here:\n" +
                                                        fromWx(looked[0])));
        return;
    }
    postCommand(cmd::HelpTopics);
    letEventsRun();
    bool shown = false;
    for (wxWindow* top : wxTopLevelWindows) {
        if (auto* help = dynamic_cast<wxHtmlHelpFrame*>(top)) {
            shown = help->IsShown();
            help->Close(true);
        }
    }
    EXPECT_TRUE(shown);
    letEventsRun();
}

}  // namespace
}  // namespace trawlex
