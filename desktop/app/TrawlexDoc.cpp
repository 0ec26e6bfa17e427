#include "desktop/app/TrawlexDoc.h"

#include <stdexcept>

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/statusbr.h>

#include "book/BookFile.h"
#include "core/Archive.h"
#include "settings/SettingsStore.h"
#include "desktop/app/WxMessages.h"
#include "desktop/app/WxText.h"

namespace trawlex {

wxIMPLEMENT_DYNAMIC_CLASS(CTrawlexDoc, wxDocument);

void showFrameStatus(const wxString& text) {
    auto* frame = wxTheApp ? dynamic_cast<wxFrame*>(wxTheApp->GetTopWindow()) : nullptr;
    wxStatusBar* bar = frame ? frame->GetStatusBar() : nullptr;
    if (bar == nullptr) return;
    bar->SetStatusText(text, 0);
    bar->Update();
}

CTrawlexDoc::CTrawlexDoc() : recordBook(std::make_unique<RecordBook>()) {}

CTrawlexDoc::~CTrawlexDoc() = default;

void CTrawlexDoc::replaceBook() {
    // The new book makes itself current; the old one is dropped after.
    auto fresh = std::make_unique<RecordBook>();
    recordBook.swap(fresh);
    fresh.reset();
    currentBook = recordBook.get();
}

bool CTrawlexDoc::OnNewDocument() {
    if (!wxDocument::OnNewDocument()) return false;
    replaceBook();
    return true;
}

void CTrawlexDoc::startNew() {
    replaceBook();
    Modify(false);
    SetDocumentSaved(false);
    SetTitle(GetDocumentManager() ? GetDocumentManager()->MakeNewDocumentName() : wxString());
    SetFilename(wxString(), true);
    UpdateAllViews();
}

bool CTrawlexDoc::OnOpenDocument(const wxString& path) {
    if (!wxDocument::OnOpenDocument(path)) return false;
    Modify(false);
    SetTitle(wxFileNameFromPath(path));
    OnChangeFilename(true);
    writeText("LastDocPath", fromWx(path));
    return true;
}

bool CTrawlexDoc::DoOpenDocument(const wxString& path) {
    showFrameStatus("Loading File...");
    try {
        // The view's update after the open shows the current view, which
        // builds its rows.
        loadBook(*recordBook, fromWx(path), AfterLoad::ViewFollows);
    } catch (const std::exception& error) {
        showFrameStatus("Ready");
        showMessage(std::string("The database could not be opened; the open one is kept.\n") + error.what(), wxICON_ERROR);
        return false;
    }
    currentBook = recordBook.get();
    showFrameStatus("Ready");
    return true;
}

bool CTrawlexDoc::OnSaveDocument(const wxString& path) {
    writeText("LastDocPath", fromWx(path));
    return wxDocument::OnSaveDocument(path);
}

bool CTrawlexDoc::DoSaveDocument(const wxString& path) {
    showFrameStatus("Saving File...");
    try {
        saveBook(*recordBook, fromWx(path));
    } catch (const std::exception& error) {
        showFrameStatus("Ready");
        showMessage(std::string("The database could not be saved; the file is as it was.\n") + error.what(), wxICON_ERROR);
        return false;
    }
    showFrameStatus("Ready");
    return true;
}

bool CTrawlexDoc::SaveAs() {
    const bool saved = wxDocument::SaveAs();
    // Written even when the dialog was cancelled: an untitled document then
    // leaves no document to reopen at the next start.
    writeText("LastDocPath", fromWx(GetFilename()));
    return saved;
}

}  // namespace trawlex
