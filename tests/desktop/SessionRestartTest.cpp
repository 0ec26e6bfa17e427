// What a second start of the program finds from the first: the last
// database reopened, a widened column at its new width, codes as text, and
// the recent-file list. The test command runs the FirstRun tests, ends the
// program, then starts it again for the SecondRun tests on the same settings.
#include <gtest/gtest.h>

#include <filesystem>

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
