/*
 * Builds the main window with a File menu whose Exit entry closes the frame through a close event,
 * which can still be vetoed over unsaved documents.
 */
#include "shell/ui/MainFrame.h"

#include <wx/menu.h>

namespace trawlex {

CMainFrame::CMainFrame(wxDocManager* manager, const wxString& title)
    : wxDocParentFrame(manager, nullptr, wxID_ANY, title, wxDefaultPosition, wxSize(900, 600)) {
    buildMenuBar();
    Bind(wxEVT_MENU, &CMainFrame::onExit, this, wxID_EXIT);
}

void CMainFrame::buildMenuBar() {
    auto* file = new wxMenu;
    file->Append(wxID_EXIT, "E&xit", "Quit the application; prompts to save documents\nExit");
    auto* bar = new wxMenuBar;
    bar->Append(file, "&File");
    // The frame owns the bar and its menu from here on.
    SetMenuBar(bar);
}

void CMainFrame::onExit(wxCommandEvent&) {
    Close();
}

}  // namespace trawlex
