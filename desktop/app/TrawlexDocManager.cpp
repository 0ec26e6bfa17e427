/*
 * Turns the New, Open and recent-file menu commands into calls on the current document. The menu
 * handlers only find a path and pass it on; the public methods ask about unsaved changes first and
 * touch the document only after that. A successful open also updates the recent-file list, which
 * is written to its own ini file in the settings directory and read back by loadRecentFiles.
 */
#include "desktop/app/TrawlexDocManager.h"

#include <filesystem>
#include <system_error>

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/filehistory.h>
#include <wx/fileconf.h>
#include <wx/filename.h>

#include "settings/SettingsStore.h"
#include "desktop/app/RecentFilesHistory.h"
#include "desktop/app/TrawlexDoc.h"
#include "desktop/app/WxText.h"

namespace trawlex {

namespace {

constexpr int RecentFileCount = 4;

wxString recentFilesPath() { return toWx((settingsDirectory() / "recent-files.ini").string()); }

}  // namespace

CTrawlexDocManager::CTrawlexDocManager() : wxDocManager(0, false) {
    // Initialised here, not by the base, so that the history is this class's.
    Initialize();
    SetMaxDocsOpen(1);
    Bind(wxEVT_MENU, &CTrawlexDocManager::onNew, this, wxID_NEW);
    Bind(wxEVT_MENU, &CTrawlexDocManager::onOpen, this, wxID_OPEN);
    // The range covers nine ids, more than the list can hold, so onRecentFile checks the index
    // itself.
    Bind(wxEVT_MENU, &CTrawlexDocManager::onRecentFile, this, wxID_FILE1, wxID_FILE9);
}

// Null when there is no current document or it is of another class; the callers below then return
// false.
CTrawlexDoc* CTrawlexDocManager::document() const { return dynamic_cast<CTrawlexDoc*>(GetCurrentDocument()); }

wxFileHistory* CTrawlexDocManager::OnCreateFileHistory() { return new RecentFilesHistory(RecentFileCount); }

// The list is written out on each addition, so nothing has to be saved at exit.
void CTrawlexDocManager::AddFileToHistory(const wxString& file) {
    wxDocManager::AddFileToHistory(file);
    saveRecentFiles();
}

void CTrawlexDocManager::loadRecentFiles() {
    if (!wxFileName::FileExists(recentFilesPath())) return;
    wxFileConfig config(wxEmptyString, wxEmptyString, recentFilesPath(), wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    FileHistoryLoad(config);
}

void CTrawlexDocManager::saveRecentFiles() {
    // The folder may not exist yet. With an error code the call reports a failure there instead of
    // throwing, and the save goes on regardless.
    std::error_code ignored;
    std::filesystem::create_directories(settingsDirectory(), ignored);
    wxFileConfig config(wxEmptyString, wxEmptyString, recentFilesPath(), wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    // The config object has already read the old file, so its entries are cleared before the
    // current list goes in.
    config.DeleteAll();
    FileHistorySave(config);
    config.Flush();
}

bool CTrawlexDocManager::openPath(const wxString& path) {
    CTrawlexDoc* doc = document();
    // OnSaveModified returns false when the user cancels, and the document is then left alone.
    if (doc == nullptr || !doc->OnSaveModified()) return false;
    if (!doc->OnOpenDocument(path)) return false;
    // Reached only once the file has been read, so a path that fails to open is not added to the
    // list.
    AddFileToHistory(path);
    return true;
}

bool CTrawlexDocManager::openCopy(const wxString& path) {
    CTrawlexDoc* doc = document();
    if (doc == nullptr || !doc->OnSaveModified()) return false;
    return doc->openAsUntitled(path);
}

bool CTrawlexDocManager::newDocument() {
    CTrawlexDoc* doc = document();
    if (doc == nullptr || !doc->OnSaveModified()) return false;
    doc->startNew();
    return true;
}

void CTrawlexDocManager::onNew(wxCommandEvent&) { newDocument(); }

void CTrawlexDocManager::onOpen(wxCommandEvent&) {
    wxFileDialog dialog(wxTheApp->GetTopWindow(), "Open", wxEmptyString, wxEmptyString,
                        "Trawlex Files (*.twx)|*.twx|All Files (*.*)|*", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return;
    openPath(dialog.GetPath());
}

void CTrawlexDocManager::onRecentFile(wxCommandEvent& event) {
    const size_t index = static_cast<size_t>(event.GetId() - wxID_FILE1);
    // With four files kept, wxID_FILE5 gives index 4 and is refused here.
    if (index >= GetHistoryFilesCount()) return;
    openPath(GetHistoryFile(index));
}

}  // namespace trawlex
