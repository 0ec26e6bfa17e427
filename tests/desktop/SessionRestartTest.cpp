// What a second start of the program finds from the first: the last
// database reopened, a widened column at its new width, codes as text, and
// the recent-file list. The test command runs the FirstRun tests, ends the
// program, then starts it again for the SecondRun tests on the same settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/menu.h>

#include "book/RecordBook.h"
#include "desktop/app/CommandIds.h"
#include "desktop/app/MainFrame.h"
#include "desktop/list/MainList.h"
#include "desktop/app/TrawlexDoc.h"
#include "desktop/app/TrawlexDocManager.h"
#include "desktop/app/TrawlexApp.h"
#include "desktop/list/TrawlexView.h"
#include "desktop/app/WxText.h"
#include "support/UiHarness.h"
#include "views/ColumnTable.h"

namespace trawlex {
namespace {

using namespace uitest;

std::string savedPath() { return (std::filesystem::path(scratchFolder()) / "kept.twx").string(); }

constexpr int WidenedFile = 333;

TEST(SessionFirstRun, WorksOnADatabaseAndSavesIt) {
    const std::string other = makeDatabase("other.twx", pageHits(5, 2));
    const std::string source = makeDatabase("source.twx", pageHits(30, 3));
    ASSERT_TRUE(openDatabase(other));
    ASSERT_TRUE(openDatabase(source));
    postCommand(cmd::ShowCodesAsText);
    wxTEST_DIALOG(postCommand(cmd::SummaryView), ChooseView("File Summary"));
    list().SetColumnWidth(0, WidenedFile);
    wxTEST_DIALOG(postCommand(wxID_SAVEAS), ChooseFile(savedPath()));
    ASSERT_EQ(fromWx(doc().GetFilename()), savedPath());
    // The width is taken from the list by the next view-choosing command and
    // written when the program ends.
    postCommand(cmd::TotalSummaryView);
    EXPECT_EQ(columnInfo(ColumnId::File).width, WidenedFile);
}

TEST(SessionSecondRun, FindsTheLastDatabaseReopened) {
    EXPECT_EQ(fromWx(doc().GetFilename()), savedPath());
    EXPECT_EQ(book().records.size(), 30u);
    EXPECT_FALSE(doc().IsModified());
}

TEST(SessionSecondRun, FindsTheWidenedColumnInEveryView) {
    EXPECT_EQ(columnInfo(ColumnId::File).width, WidenedFile);
    wxTEST_DIALOG(postCommand(cmd::RecordView), ChooseView("Default Records"));
    EXPECT_EQ(list().GetColumnWidth(1), WidenedFile);  // Date, File, ...
}

TEST(SessionSecondRun, FindsCodesShownAsText) {
    EXPECT_TRUE(commandChecked(cmd::ShowCodesAsText));
    postCommand(cmd::ShowCodesAsText);
}

// The File menu's items from the separator before the recent files down:
// one text per item ("-" for a separator, the label of any other).
std::vector<std::string> fileMenuTail() {
    wxMenu* file = frame().GetMenuBar()->GetMenu(0);
    std::vector<std::string> items;
    for (const wxMenuItem* item : file->GetMenuItems()) {
        items.push_back(item->IsSeparator() ? "-" : fromWx(item->GetItemLabelText()));
    }
    const auto exportReport = std::find(items.begin(), items.end(), "Export Report...");
    return exportReport == items.end() ? items : std::vector<std::string>(exportReport + 1, items.end());
}

TEST(SessionSecondRun, ListsEachRecentFileOnceAboveExit) {
    // Files in the newest one's folder are named alone.
    const std::vector<std::string> expected = {"-", "1 kept.twx", "2 source.twx", "3 other.twx", "-", "Exit"};
    EXPECT_EQ(fileMenuTail(), expected);
    // Opening one moves it to the top; it is still listed once.
    postCommand(wxID_FILE2);
    const std::vector<std::string> reordered = {"-", "1 source.twx", "2 kept.twx", "3 other.twx", "-", "Exit"};
    EXPECT_EQ(fileMenuTail(), reordered);
    postCommand(wxID_FILE2);
    EXPECT_EQ(fromWx(doc().GetFilename()), savedPath());
}

TEST(SessionSecondRun, FindsTheRecentFilesNewestFirst) {
    CTrawlexDocManager& documents = *app().documents();
    ASSERT_EQ(documents.GetHistoryFilesCount(), 3u);
    EXPECT_EQ(fromWx(documents.GetHistoryFile(0)), savedPath());
    EXPECT_TRUE(fromWx(documents.GetHistoryFile(1)).ends_with("source.twx"));
    EXPECT_TRUE(fromWx(documents.GetHistoryFile(2)).ends_with("other.twx"));
    // Choosing one from the File menu opens it.
    postCommand(wxID_FILE3);
    EXPECT_TRUE(fromWx(doc().GetFilename()).ends_with("other.twx"));
    EXPECT_EQ(book().records.size(), 5u);
    wxMenuBar* bar = frame().GetMenuBar();
    EXPECT_NE(bar->FindItem(wxID_FILE1), nullptr);
}

}  // namespace
}  // namespace trawlex
