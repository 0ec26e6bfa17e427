#include "desktop/app/TrawlexDoc.h"

#include <stdexcept>

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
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
    knownPath.clear();
    knownFile = {};
    readOnly = false;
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
    SetTitle(wxFileNameFromPath(path) + (readOnly ? " (read-only)" : ""));
    OnChangeFilename(true);
    writeText("LastDocPath", fromWx(path));
    if (readOnly) showReadOnly();
    return true;
}

bool CTrawlexDoc::openAsUntitled(const wxString& path) {
    if (!DoOpenDocument(path)) return false;
    knownPath.clear();
    knownFile = {};
    Modify(false);
    SetDocumentSaved(false);
    SetTitle(GetDocumentManager() ? GetDocumentManager()->MakeNewDocumentName() : wxString());
    SetFilename(wxString(), true);
    UpdateAllViews();
    return true;
}

void CTrawlexDoc::showReadOnly() {
    const std::string holder = lockHolder(knownPath);
    // Short, as the pane is: the title says read-only too, and Save asks for another name.
    showFrameStatus(toWx("Read-only: followed by " + (holder.empty() ? std::string("another program") : holder)));
}

bool CTrawlexDoc::DoOpenDocument(const wxString& path) {
    showFrameStatus("Loading File...");
    try {
        // Taken before the load: a file replaced while it loads is then
        // taken for changed at Save, never the other way round.
        const FileIdentity before = identityOf(fromWx(path));
        // A file a watch follows is read as its last save left it (saves
        // are atomic) but never written here: the watch writes it.
        const bool followed = heldByAnother(fromWx(path));
        // The view's update after the open shows the current view, which
        // builds its rows.
        loadBook(*recordBook, fromWx(path), AfterLoad::ViewFollows);
        knownPath = fromWx(path);
        knownFile = before;
        readOnly = followed;
    } catch (const std::exception& error) {
        showFrameStatus("Ready");
        showMessage(std::string("The database could not be opened; the open one is kept.\n") + error.what(), wxICON_ERROR);
        return false;
    }
    currentBook = recordBook.get();
    showFrameStatus("Ready");
    return true;
}

namespace {

// A file that is gone holds nothing to lose; one that is there and is not the
// one the book knows holds another program's work.
bool changedElsewhere(const FileIdentity& now, const FileIdentity& known) { return now.exists && now != known; }

}  // namespace

bool CTrawlexDoc::Save() {
    if (readOnly) return SaveAs();
    return wxDocument::Save();
}

bool CTrawlexDoc::OnSaveDocument(const wxString& path) {
    if (readOnly && fromWx(path) == knownPath && heldByAnother(knownPath)) {
        const std::string holder = lockHolder(knownPath);
        showMessage("The database " + knownPath + " is being followed by " +
                        (holder.empty() ? std::string("another program") : holder) +
                        ", which writes it.\nIt was opened read-only; save it under another name.",
                    wxICON_WARNING);
        return false;
    }
    if (fromWx(path) == knownPath && changedElsewhere(identityOf(knownPath), knownFile)) {
        return saveOverOpenedFile(knownPath);
    }
    writeText("LastDocPath", fromWx(path));
    return wxDocument::OnSaveDocument(path);
}

bool CTrawlexDoc::holdFile() {
    releaseFile();
    const std::string path = fromWx(GetFilename());
    if (!path.empty()) {
        try {
            heldFile = std::make_unique<ExclusiveFileLock>(path, ExclusiveFileLock::Wait::No);
        } catch (const std::exception&) {  // FileBusy, or a file that cannot be opened
            return false;
        }
    }
    holding = true;
    return true;
}

bool CTrawlexDoc::DoSaveDocument(const wxString& wxPath) {
    const std::string path = fromWx(wxPath);
    if (heldFile && path == knownPath) {
        // Held since following began: nobody else can have changed it.
        return saveHeld(path, *heldFile);
    }
    std::unique_ptr<ExclusiveFileLock> lock;
    try {
        // Not waited for: the window would hang while a long append runs.
        lock = std::make_unique<ExclusiveFileLock>(path, ExclusiveFileLock::Wait::No);
    } catch (const FileBusy&) {
        showMessage("The database " + path +
                        " is being changed by another program just now.\nIt was not saved; try again in a moment.",
                    wxICON_WARNING);
        return false;
    } catch (const std::exception& error) {
        showMessage(std::string("The database could not be saved; the file is as it was.\n") + error.what(),
                    wxICON_ERROR);
        return false;
    }
    // Changed in the moment since OnSaveDocument looked.
    if (path == knownPath && changedElsewhere(lock->identity(), knownFile)) {
        showMessage("The database " + path + " was changed by another program just now.\nIt was not saved.",
                    wxICON_WARNING);
        return false;
    }
    if (!saveHeld(path, *lock)) return false;
    // Following goes on into the file saved to: the lock now held on it.
    if (holding) heldFile = std::move(lock);
    return true;
}

bool CTrawlexDoc::saveHeld(const std::string& path, ExclusiveFileLock& lock) {
    showFrameStatus("Saving File...");
    try {
        saveBook(*recordBook, path, lock);
    } catch (const std::exception& error) {
        showFrameStatus("Ready");
        showMessage(std::string("The database could not be saved; the file is as it was.\n") + error.what(), wxICON_ERROR);
        return false;
    }
    knownPath = path;
    knownFile = identityOf(path);
    if (readOnly) {
        readOnly = false;  // saved elsewhere, or its follower has stopped
        SetTitle(wxFileNameFromPath(toWx(path)));
    }
    showFrameStatus("Ready");
    return true;
}

bool CTrawlexDoc::saveOverOpenedFile(const std::string& path) {
    wxMessageDialog ask(wxTheApp ? wxTheApp->GetTopWindow() : nullptr,
                        toWx("The database " + path +
                             " was changed by another program after it was opened here.\n\n"
                             "Saving over it would lose those changes. Save this database under another name, "
                             "or reload the file and lose the changes made here?"),
                        "Trawlex", wxYES_NO | wxCANCEL | wxICON_WARNING);
    ask.SetYesNoCancelLabels("Save &As...", "&Reload", "Cancel");
    switch (ask.ShowModal()) {
        case wxID_YES: return SaveAs();
        case wxID_NO: reloadFrom(path); return false;
        default: return false;
    }
}

void CTrawlexDoc::reloadFrom(const std::string& path) {
    if (!DoOpenDocument(toWx(path))) return;
    Modify(false);
    UpdateAllViews();
}

bool CTrawlexDoc::SaveAs() {
    const bool saved = wxDocument::SaveAs();
    // Written even when the dialog was cancelled: an untitled document then
    // leaves no document to reopen at the next start.
    writeText("LastDocPath", fromWx(GetFilename()));
    return saved;
}

}  // namespace trawlex
