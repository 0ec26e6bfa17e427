/*
 * Opens the main window at startup; on exit it saves the options, then releases the document
 * manager before the base class finishes.
 */
#include "shell/ui/TrawlexApp.h"

#include "shell/Options.h"
#include "shell/ui/MainFrame.h"

namespace trawlex {

bool CTrawlexApp::OnInit() {
    // A false return ends the program before any window exists.
    if (!wxApp::OnInit()) {
        return false;
    }
    SetAppName("Trawlex");
    SetVendorName("Pellwick");
    docManager = std::make_unique<wxDocManager>();
    auto* frame = new CMainFrame(docManager.get(), "Trawlex");
    SetTopWindow(frame);
    frame->Show();
    return true;
}

int CTrawlexApp::OnExit() {
    saveOptions();
    docManager.reset();
    return wxApp::OnExit();
}

}  // namespace trawlex
