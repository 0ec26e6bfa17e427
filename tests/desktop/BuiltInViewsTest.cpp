// The built-in views in the running program: listed after the database's
// own in the view choosers and in a menu of their own, shown with their
// time columns and measures, and kept as one's own view with the database.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/textdlg.h>

#include "book/RecordBook.h"
#include "desktop/app/CommandIds.h"
#include "desktop/app/TrawlexDoc.h"
#include "support/DialogControls.h"
#include "support/UiHarness.h"
#include "desktop/dialogs/SelectViewDlg.h"

namespace trawlex {
namespace {

using namespace uitest;

// Two days: a visit across midnight, one client with two agents.
std::vector<std::string> twoDays() {
    return {
        "10.0.0.1 - - [01/Mar/2024:23:50:00 +0000] \"GET /index.htm HTTP/1.0\" 200 1024 \"-\" \"Firefox\"",
        "10.0.0.1 - - [02/Mar/2024:00:10:00 +0000] \"GET /news.htm HTTP/1.0\" 200 1024 \"-\" \"Firefox\"",
        "10.0.0.2 - - [02/Mar/2024:09:00:00 +0000] \"GET /index.htm HTTP/1.0\" 200 1024 \"-\" \"Firefox\"",
        "10.0.0.2 - - [02/Mar/2024:09:01:00 +0000] \"GET /index.htm HTTP/1.0\" 200 1024 \"-\" \"Chrome\"",
    };
}

class BuiltInViews : public ::testing::Test {
protected:
    // Clearing the modified flag drops what an earlier test left, so that no question about
    // unsaved changes comes up on opening. The file is named after the running test, which gives
    // each test a database of its own.
    void SetUp() override {
        doc().Modify(false);
        path = makeDatabase(std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".twx",
                            twoDays());
        ASSERT_TRUE(openDatabase(path));
        postCommand(cmd::TotalSummaryView);
    }
    std::string path;
};

TEST_F(BuiltInViews, TheSummaryChooserListsThemAfterTheDatabasesOwn) {
    wxTEST_DIALOG(postCommand(cmd::SummaryView), Answer<SelectViewDlg>([](SelectViewDlg* d) {
                      EXPECT_EQ(items(d, SelectViewDlg::IdViewList),
                                (std::vector<std::string>{"File Summary", "Domain Referrer Summary",
                                                          "Domain Summary by File", "Days", "Hours of the Day",
                                                          "Weekdays", "Months", "Browsers", "Operating Systems",
                                                          "Devices", "Crawlers", "Countries"}));
                      // Selections count from 0. Items 0 to 2 are the database's own views, so 3
                      // is the first built-in one, "Days".
                      d->viewList()->SetSelection(3);
                      return wxID_OK;
                  }));
    ASSERT_NE(book().currentView, nullptr);
    EXPECT_EQ(book().currentView->name, "Days");
    EXPECT_EQ(headings(), (std::vector<std::string>{"Day", "Hits", "Visits", "Visitors", "Total KBytes", "Order"}));
    EXPECT_EQ(itemTexts(0), (std::vector<std::string>{"01/03/2024", "1", "1", "1", "1", "2"}));
    // 10.0.0.2 makes one visit with two agents: two visitors.
    EXPECT_EQ(itemTexts(1), (std::vector<std::string>{"02/03/2024", "3", "1", "3", "3", "1"}));
    EXPECT_EQ(statusText(1), "Days");
}

TEST_F(BuiltInViews, TheMenuShowsOneAtOnceAndItCanBeKeptAsOnesOwn) {
    // The menu ids follow the order of the built-in views from BuiltInViewFirst: + 0 is "Days" and
    // + 1 is "Hours of the Day".
    postCommand(cmd::BuiltInViewFirst + 1);
    ASSERT_EQ(book().currentViewType, ViewType::Summary);
    EXPECT_EQ(book().currentView->name, "Hours of the Day");
    EXPECT_EQ(headings().front(), "Hour");
    // Rows go by the hour and not by the time in the log, which begins at 23:50: the hit at 00:10
    // comes first.
    EXPECT_EQ(itemTexts(0).front(), "00");
    // Showing a built-in view is no change to the database. Keeping it under a name, below, is one
    // and has to be saved.
    EXPECT_FALSE(doc().IsModified());

    wxTEST_DIALOG(postCommand(cmd::KeepAsOwnView), Answer<wxTextEntryDialog>([](wxTextEntryDialog* d) {
                      EXPECT_EQ(fromWx(d->GetValue()), "Hours of the Day");
                      d->SetValue("My Hours");
                      return wxID_OK;
                  }));
    EXPECT_EQ(book().currentView->name, "My Hours");
    EXPECT_TRUE(doc().IsModified());
    postCommand(wxID_SAVE);
    // Another database is opened in between, so that the view found afterwards must have been read
    // from the saved file and not left over in memory.
    ASSERT_TRUE(openDatabase(makeDatabase("other.twx", twoDays())));
    ASSERT_TRUE(openDatabase(path));
    const ViewPtr kept =
        RecordBook::findView(book().viewsByType[static_cast<std::size_t>(ViewType::Summary)], "My Hours");
    ASSERT_NE(kept, nullptr);
    // The name alone would not show that the content was kept; the first column does.
    EXPECT_EQ(kept->columns.front(), ColumnId::Hour);
}

}  // namespace
}  // namespace trawlex
