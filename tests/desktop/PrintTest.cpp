// Print Preview of the list draws every page of the view, with the headings
// on each and the totals at the end.
#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/print.h>

#include <memory>

#include "desktop/app/CommandIds.h"
#include "desktop/list/ListPrintout.h"
#include "desktop/app/MainFrame.h"
#include "desktop/list/MainList.h"
#include "desktop/list/TrawlexView.h"
#include "support/PrintedSheet.h"
#include "support/UiHarness.h"

namespace trawlex {
namespace {

using namespace uitest;

class Print : public ::testing::Test {
protected:
    void SetUp() override {
        postCommand(wxID_NEW);
        ASSERT_TRUE(openDatabase(makeDatabase("print.twx", pageHits(300, 5))));
    }
};

TEST_F(Print, PreviewDrawsEveryPageOfARecordView) {
    wxTEST_DIALOG(postCommand(cmd::RecordView), ChooseView("Default Records"));
    auto* preview = new wxPrintPreview(view().OnCreatePrintout(), view().OnCreatePrintout());
    ASSERT_TRUE(preview->IsOk());
    auto* window = new wxPreviewFrame(preview, &frame(), "Print Preview");
    window->Initialize();
    // The preview learns the page count when it draws its first page.
    ASSERT_TRUE(preview->RenderPage(1));
    const int pages = preview->GetMaxPage();
    // 302 items do not fit one page.
    EXPECT_GT(pages, 1);
    for (int page = 1; page <= pages; ++page) EXPECT_TRUE(preview->RenderPage(page)) << page;
    EXPECT_FALSE(preview->GetPrintout()->HasPage(pages + 1));

    // Every page starts with the view's name and the headings; the rows run
    // on across the pages and the totals row ends the last one.
    auto& printout = *static_cast<ListPrintout*>(preview->GetPrintout());
    std::size_t printed = 0;
    wxArrayString last;
    for (int page = 1; page <= pages; ++page) {
        const auto lines = printout.linesOf(page);
        ASSERT_GE(lines.size(), 3u) << page;
        EXPECT_EQ(lines[0][0], "Default Records");
        EXPECT_EQ(lines[1][1], "File");
        EXPECT_EQ(lines[1][4], "Bytes");
        if (page == 2) {
            EXPECT_EQ(lines[2][1], list().GetItemText(static_cast<long>(printed), 1));
        }
        printed += lines.size() - 2;
        last = lines.back();
    }
    EXPECT_EQ(printed, 302u);
    EXPECT_EQ(last[4], list().GetItemText(301, 4));
    EXPECT_FALSE(last[4].empty());
    window->Close(true);
    letEventsRun();
}

TEST_F(Print, AnEmptyDatabasePrintsOnePage) {
    postCommand(wxID_NEW);
    wxTEST_DIALOG(postCommand(cmd::RecordView), ChooseView("Default Records"));
    auto* preview = new wxPrintPreview(view().OnCreatePrintout(), view().OnCreatePrintout());
    ASSERT_TRUE(preview->IsOk());
    auto* window = new wxPreviewFrame(preview, &frame(), "Print Preview");
    window->Initialize();
    EXPECT_TRUE(preview->RenderPage(1));
    EXPECT_EQ(preview->GetMaxPage(), 1);
    window->Close(true);
    letEventsRun();
}

// The Total Summary's headings are wider than its columns on screen would
// be when narrowed; on paper each column is as wide as its heading, and the
// whole stays inside the page's margins.
TEST_F(Print, TheTotalSummaryFitsThePageWithWholeHeadings) {
    postCommand(cmd::TotalSummaryView);
    const wxRect wide = [] {
        std::unique_ptr<wxPrintout> printout(view().OnCreatePrintout());
        return inkOfFirstPage(*printout);
    }();
    for (int column = 0; column < list().GetColumnCount(); ++column) list().SetColumnWidth(column, 30);
    postCommand(cmd::TotalSummaryView);  // the view takes the widths from the list
    std::unique_ptr<wxPrintout> printout(view().OnCreatePrintout());
    const wxRect narrow = inkOfFirstPage(*printout);
    for (const wxRect& ink : {wide, narrow}) {
        EXPECT_GE(ink.GetLeft(), SheetMargin);
        EXPECT_GE(ink.GetTop(), SheetMargin);
        EXPECT_LE(ink.GetRight(), SheetWidth - SheetMargin);
        EXPECT_LE(ink.GetBottom(), SheetHeight - SheetMargin);
    }
    // Columns cut to 30 units would be scaled up to fill the sheet across,
    // each heading cut off and every line far taller; widened to their
    // headings, they print at about the scale of the unchanged view.
    EXPECT_LT(narrow.GetHeight(), wide.GetHeight() * 3 / 2);
    EXPECT_GT(narrow.GetWidth(), wide.GetWidth() * 9 / 10);
}

TEST_F(Print, TheViewMenusPreviewCommandOpensThePreviewWindow) {
    postCommand(wxID_PREVIEW);
    letEventsRun();
    wxWindow* previewFrame = nullptr;
    for (wxWindow* top : wxTopLevelWindows) {
        if (dynamic_cast<wxPreviewFrame*>(top)) previewFrame = top;
    }
    ASSERT_NE(previewFrame, nullptr);
    previewFrame->Close(true);
    letEventsRun();
}

}  // namespace
}  // namespace trawlex
