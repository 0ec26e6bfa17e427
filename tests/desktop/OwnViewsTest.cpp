// Views of the user's own in the running program: made in the View Manager
// with chosen columns, given a reversed sort order, saved with the database
// and found again after it is opened once more.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/RecordBook.h"
#include "desktop/app/CommandIds.h"
#include "desktop/app/TrawlexDoc.h"
#include "support/DialogControls.h"
#include "support/UiHarness.h"
#include "desktop/dialogs/SortOrderDlg.h"
#include "desktop/dialogs/ViewColumnsDlg.h"
#include "desktop/dialogs/ViewManagerDlg.h"

namespace trawlex {
namespace {

using namespace uitest;
using M = ViewManagerDlg;
using E = ViewColumnsDlg;
using S = SortOrderDlg;

std::string hit(int n, int code, const char* agent) {
    return "10.0.0." + std::to_string(n) + " - - [01/Mar/2024:10:" + (n < 10 ? "0" : "") + std::to_string(n) +
           ":00 +0000] \"GET /p" + std::to_string(n) + ".htm HTTP/1.1\" " + std::to_string(code) + " 100 \"-\" \"" +
           agent + "\"";
}

// Three hits of 200 by Alpha, two of 404 by Beta, one of 200 by Beta.
std::vector<std::string> agentsAndCodes() {
    // Grouped by code and agent, these make groups of 3, 2 and 1 hits. No two counts are equal, so
    // a sort by hits has just one right order, forwards or reversed.
    return {hit(1, 200, "Alpha/1"), hit(2, 404, "Beta/2"), hit(3, 200, "Alpha/1"),
            hit(4, 200, "Beta/2"),  hit(5, 404, "Beta/2"), hit(6, 200, "Alpha/1")};
}

// Counts the rows of the book, not the items of the list, because the list goes on past the rows
// to its totals. Hits must be the first column of the view shown.
std::vector<std::string> hitsColumn() {
    std::vector<std::string> hits;
    const long rows = static_cast<long>(book().rows.size());
    for (long item = 0; item < rows; ++item) hits.push_back(itemTexts(item).at(0));
    return hits;
}

// Looks only among the summary views of the database now open; the tests take a null result to
// mean that it has no view of that name.
ViewPtr summaryNamed(const std::string& name) {
    return RecordBook::findView(book().viewsByType[static_cast<std::size_t>(ViewType::Summary)], name);
}

class OwnViews : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears the changed mark an earlier test may have left, so that opening the next database
        // raises no question about unsaved changes.
        doc().Modify(false);
        // A file of its own per test: opening the file already open would only
        // bring its document forward.
        path = makeDatabase(std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".twx",
                            agentsAndCodes());
        // A failure here ends SetUp, and GoogleTest then skips the test body.
        ASSERT_TRUE(openDatabase(path));
        // An opened database keeps the type of view shown before; start from the total summary.
        postCommand(cmd::TotalSummaryView);
    }
    // Kept for the test that opens another database and then comes back to this one.
    std::string path;
};

TEST_F(OwnViews, ASummaryOfTheUsersOwnIsSavedWithTheDatabaseAndFoundAgain) {
    // The expected dialogs are listed in the order they open, not the order they close: the
    // manager, the column dialog it starts, then the two messages raised from inside that one.
    wxTEST_DIALOG(postCommand(cmd::ManageViews),
                  Answer<M>([](M* d) {
                      EXPECT_EQ(chosenText(d, M::IdType), "Total Summary");
                      choose(d, M::IdType, "Summary");
                      EXPECT_EQ(items(d, M::IdNames), (std::vector<std::string>{
                                                          "Domain Referrer Summary", "Domain Summary by File",
                                                          "File Summary"}));
                      // The column dialog runs inside this press, so the second handler and both
                      // messages are over before the next line looks at the names.
                      press(d, M::IdNew);
                      // The names are sorted without regard to case: by plain character codes
                      // "agents" (a is 97) would come after "Domain" (D is 68).
                      EXPECT_EQ(items(d, M::IdNames),
                                (std::vector<std::string>{"agents by code", "Domain Referrer Summary",
                                                          "Domain Summary by File", "File Summary"}));
                      return press(d, wxID_OK);
                  }),
                  Answer<E>([](E* d) {
                      EXPECT_EQ(text(d, E::IdType), "Summary");
                      EXPECT_EQ(items(d, E::IdCurrent), (std::vector<std::string>{"Hits", "Order"}));
                      pick(d, E::IdAvailable, {"Code"});
                      press(d, E::IdAdd);
                      pick(d, E::IdAvailable, {"User Agent"});
                      press(d, E::IdAdd);
                      // Hits cannot be taken out. The attempt brings the first message, and the
                      // headings checked later still begin with Hits.
                      pick(d, E::IdCurrent, {"Hits"});
                      press(d, E::IdRemove);
                      // Without a name, OK brings the second message and leaves the dialog open,
                      // so it gives no closing code; the same dialog accepts OK once the name is
                      // typed.
                      EXPECT_EQ(press(d, wxID_OK), wxID_NONE);
                      type(d, E::IdName, "agents by code");
                      return press(d, wxID_OK);
                  }),
                  ExpectMessage(wxOK, "The Hits field is required in this type of view"),
                  ExpectMessage(wxOK, "You must provide a name for the view"));
    // Closing the manager with OK has also made the new view the current one; nothing else chose
    // it.
    ASSERT_EQ(book().currentViewType, ViewType::Summary);
    ASSERT_NE(book().currentView, nullptr);
    EXPECT_EQ(book().currentView->name, "agents by code");
    EXPECT_EQ(headings(), (std::vector<std::string>{"Hits", "Order", "Code", "User Agent"}));
    EXPECT_EQ(statusText(1), "agents by code");
    // The largest group comes first: 3 of 200 by Alpha, 2 of 404 by Beta, 1 of 200 by Beta.
    EXPECT_EQ(hitsColumn(), (std::vector<std::string>{"3", "2", "1"}));

    wxTEST_DIALOG(postCommand(cmd::SortOrder), Answer<S>([](S* d) {
                      EXPECT_EQ(items(d, S::IdKeys), (std::vector<std::string>{"Hits", "Order", "Code", "User Agent"}));
                      check(d, S::IdReverse, true);
                      return press(d, wxID_OK);
                  }));
    // The flag is set on the view at once, although the rows on screen are not yet in the new
    // order.
    EXPECT_TRUE(book().currentView->reverse);
    // The order counts from the next time the rows are built.
    wxTEST_DIALOG(postCommand(cmd::SummaryView), ChooseView("agents by code"));
    EXPECT_EQ(hitsColumn(), (std::vector<std::string>{"1", "2", "3"}));

    postCommand(wxID_SAVE);
    EXPECT_FALSE(doc().IsModified());
    // The second database holds the same hits but not the view. This shows that views belong to a
    // database, so the one found after reopening must have come from the saved file.
    ASSERT_TRUE(openDatabase(makeDatabase("other.twx", agentsAndCodes())));
    ASSERT_EQ(summaryNamed("agents by code"), nullptr);

    ASSERT_TRUE(openDatabase(path));
    const ViewPtr found = summaryNamed("agents by code");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->columns, (std::vector<ColumnId>{ColumnId::Hits, ColumnId::Order, ColumnId::Code,
                                                     ColumnId::UserAgent}));
    EXPECT_TRUE(found->reverse);
    // The view is chosen by name because opening a database does not by itself select it.
    wxTEST_DIALOG(postCommand(cmd::SummaryView), ChooseView("agents by code"));
    EXPECT_EQ(headings(), (std::vector<std::string>{"Hits", "Order", "Code", "User Agent"}));
    EXPECT_EQ(hitsColumn(), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(OwnViews, TheOnlyVisitsViewStaysAndTotalSummaryCannotBeDeleted) {
    wxTEST_DIALOG(postCommand(cmd::ManageViews),
                  Answer<M>([](M* d) {
                      auto* deleteButton = control<wxButton>(d, M::IdDelete);
                      // Total Summary is the type shown first, and it allows neither deleting nor
                      // making a view.
                      EXPECT_FALSE(deleteButton->IsEnabled());
                      EXPECT_FALSE(control<wxButton>(d, M::IdNew)->IsEnabled());
                      choose(d, M::IdType, "Visits");
                      // Choosing a type is not enough to enable Delete; a name has to be picked
                      // too.
                      EXPECT_FALSE(deleteButton->IsEnabled());
                      pick(d, M::IdNames, {"Entry Pages"});
                      // The button can be pressed now, but the deletion is refused with a message
                      // because Entry Pages is the last view of its type.
                      press(d, M::IdDelete);
                      EXPECT_EQ(items(d, M::IdNames), std::vector<std::string>{"Entry Pages"});
                      return wxID_CANCEL;
                  }),
                  ExpectMessage(wxOK, "The last named view cannot be deleted.\nThere must always be at least one named view"));
    EXPECT_EQ(book().viewsByType[static_cast<std::size_t>(ViewType::Visits)].size(), 1u);
    // Looking through another type in the manager and cancelling leaves the view on screen as
    // SetUp chose it.
    EXPECT_EQ(book().currentViewType, ViewType::TotalSummary);
}

}  // namespace
}  // namespace trawlex
