/*
 * Builds the program's main window and manages what belongs to the window itself: its menus, extra
 * keys, toolbar, status bar, stored place, help window and the switch between list and chart. The
 * constructor assembles the bars, binds the handlers and then applies the stored place, which is
 * written back on closing. Menu commands with no binding here are left to other event handlers.
 * List and chart share one vertical sizer, and showing one hides the other. The help book and the
 * sample database are found through one common search.
 */
#include "desktop/app/MainFrame.h"

#include <filesystem>

#include <wx/accel.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/fs_zip.h>
#include <wx/html/helpctrl.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/srchctrl.h>
#include <wx/statusbr.h>
#include <wx/stdpaths.h>
#include <wx/toolbar.h>

#include "settings/HelpBookPlaces.h"
#include "settings/WindowPlace.h"
#include "desktop/app/CommandIds.h"
#include "desktop/app/ProgramIcon.h"
#include "desktop/app/TrawlexDocManager.h"
#include "desktop/app/ToolBarImages.h"
#include "desktop/app/WxMessages.h"
#include "desktop/app/WxText.h"
#include "views/BuiltInViews.h"

namespace trawlex {

namespace {

// The view-name pane is as wide as this text.
const char* const ViewNameWidthText = "View Namexxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx";
// Measured rather than displayed: buildStatusBar sizes the third field from it, with the trailing
// letters as slack. Lengthen it if the text shown in that field grows.
const char* const FollowingWidthText = "Following 99 logs, last line 00:00:00xx";

// In the menu texts an & marks the mnemonic letter, and what follows \t becomes the shortcut key,
// so a key given here needs no entry in buildAccelerators.
wxMenu* fileMenu() {
    auto* menu = new wxMenu;
    menu->Append(wxID_NEW, "&New\tCtrl+N", "Create a new document");
    menu->Append(wxID_OPEN, "&Open...\tCtrl+O", "Open an existing document");
    menu->Append(wxID_SAVE, "&Save\tCtrl+S", "Save the active document");
    menu->Append(wxID_SAVEAS, "Save &As...", "Save the active document with a new name");
    menu->AppendSeparator();
    menu->Append(wxID_PRINT, "&Print...\tCtrl+P", "Print the active document");
    menu->Append(wxID_PREVIEW, "Print Pre&view", "Display full pages");
    menu->Append(wxID_PRINT_SETUP, "P&rint Setup...", "Change the printer and printing options");
    menu->AppendSeparator();
    menu->Append(cmd::ExportView, "&Export View...", "Write the rows shown to a CSV, TSV, JSON or JSON lines file");
    menu->Append(cmd::ExportReport, "Expor&t Report...", "Write an HTML report of the database for the current filter");
    menu->AppendSeparator();
    // The recent files are inserted here by the file history.
    menu->Append(wxID_EXIT, "E&xit", "Quit the application; prompts to save documents");
    return menu;
}

// Cut and Paste appear here but stay greyed, because the constructor ties both ids to
// onUpdateEditCommand.
wxMenu* editMenu() {
    auto* menu = new wxMenu;
    menu->Append(wxID_UNDO, "&Undo\tCtrl+Z", "Undo the last action");
    menu->AppendSeparator();
    menu->Append(wxID_CUT, "Cu&t\tCtrl+X", "Cut the selection and put it on the Clipboard");
    menu->Append(wxID_COPY, "&Copy\tCtrl+C", "Copy the selection and put it on the Clipboard");
    menu->Append(wxID_PASTE, "&Paste\tCtrl+V", "Insert Clipboard contents");
    menu->AppendSeparator();
    menu->Append(wxID_SELECTALL, "Select &All\tCtrl+A", "Select every row of the list");
    menu->Append(cmd::Find, "&Find...\tCtrl+Shift+F", "Show only the rows that contain a text");
    return menu;
}

// One item per built-in view, in the order the table lists them.
wxMenu* builtInViewsMenu() {
    auto* menu = new wxMenu;
    // Ids run on from BuiltInViewFirst, so an item's id less that constant is the view's index in
    // builtInViewNames(): the third view gets 14002. A handler can rely on this as long as the
    // order here is the table's.
    int id = cmd::BuiltInViewFirst;
    for (const BuiltInViewName& view : builtInViewNames()) {
        // The reserved range 14000 to 14099 holds 100 views; a 101st would get no item rather than
        // take an id from outside the range.
        if (id > cmd::BuiltInViewLast) break;
        menu->Append(id++, toWx(view.name), "Show the built-in view " + toWx(view.name));
    }
    return menu;
}

// The check items are made without a tick. Those for the two bars get theirs from the
// onUpdateToggle handlers, which read the bars' real state.
wxMenu* viewMenu() {
    auto* menu = new wxMenu;
    menu->AppendCheckItem(cmd::ToggleToolBar, "&Toolbar", "Show or hide the toolbar");
    menu->AppendCheckItem(cmd::ToggleStatusBar, "Status &Bar", "Show or hide the status bar");
    menu->AppendSeparator();
    menu->Append(cmd::PreviousView, "&Previous View\tAlt+Left", "Go to previous view");
    menu->Append(cmd::NextView, "&Next View\tAlt+Right", "Go to next view");
    menu->AppendSeparator();
    menu->Append(cmd::RecordView, "&Record View...\tCtrl+R", "Choose a record view");
    menu->Append(cmd::SummaryView, "&Summary View...\tCtrl+T", "Choose a summary view");
    menu->Append(cmd::VisitsView, "&Visits View...\tCtrl+E", "Choose a visits view");
    menu->Append(cmd::TotalSummaryView, "Total Summar&y View", "Show the total summary");
    menu->AppendSubMenu(builtInViewsMenu(), "B&uilt-in Views", "Views every database offers");
    menu->Append(cmd::Details, "&Details\tCtrl+D", "Show the details of the selected row");
    menu->Append(cmd::VisitDetails, "V&isit Details\tCtrl+Shift+D", "Show the visit of the selected record");
    menu->Append(cmd::Barchart, "B&archart\tCtrl+B", "View bar chart");
    menu->AppendSeparator();
    menu->Append(cmd::SortOrder, "Sort Ord&er...\tCtrl+L", "Change the sort order of the view");
    menu->Append(cmd::ManageViews, "&Manage Views...\tCtrl+M", "Create, edit and delete views");
    menu->Append(cmd::KeepAsOwnView, "&Keep as Own View...", "Save a copy of the view shown with the database");
    menu->AppendSeparator();
    menu->AppendCheckItem(cmd::ShowCodesAsText, "Show HTTP &Codes as Text", "Show HTTP status codes as their texts");
    menu->AppendSeparator();
    menu->Append(cmd::Options, "&Options...", "Change the program options");
    return menu;
}

wxMenu* logMenu() {
    auto* menu = new wxMenu;
    menu->Append(cmd::ReadLog, "Read &Log...", "Read a log file into the database");
    menu->Append(cmd::RefreshDatabase, "&Refresh Database", "Refresh the stored analysis details for the database");
    menu->AppendSeparator();
    menu->Append(cmd::FollowLog, "Follo&w Log...", "Add the hits of a log as it grows, every few seconds");
    menu->Append(cmd::StopFollowing, "Stop Followin&g", "Stop following the logs");
    menu->AppendSeparator();
    menu->Append(cmd::Filter, "&Filter...\tCtrl+F", "Modify Filter settings");
    menu->AppendSeparator();
    menu->Append(cmd::DeleteRecords, "&Delete records\tDel", "Delete the selected records");
    return menu;
}

wxMenu* helpMenu() {
    auto* menu = new wxMenu;
    menu->Append(cmd::HelpTopics, "&Help Topics\tF1", "List Help topics");
    menu->Append(cmd::OpenSampleDatabase, "Open &Sample Database",
                 "Open a month of a sample site's traffic as a new untitled database");
    menu->AppendSeparator();
    menu->Append(wxID_ABOUT, "&About Trawlex...", "Display program information, version number and copyright");
    return menu;
}

}  // namespace

// The frame has no parent window, and its 1000 by 700 size holds only until a stored place is
// applied at the end.
CMainFrame::CMainFrame(wxDocManager* manager, const wxString& title)
    : wxDocParentFrame(manager, nullptr, wxID_ANY, title, wxDefaultPosition, wxSize(1000, 700)),
      panes(new wxBoxSizer(wxVERTICAL)) {
    // The frame owns the sizer from here on; panes remains as a plain pointer through which the
    // list and chart are added later.
    SetSizer(panes);
    SetIcons(programIcons());
    buildMenuBar();
    buildAccelerators();
    buildToolBar();
    buildStatusBar();
    Bind(wxEVT_MENU, &CMainFrame::onExit, this, wxID_EXIT);
    Bind(wxEVT_MENU, &CMainFrame::onHelpTopics, this, cmd::HelpTopics);
    Bind(wxEVT_MENU, &CMainFrame::onOpenSampleDatabase, this, cmd::OpenSampleDatabase);
    Bind(wxEVT_MENU, &CMainFrame::onToggleToolBar, this, cmd::ToggleToolBar);
    Bind(wxEVT_MENU, &CMainFrame::onToggleStatusBar, this, cmd::ToggleStatusBar);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::onUpdateToggleToolBar, this, cmd::ToggleToolBar);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::onUpdateToggleStatusBar, this, cmd::ToggleStatusBar);
    for (int id : {wxID_CUT, wxID_PASTE}) Bind(wxEVT_UPDATE_UI, &CMainFrame::onUpdateEditCommand, this, id);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::onClose, this);
    // Done last, so that the stored size replaces the default one and the bars already exist when
    // the window is resized or maximised. With nothing stored, the default size stays.
    restorePlace(*this, MainWindowKey);
}

namespace {

// Rectangles are in desktop coordinates shared by all displays: a screen to the right of one 1920
// wide starts at x = 1920, and one to the left has a negative x.
std::vector<ScreenRect> screens() {
    std::vector<ScreenRect> rects;
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
        const wxRect r = wxDisplay(i).GetGeometry();
        rects.push_back({r.x, r.y, r.width, r.height});
    }
    return rects;
}

}  // namespace

void CMainFrame::restorePlace(wxTopLevelWindow& window, const std::string& key) {
    const auto stored = readWindowPlace(key);
    if (!stored) return;
    // The stored place may come from a session with other monitors, so it is checked against the
    // displays attached now.
    const WindowPlace place = keepOnScreen(*stored, screens());
    window.SetSize(place.width, place.height);
    // Moves only when both coordinates were stored; otherwise the system's own placement stands.
    if (place.x && place.y) window.Move(*place.x, *place.y);
    // Maximising comes after the size and position are set, so that restoring the window down
    // returns it to them.
    if (place.maximised) window.Maximize(true);
}

void CMainFrame::storePlace(const wxTopLevelWindow& window, const std::string& key, bool withPosition) {
    // A maximised window keeps the size and place it comes back to.
    if (window.IsMaximized()) {
        // GetRect() would give the screen-filling size here, so the earlier record is written back
        // with just the flag changed. If there is none, 1000 by 700 without a position is stored.
        WindowPlace place = readWindowPlace(key).value_or(WindowPlace{.width = 1000, .height = 700});
        place.maximised = true;
        writeWindowPlace(key, place);
        return;
    }
    const wxRect r = window.GetRect();
    WindowPlace place{.width = r.width, .height = r.height};
    // Without this, x and y are not filled in and restorePlace leaves the placing to the system;
    // the help window is stored that way.
    if (withPosition) {
        place.x = r.x;
        place.y = r.y;
    }
    writeWindowPlace(key, place);
}

void CMainFrame::onClose(wxCloseEvent& event) {
    storePlace(*this, MainWindowKey, true);
    // Passes the event on to the document frame's own close handling, which asks about unsaved
    // documents and can refuse. The window would not close without it. The place has been stored
    // by then, even if the close is refused.
    event.Skip();
}

void CMainFrame::buildMenuBar() {
    auto* bar = new wxMenuBar;
    // Kept in a variable because the file history needs this menu again below; the menu bar owns
    // it once appended.
    wxMenu* file = fileMenu();
    bar->Append(file, "&File");
    bar->Append(editMenu(), "&Edit");
    bar->Append(viewMenu(), "&View");
    bar->Append(logMenu(), "&Log");
    bar->Append(helpMenu(), "&Help");
    SetMenuBar(bar);
    if (m_docManager) {
        // The recent files go between Print Setup's separator and Exit.
        m_docManager->FileHistoryUseMenu(file);
        // Registering the menu serves later additions to the history; the files already in it are
        // entered by this call.
        m_docManager->FileHistoryAddFilesToMenu(file);
    }
}

// The extra keys send the same ids as the menu items, so both routes reach the same handlers.
void CMainFrame::buildAccelerators() {
    // The keys the menu texts do not already carry.
    wxAcceleratorEntry keys[] = {
        {wxACCEL_CTRL, WXK_INSERT, wxID_COPY},     {wxACCEL_SHIFT, WXK_INSERT, wxID_PASTE},
        {wxACCEL_SHIFT, WXK_DELETE, wxID_CUT},     {wxACCEL_ALT, WXK_BACK, wxID_UNDO},
        {wxACCEL_NORMAL, WXK_F6, cmd::NextPane},   {wxACCEL_SHIFT, WXK_F6, cmd::PreviousPane},
    };
    // Setting a table replaces the frame's previous one, so further keys belong in the array
    // above, not in a second call. The table copies the entries, and the array may go out of
    // scope.
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(std::size(keys)), keys));
}

void CMainFrame::buildToolBar() {
    wxToolBar* bar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT | wxTB_DOCKABLE, 128);
    bar->SetToolBitmapSize(wxSize(16, 15));
    for (const ToolButton& button : toolButtons()) {
        // An id of 0 in the button table stands for a separator.
        if (button.id == 0) {
            bar->AddSeparator();
            continue;
        }
        // The tip serves twice, as the tool's label and as its tooltip.
        bar->AddTool(button.id, button.tip, toolBitmap(button), button.tip);
    }
    bar->AddSeparator();
    // Controls placed in a toolbar must be its children, hence bar as the parent. The height of -1
    // leaves the control its default height.
    find = new wxSearchCtrl(bar, cmd::FindField, wxString(), wxDefaultPosition, wxSize(220, -1));
    find->SetDescriptiveText("Find in the list");
    find->ShowCancelButton(true);
    find->SetToolTip("Show only the rows that contain this text (Ctrl+Shift+F; Escape clears)");
    bar->AddControl(find, "Find");
    // Lays out what has been added; tools or controls added later need another call to appear
    // properly.
    bar->Realize();
}

void CMainFrame::buildStatusBar() {
    // The message, the view's name, and the logs followed (empty when none).
    wxStatusBar* bar = CreateStatusBar(3);
    // The -1 lets the message field take the space left over, while the other two are measured in
    // the bar's own font plus 8 pixels. The number of widths must match the 3 given to
    // CreateStatusBar and SetStatusWidths.
    const int widths[] = {-1, bar->GetTextExtent(ViewNameWidthText).x + 8, bar->GetTextExtent(FollowingWidthText).x + 8};
    bar->SetStatusWidths(3, widths);
    bar->SetStatusText("Ready", 0);
}

// Expects a non-null pane and one call per frame, since an earlier list is not taken out of the
// sizer.
void CMainFrame::setListPane(wxWindow* pane) {
    list = pane;
    panes->Add(list, 1, wxEXPAND);
    Layout();
}

// Swaps the chart in for the list. A sizer gives hidden windows no space, so the visible pane
// fills the whole area after Layout(). A null pane changes nothing.
void CMainFrame::showChartPane(wxWindow* pane) {
    if (pane == nullptr) return;
    // A window may be in a sizer only once, so a pane that is already the chart is just shown
    // again.
    if (chart != pane) {
        // Detach() takes the former chart out of the layout without destroying it; its lifetime
        // stays with its owner.
        if (chart) panes->Detach(chart);
        chart = pane;
        panes->Add(chart, 1, wxEXPAND);
    }
    if (list) list->Hide();
    chart->Show();
    chartIsShown = true;
    Layout();
    chart->SetFocus();
}

// The chart is hidden but stays in the sizer, so showChartPane can bring the same pane back
// without adding it. Either pane may still be null here.
void CMainFrame::showListPane() {
    if (chart) chart->Hide();
    if (list) {
        list->Show();
        list->SetFocus();
    }
    chartIsShown = false;
    Layout();
}

// Close() raises the close event instead of destroying the window, so Exit goes through onClose
// and the document checks just as the window's close button does.
void CMainFrame::onExit(wxCommandEvent&) { Close(); }

#ifndef TRAWLEX_HELP_DIR_FROM_PROGRAM
// Each macro can be defined by the build; these fallbacks give findBesideBook something to pass
// when it is not.
#define TRAWLEX_HELP_DIR_FROM_PROGRAM ""
#endif
#ifndef TRAWLEX_HELP_DIR
#define TRAWLEX_HELP_DIR ""
#endif

namespace {

// Returns the first candidate place that exists, or an empty string when none does. If looked is
// given, it receives the full list of candidates, found or not, for use in an error message.
wxString findBesideBook(const char* name, wxArrayString* looked) {
    // The search starts from the program's own folder, so it does not depend on the directory the
    // program was started in.
    const std::filesystem::path program = fromWx(wxStandardPaths::Get().GetExecutablePath());
    const auto places = bookSidePlaces(name, program.parent_path(), TRAWLEX_HELP_DIR_FROM_PROGRAM, TRAWLEX_HELP_DIR);
    if (looked) {
        for (const std::filesystem::path& place : places) looked->Add(toWx(place.string()));
    }
    return toWx(firstExisting(places).string());
}

}  // namespace

wxString CMainFrame::findHelpBook(wxArrayString* looked) { return findBesideBook("Trawlex.htb", looked); }

wxString CMainFrame::findSampleDatabase(wxArrayString* looked) { return findBesideBook(SampleDatabaseName, looked); }

// The shipped file is never the document's file: it opens as an untitled
// copy, so Save asks where to keep it.
void CMainFrame::onOpenSampleDatabase(wxCommandEvent&) {
    wxArrayString looked;
    const wxString sample = findSampleDatabase(&looked);
    if (sample.empty()) {
        wxString where;
        for (const wxString& path : looked) where += "\n" + path;
        showMessage(fromWx("The sample database " + wxString(SampleDatabaseName) + " was not found. It was looked for here:" + where),
                    wxICON_ERROR);
        return;
    }
    // openCopy belongs to the program's own manager class, while the frame holds a base pointer. A
    // null or different manager makes the cast null, and nothing is opened.
    auto* manager = dynamic_cast<CTrawlexDocManager*>(m_docManager);
    if (manager && manager->openCopy(sample)) {
        SetStatusText("The sample database is open as an untitled copy: Save asks where to keep it.", 0);
    }
}

// The controller is made on first use and kept for later calls, but the book is looked up every
// time, so a book that has since gone missing is reported even then.
void CMainFrame::onHelpTopics(wxCommandEvent&) {
    wxArrayString looked;
    const wxString book = findHelpBook(&looked);
    if (book.empty()) {
        wxString where;
        for (const wxString& path : looked) where += "\n" + path;
        showMessage(fromWx("The help file Trawlex.htb was not found. It was looked for here:" + where), wxICON_ERROR);
        return;
    }
    // The help book is a zip archive, which wxFileSystem reads through this handler. It takes
    // ownership of the handler and keeps it, so one registration per run is enough.
    static bool zipHandler = false;
    if (!zipHandler) {
        wxFileSystem::AddHandler(new wxZipFSHandler);
        zipHandler = true;
    }
    static wxHtmlHelpController* help = nullptr;
    if (help == nullptr) {
        help = new wxHtmlHelpController(wxHF_DEFAULT_STYLE, this);
        if (!help->AddBook(wxFileName(book))) {
            // Dropping the controller after a failed load lets the next request start afresh
            // instead of showing an empty help window.
            delete help;
            help = nullptr;
            showMessage(fromWx("The help file " + book + " could not be read."), wxICON_ERROR);
            return;
        }
    }
    // Must be read before DisplayContents(), which creates the window. When help is already open
    // this is false, so its place is not reset and no second close handler is bound.
    const bool opening = help->GetFrame() == nullptr;
    help->DisplayContents();
    if (wxFrame* window = help->GetFrame(); window && opening) {
        // The help window keeps its size (the system places it).
        restorePlace(*window, HelpWindowKey);
        // The handler belongs to the window it captures, so the pointer is valid whenever it runs.
        // Skip() lets the help window's own close handling follow.
        window->Bind(wxEVT_CLOSE_WINDOW, [window](wxCloseEvent& event) {
            storePlace(*window, HelpWindowKey, false);
            event.Skip();
        });
    }
}

void CMainFrame::onToggleToolBar(wxCommandEvent&) {
    if (wxToolBar* bar = GetToolBar()) {
        bar->Show(!bar->IsShown());
        // Showing or hiding a bar does not by itself rearrange the frame; the size event makes the
        // panes take up or give back its space.
        SendSizeEvent();
    }
}

void CMainFrame::onToggleStatusBar(wxCommandEvent&) {
    if (wxStatusBar* bar = GetStatusBar()) {
        bar->Show(!bar->IsShown());
        SendSizeEvent();
    }
}

void CMainFrame::onUpdateToggleToolBar(wxUpdateUIEvent& event) {
    // Reads the bar itself rather than a remembered flag, so the tick stays right however the bar
    // was shown or hidden; with no bar there is no tick.
    event.Check(GetToolBar() && GetToolBar()->IsShown());
}

void CMainFrame::onUpdateToggleStatusBar(wxUpdateUIEvent& event) {
    event.Check(GetStatusBar() && GetStatusBar()->IsShown());
}

// Undo, Cut and Paste have no use in a list read from logs and stay disabled.
void CMainFrame::onUpdateEditCommand(wxUpdateUIEvent& event) { event.Enable(false); }

}  // namespace trawlex
