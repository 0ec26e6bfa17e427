// The main window: the menu, the accelerator keys, the dockable tool bar, the
// status bar with the view-name pane, and the main pane, which shows the list
// or, once a chart is asked for, the chart.
#pragma once

#include <string>

#include <wx/docview.h>

class wxBoxSizer;
class wxSearchCtrl;
class wxToolBar;

namespace trawlex {

class CMainFrame : public wxDocParentFrame {
public:
    CMainFrame(wxDocManager* manager, const wxString& title);

    // The list view's window becomes the main pane.
    void setListPane(wxWindow* list);
    // The chart takes the main pane's place; the list is hidden, not destroyed.
    void showChartPane(wxWindow* chart);
    // The list comes back; the chart is hidden.
    void showListPane();
    bool chartShown() const { return chartIsShown; }
    wxWindow* listPane() const { return list; }
    wxWindow* chartPane() const { return chart; }
    // The tool bar's find field.
    wxSearchCtrl* findField() const { return find; }

    // The help book (Trawlex.htb): beside the program, else the installed copy.
    static wxString findHelpBook(wxArrayString* looked = nullptr);
    // The sample database shipped beside the help book; empty when none is.
    static wxString findSampleDatabase(wxArrayString* looked = nullptr);

    // A window's size, position and maximised state in the settings under
    // `key`; a position on no screen now is not taken.
    static void restorePlace(wxTopLevelWindow& window, const std::string& key);
    static void storePlace(const wxTopLevelWindow& window, const std::string& key, bool withPosition);
    static constexpr const char* MainWindowKey = "MainWindow";
    static constexpr const char* HelpWindowKey = "HelpWindow";

private:
    void buildMenuBar();
    void buildAccelerators();
    void buildToolBar();
    void buildStatusBar();
    void onExit(wxCommandEvent& event);
    void onHelpTopics(wxCommandEvent& event);
    void onOpenSampleDatabase(wxCommandEvent& event);
    void onToggleToolBar(wxCommandEvent& event);
    void onToggleStatusBar(wxCommandEvent& event);
    void onUpdateToggleToolBar(wxUpdateUIEvent& event);
    void onUpdateToggleStatusBar(wxUpdateUIEvent& event);
    void onUpdateEditCommand(wxUpdateUIEvent& event);
    void onClose(wxCloseEvent& event);

    wxBoxSizer* panes;
    wxWindow* list = nullptr;
    wxWindow* chart = nullptr;
    wxSearchCtrl* find = nullptr;
    bool chartIsShown = false;
};

}  // namespace trawlex
