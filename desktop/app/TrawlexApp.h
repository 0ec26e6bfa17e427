// The desktop program's application object: the document template, the main
// window, the command line, the reopening of the last database, the About box.
#pragma once

#include <memory>

#include <wx/app.h>

#include "desktop/app/WxMessages.h"

class wxCmdLineParser;

namespace trawlex {

class CMainFrame;
class CTrawlexDocManager;

class CTrawlexApp : public wxApp {
public:
    CTrawlexApp();
    ~CTrawlexApp() override;
    bool OnInit() override;
    int OnExit() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;

    CTrawlexDocManager* documents() const { return docManager.get(); }
    CMainFrame* mainFrame() const { return frame; }
    // The folder of the program file, ending with a path separator.
    const wxString& programDirectory() const { return ProgramDirectory; }

private:
    void onAbout(wxCommandEvent& event);
    void reopenLastDocument();

    std::unique_ptr<CTrawlexDocManager> docManager;
    CMainFrame* frame = nullptr;
    WxMessages boxes;
    wxString commandLinePath;
    wxString ProgramDirectory;
};

}  // namespace trawlex
