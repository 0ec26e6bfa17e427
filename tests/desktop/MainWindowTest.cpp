// The main window as a user first meets it: its menus with their command ids
// and keys, the tool bar, the status bar panes, and the commands that are not
// available yet staying disabled.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>

#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include "desktop/app/CommandIds.h"
#include "desktop/app/MainFrame.h"
#include "desktop/app/WxText.h"
#include "desktop/list/MainList.h"
#include "views/ColumnTable.h"
#include "support/UiHarness.h"

namespace trawlex {
namespace {

using namespace uitest;

struct MenuEntry {
    const char* menu;
    int id;
    const char* label;  // with its key after a tab, as the menu shows it
};

const MenuEntry menuEntries[] = {
    {"&File", wxID_NEW, "&New\tCtrl+N"},
    {"&File", wxID_OPEN, "&Open...\tCtrl+O"},
    {"&File", wxID_SAVE, "&Save\tCtrl+S"},
    {"&File", wxID_SAVEAS, "Save &As..."},
    {"&File", wxID_PRINT, "&Print...\tCtrl+P"},
    {"&File", wxID_PREVIEW, "Print Pre&view"},
    {"&File", wxID_PRINT_SETUP, "P&rint Setup..."},
    {"&File", wxID_EXIT, "E&xit"},
    {"&Edit", wxID_UNDO, "&Undo\tCtrl+Z"},
    {"&Edit", wxID_CUT, "Cu&t\tCtrl+X"},
    {"&Edit", wxID_COPY, "&Copy\tCtrl+C"},
    {"&Edit", wxID_PASTE, "&Paste\tCtrl+V"},
    {"&View", cmd::ToggleToolBar, "&Toolbar"},
    {"&View", cmd::ToggleStatusBar, "Status &Bar"},
    {"&View", cmd::idOf(32817), "&Previous View\tAlt+Left"},
    {"&View", cmd::idOf(32818), "&Next View\tAlt+Right"},
    {"&View", cmd::idOf(32777), "&Record View...\tCtrl+R"},
    {"&View", cmd::idOf(32778), "&Summary View...\tCtrl+T"},
    {"&View", cmd::idOf(32813), "&Visits View...\tCtrl+E"},
    {"&View", cmd::idOf(32812), "Total Summar&y View"},
    {"&View", cmd::idOf(59411), "&Details\tCtrl+D"},
    {"&View", cmd::idOf(32815), "V&isit Details\tCtrl+Shift+D"},
    {"&View", cmd::idOf(32809), "B&archart\tCtrl+B"},
    {"&View", cmd::idOf(32783), "Sort Ord&er...\tCtrl+L"},
    {"&View", cmd::idOf(32790), "&Manage Views...\tCtrl+M"},
    {"&View", cmd::idOf(32781), "Show HTTP &Codes as Text"},
    {"&View", cmd::idOf(32811), "&Options..."},
    {"&Log", cmd::idOf(32771), "Read &Log..."},
    {"&Log", cmd::idOf(32822), "&Refresh Database"},
    {"&Log", cmd::idOf(32840), "Follo&w Log..."},
    {"&Log", cmd::idOf(32841), "Stop Followin&g"},
    {"&Log", cmd::idOf(32776), "&Filter...\tCtrl+F"},
    {"&Log", cmd::idOf(32782), "&Delete records\tDel"},
    {"&Help", cmd::idOf(32786), "&Help Topics\tF1"},
    {"&Help", cmd::OpenSampleDatabase, "Open &Sample Database"},
    {"&Help", wxID_ABOUT, "&About Trawlex..."},
};

TEST(MainWindow, IsShownTitledAfterTheProgram) {
    EXPECT_TRUE(frame().IsShown());
    EXPECT_EQ(fromWx(frame().GetTitle()), "Untitled - Trawlex");
}

TEST(MainWindow, MenusHoldEveryCommandUnderItsIdAndKeys) {
    wxMenuBar* bar = frame().GetMenuBar();
    ASSERT_NE(bar, nullptr);
    for (const MenuEntry& entry : menuEntries) {
        const int menu = bar->FindMenu(entry.menu);
        ASSERT_NE(menu, wxNOT_FOUND) << entry.menu;
        wxMenuItem* item = bar->GetMenu(static_cast<size_t>(menu))->FindChildItem(entry.id);
        ASSERT_NE(item, nullptr) << entry.label;
        EXPECT_EQ(fromWx(item->GetItemLabel()), entry.label);
    }
}

// The letter after "&" in a label, upper-cased; 0 when it has none.
char mnemonic(const wxString& label) {
    const int at = label.Find('&');
    if (at == wxNOT_FOUND || static_cast<size_t>(at + 1) >= label.size()) return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(label[static_cast<size_t>(at + 1)].GetValue())));
}

// Every item can be reached with Alt and letters: each carries a mnemonic,
// unlike the others of its menu. (The built-in views' submenu is walked
// with the arrow keys: its names are the views'.)
void expectMnemonicsUnique(wxMenu& menu, const std::string& where) {
    std::map<char, std::string> taken;
    for (wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSeparator()) continue;
        if (item->GetId() >= cmd::BuiltInViewFirst && item->GetId() <= cmd::BuiltInViewLast) continue;
        const std::string label = fromWx(item->GetItemLabel());
        const char key = mnemonic(item->GetItemLabel());
        EXPECT_NE(key, 0) << where << ": " << label;
        if (key != 0) {
            const auto [at, fresh] = taken.emplace(key, label);
            EXPECT_TRUE(fresh) << where << ": " << label << " and " << at->second << " share &" << key;
        }
        if (wxMenu* sub = item->GetSubMenu()) expectMnemonicsUnique(*sub, where + " > " + label);
    }
}

TEST(MainWindow, EveryMenuCommandHasItsOwnMnemonic) {
    wxMenuBar* bar = frame().GetMenuBar();
    ASSERT_NE(bar, nullptr);
    std::map<char, std::string> titles;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        const wxString title = bar->GetMenuLabel(i);
        const char key = mnemonic(title);
        EXPECT_NE(key, 0) << fromWx(title);
        EXPECT_TRUE(titles.emplace(key, fromWx(title)).second) << fromWx(title);
        expectMnemonicsUnique(*bar->GetMenu(i), fromWx(title));
    }
}

TEST(MainWindow, ToolBarButtonsComeInTheirOrder) {
    wxToolBar* bar = frame().GetToolBar();
    ASSERT_NE(bar, nullptr);
    const std::vector<int> expected{wxID_NEW,        wxID_OPEN,       wxID_SAVE,      -1,
                                    cmd::Filter,     cmd::ManageViews, cmd::SortOrder, -1,
                                    cmd::RecordView, cmd::SummaryView, cmd::VisitsView, -1,
                                    cmd::PreviousView, cmd::NextView, -1,
                                    cmd::Barchart,   -1,
                                    cmd::Details,    cmd::VisitDetails, -1,
                                    cmd::HelpTopics, -1,
                                    cmd::FindField};
    std::vector<int> ids;
    for (size_t i = 0; i < bar->GetToolsCount(); ++i) {
        const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(i));
        ids.push_back(tool->IsSeparator() ? -1 : tool->GetId());
        // The find field is a control, not a button with an image.
        if (tool->IsButton()) {
            EXPECT_EQ(tool->GetNormalBitmap().GetWidth(), 16) << tool->GetId();
            EXPECT_EQ(tool->GetNormalBitmap().GetHeight(), 15) << tool->GetId();
        }
    }
    EXPECT_EQ(ids, expected);
}

TEST(MainWindow, StatusBarHasAMessagePaneAViewNamePaneAndAFollowingPane) {
    wxStatusBar* bar = frame().GetStatusBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetFieldsCount(), 3);
    // The third says which logs are followed (Log > Follow Log...): none yet.
    EXPECT_EQ(statusText(2), "");
    wxRect following;
    ASSERT_TRUE(bar->GetFieldRect(2, following));
    EXPECT_GE(following.width, bar->GetTextExtent("Following 2 logs, last line 12:00:00").x);
    EXPECT_EQ(statusText(0), "Ready");
    // The second pane is wide enough for about forty characters.
    wxRect pane;
    ASSERT_TRUE(bar->GetFieldRect(1, pane));
    EXPECT_GE(pane.width, bar->GetTextExtent(wxString('x', 40)).x);
    EXPECT_EQ(statusText(1), "Total Summary");
}

TEST(MainWindow, CommandsWithoutAUseStayDisabled) {
    for (int id : {wxID_UNDO, wxID_CUT, wxID_COPY, wxID_PASTE}) {
        EXPECT_FALSE(commandEnabled(id)) << id;
    }
}

TEST(MainWindow, ToolBarAndStatusBarToggleFromTheViewMenu) {
    EXPECT_TRUE(commandChecked(cmd::ToggleToolBar));
    postCommand(cmd::ToggleToolBar);
    EXPECT_FALSE(frame().GetToolBar()->IsShown());
    EXPECT_FALSE(commandChecked(cmd::ToggleToolBar));
    postCommand(cmd::ToggleToolBar);
    EXPECT_TRUE(frame().GetToolBar()->IsShown());

    postCommand(cmd::ToggleStatusBar);
    EXPECT_FALSE(frame().GetStatusBar()->IsShown());
    postCommand(cmd::ToggleStatusBar);
    EXPECT_TRUE(frame().GetStatusBar()->IsShown());
}

}  // namespace
}  // namespace trawlex

namespace trawlex {
namespace {

// The default width of each column fits its heading and, for counts, the
// figures of a large database (a byte total of hundreds of gigabytes, counts
// of millions), in the font the list shows them in.
TEST(MainWindow, DefaultColumnWidthsFitTheirHeadingsAndLargeFigures) {
    resetColumnTable();
    const int padding = 16;  // the list's cell margins and the heading's sort arrow room
    for (uint32_t i = 0; i < ColumnCount; ++i) {
        const ColumnId column = static_cast<ColumnId>(i);
        const ColumnInfo& info = columnInfo(column);
        const int heading = uitest::list().GetTextExtent(toWx(info.heading)).GetWidth();
        EXPECT_LE(heading + padding, info.width) << info.heading;
        std::string figure;
        switch (column) {
            case ColumnId::Bytes: figure = "999,999,999,999"; break;
            case ColumnId::Hits:
            case ColumnId::Order:
            case ColumnId::MonthlyAvHits:
            case ColumnId::DailyAvHits: figure = "99,999,999"; break;
            case ColumnId::TotalKBytes:
            case ColumnId::MonthlyAvKBytes:
            case ColumnId::DailyAvKBytes: figure = "999,999,999"; break;
            default: break;
        }
        if (!figure.empty()) {
            EXPECT_LE(uitest::list().GetTextExtent(toWx(figure)).GetWidth() + padding, info.width) << info.heading;
        }
    }
}

}  // namespace
}  // namespace trawlex
