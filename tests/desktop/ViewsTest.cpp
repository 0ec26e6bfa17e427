// Choosing views, going back and forward through them, the large-view
// question, codes as text, column widths and sorting by a heading.
#include <gtest/gtest.h>

#include <numeric>

#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include "book/RecordBook.h"
#include "core/StatusText.h"
#include "settings/Options.h"
#include "desktop/app/CommandIds.h"
#include "desktop/list/MainList.h"
#include "desktop/app/TrawlexDoc.h"
#include "desktop/list/TrawlexView.h"
#include "desktop/app/WxText.h"
#include "support/UiHarness.h"
#include "desktop/dialogs/CheckViewDlg.h"

namespace trawlex {
namespace {

using namespace uitest;

// The Check View question answered with Continue (OK) or Switch (Cancel).
class AnswerCheckView : public wxExpectModalBase<CheckViewDlg> {
public:
    // The count is compared as text with the dialog's count box, so it has to be given just as the
    // box writes it: "5001", with no thousands separator.
    AnswerCheckView(int answer, bool dontAsk, std::string count) : answer(answer), dontAsk(dontAsk), count(count) {}

protected:
    // Runs in place of the modal loop, and the value returned here is what ShowModal gives the
    // program. The box has to be set before returning, since the program can read it only once the
    // dialog has ended.
    int OnInvoked(CheckViewDlg* dialog) const override {
        EXPECT_EQ(fromWx(dialog->countBox()->GetValue()), count);
        EXPECT_FALSE(dialog->dontAskBox()->GetValue());
        dialog->dontAskBox()->SetValue(dontAsk);
        return answer;
    }

private:
    int answer;
    bool dontAsk;
    std::string count;
};

std::vector<long> selected() { return view().selectedRowIndices(); }

// Adds to the selection: the mask covers the selected bit alone, and items selected earlier are
// not cleared.
void select(std::initializer_list<long> items) {
    for (long item : items) list().SetItemState(item, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

// Hands the event straight to the list's handlers, which finish before this returns, so the test
// needs no keyboard focus. The Alt flag stays false; a test that needs it builds its own event.
void pressKey(int code) {
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = code;
    key.SetEventObject(&list());
    list().GetEventHandler()->ProcessEvent(key);
}

// Columns count from 0 in the order shown. The event carries the list's id and object, so handlers
// bound by id match it, and as a command event it can travel up to the parent windows.
void clickHeading(int column) {
    wxListEvent click(wxEVT_LIST_COL_CLICK, list().GetId());
    click.m_col = column;
    click.SetEventObject(&list());
    list().GetEventHandler()->ProcessEvent(click);
}

// Gives an empty string when no view is current, so a comparison fails instead of following a null
// pointer.
std::string currentName() { return book().currentView ? book().currentView->name : std::string(); }

class Views : public ::testing::Test {
protected:
    // The databases are built once, and the tests share their paths. The last two lie on either
    // side of the large-view limit: 5000 records raise no question, 5001 do.
    static void SetUpTestSuite() {
        hits = makeDatabase("hits.twx", pageHits(200, 4));
        large = makeDatabase("large.twx", pageHits(5001, 4));
        limit = makeDatabase("limit.twx", pageHits(5000, 4));
    }
    // Each test starts on a fresh book (which shows the total summary) with
    // the database loaded into it.
    void SetUp() override {
        // The options outlive a test, and some tests turn the question on. It is turned off here
        // so that a record view chosen later meets only the dialogs its test expects.
        options().checkViewQuestion = false;
        postCommand(wxID_NEW);
        ASSERT_TRUE(openDatabase(hits));
    }
    // A test may leave the document modified, as sorting by a heading does. Clearing the flag
    // keeps the next wxID_NEW from asking whether to save.
    void TearDown() override { doc().Modify(false); }

    static inline std::string hits, large, limit;
};

TEST_F(Views, ARecordViewListsEveryHitThenAnEmptyItemAndTheTotals) {
    wxTEST_DIALOG(postCommand(cmd::RecordView), ChooseView("Default Records"));
    EXPECT_EQ(statusText(1), "Default Records");
    EXPECT_EQ(headings(), (std::vector<std::string>{"Date", "File", "Referrer", "Code", "Bytes"}));
    ASSERT_EQ(list().GetItemCount(), 202);
    EXPECT_EQ(itemTexts(0).at(1), "/page0.htm");
    EXPECT_EQ(itemTexts(200), std::vector<std::string>(5));
    // Bytes are 100 + i % 7 over i < 200: 20,000 plus the remainders.
    int bytes = 0;
    // 200 is 28 rounds of seven and four more: 28 * 21 = 588, plus 0 + 1 + 2 + 3 = 6, which makes
    // the 594 above 20,000.
    for (int i = 0; i < 200; ++i) bytes += 100 + i % 7;
    EXPECT_EQ(itemTexts(201), (std::vector<std::string>{"", "", "", "", "20,594"}));
    EXPECT_EQ(bytes, 20594);
    EXPECT_EQ(statusText(0), "Ready");
}

TEST_F(Views, BackAndForwardRestoreTheViewItsSelectionAndScrollPosition) {
    EXPECT_FALSE(commandEnabled(cmd::PreviousView));
    EXPECT_FALSE(commandEnabled(cmd::NextView));
    wxTEST_DIALOG(postCommand(cmd::RecordView), ChooseView("Default Records"));
    EXPECT_TRUE(commandEnabled(cmd::PreviousView));
    list().EnsureVisible(150);
    letEventsRun();
    select({3, 150});
    wxTEST_DIALOG(postCommand(cmd::SummaryView), ChooseView("File Summary"));
    EXPECT_EQ(list().GetItemCount(), 6);  // four files, the empty item, the totals
    EXPECT_TRUE(selected().empty());

    postCommand(cmd::PreviousView);
    EXPECT_EQ(currentName(), "Default Records");
    EXPECT_EQ(statusText(1), "Default Records");
    EXPECT_EQ(selected(), (std::vector<long>{3, 150}));
    letEventsRun();
    // The top row depends on the window's height, so the test asks only that row 150 lies on the
    // visible page: top <= 150 < top + rows per page.
    EXPECT_LE(list().GetTopItem(), 150);
    EXPECT_GT(list().GetTopItem() + list().GetCountPerPage(), 150);
    EXPECT_TRUE(commandEnabled(cmd::NextView));

    postCommand(cmd::NextView);
    EXPECT_EQ(currentName(), "File Summary");
    EXPECT_FALSE(commandEnabled(cmd::NextView));
    postCommand(cmd::PreviousView);
    // Makes sure there is forward history to lose; without it the check after the next command
    // would pass for nothing.
    ASSERT_TRUE(commandEnabled(cmd::NextView));
    // Choosing a new view drops the forward history.
    postCommand(cmd::TotalSummaryView);
    EXPECT_FALSE(commandEnabled(cmd::NextView));
    // backSize counts the view on show as well: the first Total Summary, Default Records and the
    // new Total Summary make three.
    EXPECT_EQ(view().history().backSize(), 3u);
}

TEST_F(Views, EscapeGoesBackOnlyWhenThereIsAViewToGoBackTo) {
    // The history holds just the view on show, a backSize of 1, so Escape has nowhere to go and
    // must leave both as they are.
    pressKey(WXK_ESCAPE);
    EXPECT_EQ(currentName(), "Total Summary");
    EXPECT_EQ(view().history().backSize(), 1u);
    wxTEST_DIALOG(postCommand(cmd::VisitsView), ChooseView("Entry Pages"));
    EXPECT_EQ(currentName(), "Entry Pages");
    pressKey(WXK_ESCAPE);
    EXPECT_EQ(currentName(), "Total Summary");
    // The view that was left moves to the forward side, so Escape can be undone with Next View.
    EXPECT_EQ(view().history().forwardSize(), 1u);
}

TEST_F(Views, AltLeftAndAltRightMoveThroughTheViewsWhileTheListHasTheFocus) {
    wxTEST_DIALOG(postCommand(cmd::VisitsView), ChooseView("Entry Pages"));
    auto pressAlt = [](int code) {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = code;
        key.m_altDown = true;
        key.SetEventObject(&list());
        list().GetEventHandler()->ProcessEvent(key);
    };
    pressAlt(WXK_LEFT);
    EXPECT_EQ(currentName(), "Total Summary");
    pressAlt(WXK_RIGHT);
    EXPECT_EQ(currentName(), "Entry Pages");
    pressKey(WXK_LEFT);  // without Alt the list keeps the key
    EXPECT_EQ(currentName(), "Entry Pages");
}

TEST_F(Views, AViewChosenAnewStartsAtTheTopAndBackRestoresWhereTheLastOneWas) {
    // With 300 files the summary is long enough to scroll too. With the usual four it would always
    // start at row 0, and the check on the top row would prove nothing.
    ASSERT_TRUE(openDatabase(makeDatabase("many-files.twx", pageHits(300, 300))));
    wxTEST_DIALOG(postCommand(cmd::RecordView), ChooseView("Default Records"));
    list().EnsureVisible(list().GetItemCount() - 1);
    letEventsRun();
    // The last of the 302 items is in view, so the top row is above 200 as long as no more than
    // 101 rows fit in the window.
    ASSERT_GT(list().GetTopItem(), 200);
    wxTEST_DIALOG(postCommand(cmd::SummaryView), ChooseView("File Summary"));
    ASSERT_GT(list().GetItemCount(), 300);
    letEventsRun();
    EXPECT_EQ(list().GetTopItem(), 0);
    postCommand(cmd::PreviousView);
    letEventsRun();
    EXPECT_GT(list().GetTopItem(), 200) << "Back restores the place it remembered";
}

TEST_F(Views, TheSameRecordViewAgainRefillsWithoutAHistoryEntry) {
    wxTEST_DIALOG(postCommand(cmd::RecordView), ChooseView("Default Records"));
    // Total Summary and Default Records make two. The repeated record view leaves it there, and
    // the two summaries below bring it to four.
    ASSERT_EQ(view().history().backSize(), 2u);
    wxTEST_DIALOG(postCommand(cmd::RecordView), ChooseView("Default Records"));
    EXPECT_EQ(view().history().backSize(), 2u);
    // A summary view chosen again is rebuilt and added.
    wxTEST_DIALOG(postCommand(cmd::SummaryView), ChooseView("File Summary"));
    wxTEST_DIALOG(postCommand(cmd::SummaryView), ChooseView("File Summary"));
    EXPECT_EQ(view().history().backSize(), 4u);
}

TEST_F(Views, CancellingSelectViewChangesNothing) {
    wxTEST_DIALOG(postCommand(cmd::SummaryView), wxExpectAny(wxID_CANCEL));
    EXPECT_EQ(currentName(), "Total Summary");
    EXPECT_EQ(view().history().backSize(), 1u);
}

TEST_F(Views, TheLargeViewQuestionContinuesOrSwitchesToASummary) {
    ASSERT_TRUE(openDatabase(large));
    // The question is still off here, so the record view opens directly and is already current
    // when the question is first asked.
    wxTEST_DIALOG(postCommand(cmd::RecordView), ChooseView("Default Records"));
    options().checkViewQuestion = true;
    // Switch from a record view: the check box is ignored and a summary view
    // is chosen instead.
    wxTEST_DIALOG(postCommand(cmd::RecordView), AnswerCheckView(wxID_CANCEL, true, "5001"),
                  ChooseView("Domain Referrer Summary"));
    EXPECT_EQ(currentName(), "Domain Referrer Summary");
    EXPECT_TRUE(options().checkViewQuestion);
    // Continue with "Don't ask this question again": the record view, and no more question.
    wxTEST_DIALOG(postCommand(cmd::RecordView), AnswerCheckView(wxID_OK, true, "5001"),
                  ChooseView("Default Records"));
    EXPECT_EQ(currentName(), "Default Records");
    EXPECT_EQ(list().GetItemCount(), 5003);
    EXPECT_FALSE(options().checkViewQuestion);
}

TEST_F(Views, FiveThousandRecordsAreShownWithoutAQuestion) {
    ASSERT_TRUE(openDatabase(limit));
    options().checkViewQuestion = true;
    // Only Select View is expected, so a Check View question appearing first would fail the test.
    wxTEST_DIALOG(postCommand(cmd::RecordView), ChooseView("Default Records"));
    EXPECT_EQ(list().GetItemCount(), 5002);
    EXPECT_TRUE(options().checkViewQuestion);
}

// Column 3 is Code only in Default Records, so that view has to be on show. The mask is set before
// GetColumn because it names the fields to fetch.
int codeColumnFormat() {
    wxListItem item;
    item.SetMask(wxLIST_MASK_FORMAT);
    list().GetColumn(3, item);
    return item.GetAlign();
}

TEST_F(Views, CodesAsTextToggleTheCodeColumnAndAddAHistoryEntry) {
    wxTEST_DIALOG(postCommand(cmd::RecordView), ChooseView("Default Records"));
    ASSERT_FALSE(commandChecked(cmd::ShowCodesAsText));
    EXPECT_EQ(itemTexts(0).at(3), "200");
    EXPECT_EQ(codeColumnFormat(), wxLIST_FORMAT_RIGHT);

    postCommand(cmd::ShowCodesAsText);
    EXPECT_TRUE(commandChecked(cmd::ShowCodesAsText));
    // The unsigned argument picks the overload that gives a status code's text; with a plain int,
    // statusText reads a field of the status bar.
    EXPECT_EQ(itemTexts(0).at(3), statusText(200u));
    EXPECT_EQ(codeColumnFormat(), wxLIST_FORMAT_LEFT);
    // Total Summary, the records with numbers and the records with text: the toggle counts as a
    // view of its own.
    EXPECT_EQ(view().history().backSize(), 3u);

    postCommand(cmd::ShowCodesAsText);
    EXPECT_FALSE(commandChecked(cmd::ShowCodesAsText));
    EXPECT_EQ(itemTexts(0).at(3), "200");
}

TEST_F(Views, AWidenedColumnIsKeptByTheViewChoosingCommandsOnly) {
    wxTEST_DIALOG(postCommand(cmd::SummaryView), ChooseView("File Summary"));
    const int stored = list().GetColumnWidth(0);
    // Changes the list control alone. The stored width stays as it was until a view-choosing
    // command takes the new one over.
    list().SetColumnWidth(0, stored + 77);
    // Going back lays the columns out from the table: the stored width.
    postCommand(cmd::PreviousView);
    postCommand(cmd::NextView);
    EXPECT_EQ(list().GetColumnWidth(0), stored);

    list().SetColumnWidth(0, stored + 77);
    // Leaving by a view-choosing command stores the width under the column's id rather than its
    // position, so File is wide in the record view too.
    wxTEST_DIALOG(postCommand(cmd::RecordView), ChooseView("Default Records"));
    // File is the second column of the record view.
    EXPECT_EQ(list().GetColumnWidth(1), stored + 77);
    // Stored widths outlast the test, so the old one is put back for those that follow.
    setColumnWidth(ColumnId::File, stored);
}

TEST_F(Views, ClickingAHeadingSortsByThatColumnAndAgainReverses) {
    wxTEST_DIALOG(postCommand(cmd::SummaryView), ChooseView("File Summary"));
    clickHeading(0);
    EXPECT_EQ(itemTexts(0).at(0), "/page0.htm");
    EXPECT_EQ(itemTexts(3).at(0), "/page3.htm");
    EXPECT_TRUE(doc().IsModified());
    // The same heading again turns the order round: the four file rows swap ends, while the empty
    // item and the totals stay below them at rows 4 and 5.
    clickHeading(0);
    EXPECT_EQ(itemTexts(0).at(0), "/page3.htm");
    EXPECT_EQ(itemTexts(3).at(0), "/page0.htm");
}

TEST_F(Views, EnablingInARecordViewAndInASummaryView) {
    wxTEST_DIALOG(postCommand(cmd::RecordView), ChooseView("Default Records"));
    // Next View is left out of the list because nothing has been gone back from yet; it is checked
    // by itself below.
    for (int id : {cmd::RecordView, cmd::SummaryView, cmd::VisitsView, cmd::TotalSummaryView, cmd::PreviousView,
                   cmd::ShowCodesAsText, cmd::HelpTopics}) {
        EXPECT_TRUE(commandEnabled(id)) << cmd::numberOf(id);
    }
    EXPECT_FALSE(commandEnabled(cmd::NextView));
    // Going back first puts the record view on the forward side, so the disabled Next View below
    // shows that choosing the summary dropped it.
    postCommand(cmd::PreviousView);
    wxTEST_DIALOG(postCommand(cmd::SummaryView), ChooseView("File Summary"));
    EXPECT_TRUE(commandEnabled(cmd::PreviousView));
    EXPECT_FALSE(commandEnabled(cmd::NextView));
    for (int id : {wxID_UNDO, wxID_CUT, wxID_COPY, wxID_PASTE}) EXPECT_FALSE(commandEnabled(id));
}

}  // namespace
}  // namespace trawlex
