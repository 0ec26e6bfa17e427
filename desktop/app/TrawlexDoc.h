// The one document of the program: it owns the record book and carries it to
// and from its .twx file through the engine's staged load and atomic save.
#pragma once

#include <memory>

#include <wx/docview.h>

#include "book/RecordBook.h"
#include "core/FileLock.h"

namespace trawlex {

class CTrawlexDoc : public wxDocument {
public:
    CTrawlexDoc();
    ~CTrawlexDoc() override;

    RecordBook& book() { return *recordBook; }
    const RecordBook& book() const { return *recordBook; }

    // The database's changes are marked here (reading, filtering, sorting...).
    void SetModifiedFlag(bool modified = true) { Modify(modified); }

    // File New on the one document: an empty book, an untitled document.
    void startNew();
    // Open on the one document: the file's database replaces the book only
    // when the whole file reads; otherwise the book stays as it was.
    bool OnOpenDocument(const wxString& path) override;
    bool OnNewDocument() override;
    // The file's database as a new untitled document (the sample database):
    // Save asks for a name, so the file itself is never written. False, with
    // the book as it was, when the file does not read.
    bool openAsUntitled(const wxString& path);
    bool OnSaveDocument(const wxString& path) override;
    bool Save() override;
    bool SaveAs() override;
    // Opened while another program (a watch) holds the file: shown as last
    // saved, and saved only under another name.
    bool isReadOnly() const { return readOnly; }
    bool DeleteContents() override { return true; }

    // While its logs are followed the database file is held locked here, so
    // that another program cannot change it and the document's own saves
    // carry the lock to the file they write. False when another program
    // holds it; a file not saved yet is held from its first save.
    bool holdFile();
    void releaseFile() {
        heldFile.reset();
        holding = false;
    }

protected:
    bool DoOpenDocument(const wxString& path) override;
    bool DoSaveDocument(const wxString& path) override;

private:
    void replaceBook();
    // Save onto the file opened, which another program (an append by
    // trawlex-cli, say) may have changed since: the user chooses to save
    // elsewhere, to reload it, or to leave it.
    bool saveOverOpenedFile(const std::string& path);
    bool saveHeld(const std::string& path, ExclusiveFileLock& lock);
    void reloadFrom(const std::string& path);
    // The status bar says the database is read-only and who holds it.
    void showReadOnly();

    std::unique_ptr<RecordBook> recordBook;
    // The file the book came from or was last saved to, as it was then.
    std::string knownPath;
    FileIdentity knownFile;
    // The lock held while following (holdFile).
    std::unique_ptr<ExclusiveFileLock> heldFile;
    bool holding = false;  // between holdFile and releaseFile
    bool readOnly = false;

    wxDECLARE_DYNAMIC_CLASS(CTrawlexDoc);
};

// "Loading File...", "Saving File...", "Ready" in the first status pane, shown at once.
void showFrameStatus(const wxString& text);

}  // namespace trawlex
