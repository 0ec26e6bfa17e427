// The desktop program's application object: owns the document manager and
// opens the main window.
#pragma once

#include <wx/app.h>
#include <wx/docview.h>

#include <memory>

namespace trawlex {

class CTrawlexApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;

private:
    std::unique_ptr<wxDocManager> docManager;
};

}  // namespace trawlex
