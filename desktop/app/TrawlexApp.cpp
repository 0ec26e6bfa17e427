/*
 * Starts the program and closes it down. The toolkit's OnInit parses the command line through the
 * two hooks here, which leave a path for later; then come the document manager, the frame and an
 * empty document. A database named on the command line is opened before the window shows, and the
 * last one used is considered after. OnExit stores the recent files while the manager still
 * exists.
 */
#include "desktop/app/TrawlexApp.h"

#include <wx/cmdline.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include "settings/Options.h"
#include "settings/SettingsStore.h"
#include "desktop/dialogs/AboutDlg.h"
#include "desktop/app/MainFrame.h"
#include "desktop/app/TrawlexDoc.h"
#include "desktop/app/TrawlexDocManager.h"
#include "desktop/list/TrawlexView.h"
#include "desktop/app/WxText.h"

namespace trawlex {

CTrawlexApp::CTrawlexApp() = default;
CTrawlexApp::~CTrawlexApp() = default;

void CTrawlexApp::OnInitCmdLine(wxCmdLineParser& parser) {
    wxApp::OnInitCmdLine(parser);
    parser.AddParam("database.twx", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL);
}

bool CTrawlexApp::OnCmdLineParsed(wxCmdLineParser& parser) {
    if (!wxApp::OnCmdLineParsed(parser)) return false;
    // Made absolute so that a later change of working directory cannot alter which file is meant.
    if (parser.GetParamCount() > 0) commandLinePath = wxFileName(parser.GetParam(0)).GetAbsolutePath();
    return true;
}

bool CTrawlexApp::OnInit() {
    SetAppName("Trawlex");
    SetVendorName("Pellwick");
    if (!wxApp::OnInit()) return false;
    setMessages(&boxes);

    docManager = std::make_unique<CTrawlexDocManager>();
    // The template registers itself with the manager, which deletes it, so no pointer is kept
    // here.
    new wxDocTemplate(docManager.get(), "Trawlex Files (*.twx)", "*.twx", wxEmptyString, "twx", "Trawlex.Document",
                      "Trawl Document", CLASSINFO(CTrawlexDoc), CLASSINFO(CTrawlexView));
    frame = new CMainFrame(docManager.get(), "Trawlex");
    SetTopWindow(frame);
    docManager->loadRecentFiles();
    Bind(wxEVT_MENU, &CTrawlexApp::onAbout, this, wxID_ABOUT);

    wxDocument* doc = docManager->CreateDocument(wxEmptyString, wxDOC_NEW);
    if (doc == nullptr) return false;
    doc->UpdateAllViews();
    // A database named on the command line that cannot be read is reported;
    // the program then runs with the empty database.
    if (!commandLinePath.empty()) docManager->openPath(commandLinePath);

    ProgramDirectory = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPathWithSep();
    frame->Show();
    frame->Update();
    reopenLastDocument();
    return true;
}

void CTrawlexApp::reopenLastDocument() {
    std::string last;
    // The stored path is empty after Save As is cancelled on an untitled document; nothing is
    // reopened then.
    if (!readText("LastDocPath", last) || last.empty()) return;
    CTrawlexDoc* doc = docManager->document();
    if (doc != nullptr && doc->GetFilename() == toWx(last)) return;
    docManager->openPath(toWx(last));
}

int CTrawlexApp::OnExit() {
    if (docManager) docManager->saveRecentFiles();
    saveOptions();
    // The message boxes are a member of this object, so the pointer to them is withdrawn before
    // they are destroyed.
    setMessages(nullptr);
    docManager.reset();
    return wxApp::OnExit();
}

void CTrawlexApp::onAbout(wxCommandEvent&) {
    AboutDlg dialog(frame);
    dialog.ShowModal();
}

}  // namespace trawlex
