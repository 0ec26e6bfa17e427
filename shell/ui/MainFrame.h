// The main window: menu bar and, later, the tool bar, status bar and list.
#pragma once

#include <wx/docview.h>

namespace trawlex {

class CMainFrame : public wxDocParentFrame {
public:
    CMainFrame(wxDocManager* manager, const wxString& title);

private:
    void buildMenuBar();
    void onExit(wxCommandEvent& event);
};

}  // namespace trawlex
