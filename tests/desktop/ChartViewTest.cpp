// The Barchart command in the real program: the selector, the chart in the
// main pane in place of the list, the way back, and the chart's printout.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <wx/cmndata.h>
#include <wx/docview.h>
#include <wx/print.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "book/RecordBook.h"
#include "desktop/chart/BarChartView.h"
#include "desktop/dialogs/BarchartSelectorDlg.h"
#include "desktop/app/CommandIds.h"
#include "desktop/app/MainFrame.h"
#include "desktop/list/MainList.h"
#include "desktop/app/TrawlexApp.h"
#include "desktop/app/TrawlexDocManager.h"
#include "desktop/list/TrawlexView.h"
#include "desktop/app/WxText.h"
#include "support/PrintedSheet.h"
#include "support/UiHarness.h"

namespace trawlex {
namespace {

using namespace uitest;

// The selector, set up by the test and then answered as OK would be: the
// dialog ends only when its checks pass, else it is cancelled.
class AnswerSelector : public wxExpectModalBase<BarchartSelectorDlg> {
public:
    // The function is only stored here. It runs when the command under test brings up the
    // selector, so whatever it captures must live until then.
    explicit AnswerSelector(std::function<void(BarchartSelectorDlg&)> set) : set(std::move(set)) {}

protected:
    // Runs the test's choices first and then the dialog's own checks on them. If these refuse,
    // wxID_CANCEL still ends the dialog, and the test fails at its check that the chart is shown.
    int OnInvoked(BarchartSelectorDlg* dialog) const override {
        set(*dialog);
        return dialog->accept() ? wxID_OK : wxID_CANCEL;
    }

private:
    std::function<void(BarchartSelectorDlg&)> set;
};

// Hits of /a.htm, /b.htm and /c.htm over three days of March 2024: 6, 3 and 1.
std::vector<std::string> siteLog() {
    std::vector<std::string> lines;
    const struct {
        int day;
        const char* file;
        int count;
    } hits[] = {{1, "/a.htm", 3}, {2, "/a.htm", 1}, {3, "/a.htm", 2}, {1, "/b.htm", 2}, {3, "/b.htm", 1}, {2, "/c.htm", 1}};
    int n = 0;
    for (const auto& h : hits) {
        for (int i = 0; i < h.count; ++i, ++n) {
            // The zero before the day is fixed text, so a day here must stay between 1 and 9 to
            // give a date of two digits.
            lines.push_back("10.0.0." + std::to_string(n) + " - - [0" + std::to_string(h.day) +
                            "/Mar/2024:10:00:00 +0000] \"GET " + h.file + " HTTP/1.1\" 200 100 \"-\" \"Mozilla/5.0\"");
        }
    }
    return lines;
}

class ChartView : public ::testing::Test {
protected:
    // A test that ended early can leave its chart on screen, so the list is brought back before
    // the database is opened. The tests pick rows by index and rely on the order by hits: item 0
    // is /a.htm, 1 is /b.htm and 2 is /c.htm. The check on item 0 stops a test early if that order
    // does not hold.
    void SetUp() override {
        if (frame().chartShown()) frame().showListPane();
        ASSERT_TRUE(openDatabase(makeDatabase("chart.twx", siteLog())));
        wxTEST_DIALOG(postCommand(cmd::SummaryView), ChooseView("File Summary"));
        ASSERT_EQ(fromWx(list().GetItemText(0)), "/a.htm");
        letEventsRun();
    }
    // Makes exactly these items the selection. Setting the state of one item leaves the others as
    // they are, so all are cleared first; an empty list therefore selects nothing.
    void select(std::initializer_list<long> items) {
        for (long item = 0; item < list().GetItemCount(); ++item) {
            list().SetItemState(item, 0, wxLIST_STATE_SELECTED);
        }
        for (long item : items) list().SetItemState(item, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    // The search starts before the first item with -1 and gets -1 back when no selected item is
    // left. Items come in rising order, so the result can be compared with a plain list such as
    // {0, 2}.
    std::vector<long> selectedItems() const {
        std::vector<long> items;
        for (long item = list().GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item != -1;
             item = list().GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
            items.push_back(item);
        }
        return items;
    }
    // Null when the frame has no chart pane or one of another type, so a test has to know that the
    // chart is shown before it uses the result. chartLabels() relies on this as well.
    BarChartView* chartView() const { return dynamic_cast<BarChartView*>(frame().chartPane()); }
    std::vector<std::string> chartLabels() const {
        std::vector<std::string> labels;
        for (const ChartGroup& group : chartView()->chart()->chartGroups()) labels.push_back(group.label);
        return labels;
    }
    const int barchart = cmd::Barchart;
};

TEST_F(ChartView, TwoSelectedRowsAreChartedAndEscapeGivesTheListBackWithItsSelection) {
    // Row 1 is left out on purpose: a chart of simply the first two rows would show /b.htm and
    // fail the check of the labels.
    select({0, 2});
    ASSERT_TRUE(commandEnabled(barchart));
    wxTEST_DIALOG(postCommand(barchart), AnswerSelector([](BarchartSelectorDlg& dialog) {
                      EXPECT_EQ(dialog.shownMode(), ChartMode::DateRange);  // 1 to 4 rows selected
                      EXPECT_TRUE(dialog.modeEnabled(ChartMode::SelectedRecords));
                      dialog.chooseMode(ChartMode::SelectedRecords);
                      dialog.chooseBytes(false);
                  }));
    ASSERT_TRUE(frame().chartShown());
    ASSERT_NE(chartView(), nullptr);
    EXPECT_TRUE(chartView()->IsShown());
    EXPECT_FALSE(list().IsShown());
    const BarChart& chart = *chartView()->chart();
    EXPECT_FALSE(chart.isVertical());
    EXPECT_EQ(chart.chartTitle(), "File Summary: Hits");
    EXPECT_EQ(chartLabels(), (std::vector<std::string>{"/a.htm ", "/c.htm "}));
    EXPECT_EQ(chart.chartGroups()[0].values, std::vector<uint64_t>{6});
    EXPECT_EQ(chart.chartGroups()[1].values, std::vector<uint64_t>{1});
    EXPECT_TRUE(commandChecked(barchart));
    letEventsRun();
    // The list's commands wait until the list is back.
    for (int id : {cmd::Details, cmd::SortOrder, cmd::ManageViews, cmd::Filter, cmd::PreviousView}) {
        EXPECT_FALSE(commandEnabled(id)) << id;
    }

    // The event goes straight to the chart's handler, so this test does not depend on which window
    // has the focus. The test with the print preview presses a real key instead.
    wxKeyEvent escape(wxEVT_KEY_DOWN);
    escape.m_keyCode = WXK_ESCAPE;
    escape.SetEventObject(chartView());
    chartView()->GetEventHandler()->ProcessEvent(escape);
    EXPECT_FALSE(frame().chartShown());
    EXPECT_TRUE(list().IsShown());
    // The chart pane is hidden and not destroyed, so chartView() can still be used after the list
    // is back.
    EXPECT_FALSE(chartView()->IsShown());
    EXPECT_EQ(selectedItems(), (std::vector<long>{0, 2}));
    EXPECT_EQ(fromWx(list().GetItemText(0)), "/a.htm");
    EXPECT_FALSE(commandChecked(barchart));
    for (int id : {cmd::Details, cmd::SortOrder, cmd::ManageViews, cmd::Filter}) EXPECT_TRUE(commandEnabled(id)) << id;
}

TEST_F(ChartView, TheFirstRowsAreChartedAndCtrlBGoesBack) {
    select({});
    wxTEST_DIALOG(postCommand(barchart), AnswerSelector([](BarchartSelectorDlg& dialog) {
                      // Without a selected row there is nothing to take records or a date range
                      // from, so the selector starts with the first rows and the other two modes
                      // are disabled.
                      EXPECT_EQ(dialog.shownMode(), ChartMode::First);
                      EXPECT_FALSE(dialog.modeEnabled(ChartMode::SelectedRecords));
                      EXPECT_FALSE(dialog.modeEnabled(ChartMode::DateRange));
                      dialog.setCountText("2");
                      dialog.chooseBytes(true);
                  }));
    ASSERT_TRUE(frame().chartShown());
    EXPECT_EQ(chartLabels(), (std::vector<std::string>{"/a.htm ", "/b.htm "}));
    // The same row as with hits, now measured in bytes: 6 hits of 100 bytes give 600. The count of
    // 2 leaves out /c.htm.
    EXPECT_EQ(chartView()->chart()->chartGroups()[0].values, std::vector<uint64_t>{600});
    EXPECT_TRUE(chartView()->chart()->valuesAreBytes());

    // While a chart is shown the same command leads back to the list, and no selector is expected
    // this time.
    postCommand(barchart);  // Ctrl+B
    EXPECT_FALSE(frame().chartShown());
    EXPECT_TRUE(list().IsShown());
}

TEST_F(ChartView, ADateRangeChartsEachDayWithTheRowAsItsSeries) {
    select({0});
    wxTEST_DIALOG(postCommand(barchart),
                  AnswerSelector([](BarchartSelectorDlg& dialog) {
                      EXPECT_TRUE(dialog.dateBoxesEnabled());
                      EXPECT_FALSE(dialog.countBoxEnabled());
                      // 31 February does not exist, so accept() refuses and shows the message that
                      // the second expectation below answers. The good dates set afterwards are
                      // the ones AnswerSelector accepts when this function has returned.
                      dialog.setDateTexts("31/02/24", "03/03/24");
                      EXPECT_FALSE(dialog.accept());  // stays open
                      dialog.setDateTexts("01/03/24", "03/03/24");
                      dialog.chooseBytes(false);
                  }),
                  ExpectMessage(wxOK, "Invalid Date"));
    ASSERT_TRUE(frame().chartShown());
    const BarChart& chart = *chartView()->chart();
    EXPECT_TRUE(chart.isVertical());
    EXPECT_EQ(chart.chartSeriesNames(), std::vector<std::string>{"/a.htm "});
    // Each day of the range has its group even where its label is left blank, as for 2 March. The
    // first label has the full date and the last just the day. The values 3, 1 and 2 are the hits
    // of /a.htm on these days.
    EXPECT_EQ(chartLabels(), (std::vector<std::string>{"01/03/24", "", "03"}));
    EXPECT_EQ(chart.chartGroups()[0].values, std::vector<uint64_t>{3});
    EXPECT_EQ(chart.chartGroups()[1].values, std::vector<uint64_t>{1});
    EXPECT_EQ(chart.chartGroups()[2].values, std::vector<uint64_t>{2});
}

// Escape leads back to the list after a print preview of the chart as
// before it: the key is pressed as a user would, wherever the focus went.
TEST_F(ChartView, EscapeGivesTheListBackAfterAPrintPreview) {
    select({0, 1});
    wxTEST_DIALOG(postCommand(barchart), AnswerSelector([](BarchartSelectorDlg& dialog) {
                      dialog.chooseMode(ChartMode::SelectedRecords);
                  }));
    ASSERT_TRUE(frame().chartShown());
    postCommand(wxID_PREVIEW);
    letEventsRun();
    wxWindow* preview = nullptr;
    for (wxWindow* top : wxTopLevelWindows) {
        // The preview is a top-level window of its own and is known only by its type. It is closed
        // with true below so that it cannot refuse.
        if (dynamic_cast<wxPreviewFrame*>(top)) preview = top;
    }
    ASSERT_NE(preview, nullptr);
    preview->Close(true);
    // The focus comes back when the X server activates the main window
    // again, which a loaded machine does late: wait for it, up to 5 s.
    const auto settled = [](const std::function<bool()>& done) {
        // Up to 250 rounds of 20 ms make the 5 s, and the wait ends as soon as the condition
        // holds. It does not report a timeout, so each use is followed by a check of the same
        // condition.
        for (int i = 0; i < 250 && !done(); ++i) {
            letEventsRun();
            wxMilliSleep(20);
        }
    };
    settled([this] { return wxWindow::FindFocus() == chartView(); });
    ASSERT_TRUE(frame().chartShown());
    EXPECT_EQ(wxWindow::FindFocus(), chartView()) << "the chart has the focus back";

    // The simulated key goes to whatever window has the focus, which is why the focus is waited
    // for first. Sent too early, Escape would not reach the chart.
    wxUIActionSimulator keys;
    keys.Char(WXK_ESCAPE);
    settled([] { return !frame().chartShown(); });
    EXPECT_FALSE(frame().chartShown());
    EXPECT_TRUE(list().IsShown());
    // The list has an Escape of its own that goes back one view. If the one key press reached both
    // windows, the list would no longer show the File Summary.
    EXPECT_EQ(statusText(1), "File Summary") << "the list's own Escape (Back) is not taken";
}

TEST_F(ChartView, TheChartPrintsOnALandscapePage) {
    select({0, 1});
    wxTEST_DIALOG(postCommand(barchart), AnswerSelector([](BarchartSelectorDlg& dialog) {
                      dialog.chooseMode(ChartMode::SelectedRecords);
                  }));
    ASSERT_TRUE(frame().chartShown());
    // A reference to the document manager's own settings, so a change made by OnCreatePrintout can
    // be read here. Portrait is set first, so that landscape can only come from that call.
    wxPageSetupDialogData& setup = app().documents()->GetPageSetupDialogData();
    setup.GetPrintData().SetOrientation(wxPORTRAIT);
    wxPrintout* printout = view().OnCreatePrintout();
    EXPECT_NE(dynamic_cast<ChartPrintout*>(printout), nullptr);
    EXPECT_EQ(setup.GetPrintData().GetOrientation(), wxLANDSCAPE);
    // The caller owns the printout. In a real print run wxWidgets would take care of it; here the
    // test deletes it.
    delete printout;

    frame().showListPane();
    printout = view().OnCreatePrintout();
    EXPECT_EQ(dynamic_cast<ChartPrintout*>(printout), nullptr);  // the list prints itself again
    delete printout;
}

// The chart fills the sheet across, inside margins the printer can print.
TEST_F(ChartView, ThePrintedChartStaysInsideThePageMargins) {
    select({0, 1});
    wxTEST_DIALOG(postCommand(barchart), AnswerSelector([](BarchartSelectorDlg& dialog) {
                      dialog.chooseMode(ChartMode::SelectedRecords);
                  }));
    ASSERT_TRUE(frame().chartShown());
    wxPrintout* printout = view().OnCreatePrintout();
    const wxRect ink = inkOfFirstPage(*printout);
    delete printout;
    EXPECT_GE(ink.GetLeft(), SheetMargin);
    EXPECT_GE(ink.GetTop(), SheetMargin);
    EXPECT_LE(ink.GetRight(), SheetWidth - SheetMargin);
    EXPECT_LE(ink.GetBottom(), SheetHeight - SheetMargin);
    // The checks above would also pass for a tiny chart. This one asks for nearly the full width
    // between the margins and allows 20 units for the space that the chart itself leaves blank.
    EXPECT_GT(ink.GetWidth(), SheetWidth - 2 * SheetMargin - 20) << "the chart is scaled to the page";
}

}  // namespace
}  // namespace trawlex
