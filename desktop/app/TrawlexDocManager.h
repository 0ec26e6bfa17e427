// The document manager of a single-document program: New, Open and the
// recent files work on the one document object instead of closing it and
// making another, so a file that cannot be read leaves the open database as
// it was. The recent-file list (4 entries) lives beside the settings file.
#pragma once

#include <wx/docview.h>

namespace trawlex {

class CTrawlexDoc;

class CTrawlexDocManager : public wxDocManager {
public:
    CTrawlexDocManager();

    CTrawlexDoc* document() const;
    // Asks to save changes, then opens the file into the one document.
    bool openPath(const wxString& path);
    // Asks to save changes, then opens the file's database as a new untitled
    // one, leaving the file and the recent files untouched.
    bool openCopy(const wxString& path);
    // Asks to save changes, then starts an empty untitled database.
    bool newDocument();

    wxFileHistory* OnCreateFileHistory() override;
    wxString MakeNewDocumentName() override { return "Untitled"; }
    void AddFileToHistory(const wxString& file) override;
    void loadRecentFiles();
    void saveRecentFiles();

private:
    void onNew(wxCommandEvent& event);
    void onOpen(wxCommandEvent& event);
    void onRecentFile(wxCommandEvent& event);
};

}  // namespace trawlex
