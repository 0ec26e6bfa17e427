#include "desktop/app/RecentFilesHistory.h"

#include <wx/filename.h>
#include <wx/menu.h>

namespace trawlex {

namespace {

// "&1 site.twx": the number is the entry's key. A file in the newest entry's
// folder is named alone, any other by its whole path (the status bar shows
// the whole path of each). An "&" of the name is doubled so that it shows and
// is not taken for a key.
wxString entryLabel(size_t index, const wxString& path, const wxString& newest) {
    const wxFileName file(path);
    wxString shown = file.GetPath() == wxFileName(newest).GetPath() ? file.GetFullName() : path;
    shown.Replace("&", "&&");
    return wxString::Format("&%zu %s", index + 1, shown);
}

}  // namespace

void RecentFilesHistory::UseMenu(wxMenu* fileMenu) {
    // The base class is not told of the menu: it would append to it.
    if (menu == fileMenu) return;
    removeEntries();
    menu = fileMenu;
}

void RecentFilesHistory::RemoveMenu(wxMenu* fileMenu) {
    if (menu != fileMenu) return;
    removeEntries();
    menu = nullptr;
}

void RecentFilesHistory::AddFileToHistory(const wxString& file) {
    wxFileHistory::AddFileToHistory(file);
    refreshMenu();
}

void RecentFilesHistory::RemoveFileFromHistory(size_t i) {
    wxFileHistory::RemoveFileFromHistory(i);
    refreshMenu();
}

void RecentFilesHistory::Load(const wxConfigBase& config) {
    wxFileHistory::Load(config);
    refreshMenu();
}

void RecentFilesHistory::removeEntries() {
    if (menu == nullptr) return;
    for (int i = 0; i < GetMaxFiles(); ++i) {
        if (wxMenuItem* item = menu->FindChildItem(GetBaseId() + i)) menu->Destroy(item);
    }
    if (separator) menu->Destroy(separator);
    separator = nullptr;
}

void RecentFilesHistory::refreshMenu() {
    if (menu == nullptr) return;
    removeEntries();
    if (GetCount() == 0) return;
    // Above Exit when the menu has it, else at the end.
    size_t at = menu->GetMenuItemCount();
    if (size_t exit = 0; menu->FindChildItem(wxID_EXIT, &exit)) at = exit;
    for (size_t i = 0; i < GetCount(); ++i) {
        menu->Insert(at++, GetBaseId() + static_cast<int>(i), entryLabel(i, GetHistoryFile(i), GetHistoryFile(0)), GetHistoryFile(i));
    }
    if (at < menu->GetMenuItemCount()) separator = menu->InsertSeparator(at);
}

}  // namespace trawlex
