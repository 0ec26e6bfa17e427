// The recent-file list of the File menu. The toolkit's own list appends its
// entries at the end of the menu (below Exit) and adds them a second time
// when it is loaded and then asked to fill the menu; this one keeps exactly
// one entry per file, newest first, between the separator before it and Exit,
// with a separator of its own above Exit while there are entries.
#pragma once

#include <wx/filehistory.h>

class wxMenu;
class wxMenuItem;

namespace trawlex {

class RecentFilesHistory : public wxFileHistory {
public:
    explicit RecentFilesHistory(size_t maxFiles) : wxFileHistory(maxFiles) {}

    void UseMenu(wxMenu* menu) override;
    void RemoveMenu(wxMenu* menu) override;
    void AddFileToHistory(const wxString& file) override;
    void RemoveFileFromHistory(size_t i) override;
    void Load(const wxConfigBase& config) override;
    void AddFilesToMenu() override { refreshMenu(); }
    void AddFilesToMenu(wxMenu*) override { refreshMenu(); }

private:
    // Takes the entries out of the menu and puts the current ones back.
    void refreshMenu();
    void removeEntries();

    wxMenu* menu = nullptr;
    wxMenuItem* separator = nullptr;
};

}  // namespace trawlex
