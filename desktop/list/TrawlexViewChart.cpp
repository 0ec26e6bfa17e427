// Bar charts of the selected rows, of the first rows, or of up to four rows
// day by day, shown in the main pane in place of the list.
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "charts/ChartData.h"
#include "desktop/chart/BarChartView.h"
#include "desktop/dialogs/BarchartSelectorDlg.h"
#include "settings/Options.h"
#include "desktop/app/MainFrame.h"
#include "desktop/list/TrawlexView.h"
#include "desktop/app/WxText.h"

namespace trawlex {

namespace {

// Bounds the selection both for enabling the command in the total summary and for the day-by-day
// chart.
constexpr std::size_t MostDailyRows = 4;

// Returns void so that a handler can tell and leave in one return statement.
void tell(wxWindow* parent, const char* text) {
    wxMessageBox(text, "Trawlex", wxOK | wxICON_EXCLAMATION, parent);
}

// Makes the chart pane on first use and reuses it afterwards. The frame is its parent window and
// destroys it, so nobody deletes it here, and the frame captured by reference outlives the
// callback.
BarChartView& chartViewOf(CMainFrame& frame) {
    if (auto* existing = dynamic_cast<BarChartView*>(frame.chartPane())) return *existing;
    return *new BarChartView(&frame, [&frame] { frame.showListPane(); });
}

}  // namespace

// Works as a toggle: with a chart on screen it only goes back to the list, otherwise it asks what
// to draw, collects the data and swaps the chart in.
void CTrawlexView::onBarchart(wxCommandEvent&) {
    CMainFrame* frame = mainFrame();
    if (frame == nullptr) return;
    if (frame->chartShown()) {
        frame->showListPane();
        return;
    }
    RecordBook& records = book();
    const std::vector<RowPtr> selected = selectedRowObjects();
    const int dateOrder = options().dateFormat;
    BarchartSelectorDlg dialog(frame, selected.size(), records.currentViewType == ViewType::TotalSummary,
                               Date::today(), dateOrder);
    if (dialog.ShowModal() != wxID_OK) return;
    const BarchartSelection& choice = dialog.selection();

    ChartData data;
    switch (choice.mode) {
        case ChartMode::SelectedRecords:
            if (selected.empty()) return tell(frame, "No records selected");
            data = rowsChart(selected, *records.currentView, choice.measure);
            break;
        case ChartMode::First: {
            // Asking for 20 rows when the book has 7 charts all 7. The rows come in the book's
            // present order, so sorting the list first decides which ones are drawn.
            const std::size_t count = std::min(records.rows.size(), static_cast<std::size_t>(choice.count));
            const std::vector<RowPtr> first(records.rows.begin(),
                                            records.rows.begin() + static_cast<std::ptrdiff_t>(count));
            data = rowsChart(first, *records.currentView, choice.measure);
            break;
        }
        case ChartMode::DateRange: {
            if (selected.empty()) return tell(frame, "No records selected");
            // The command's update handler limits the selection only in the total summary, so the
            // limit is checked again: 4 rows pass, 5 end here.
            if (selected.size() > MostDailyRows) return tell(frame, "Too many records selected (max 4)");
            wxBusyCursor busy;
            data = dailyChart(records, selected, choice.fromDate(dateOrder), choice.toDate(dateOrder), choice.measure,
                              dateOrder);
            break;
        }
    }
    // Checked before the pane is made or filled, so that without data the list stays on screen and
    // an earlier chart keeps its contents.
    if (data.groups.empty()) return tell(frame, "No records selected");
    BarChartView& chart = chartViewOf(*frame);
    // The groups, names and title are moved out, so data must not be used for them after this
    // call.
    chart.setChart(std::move(data.groups), std::move(data.seriesNames), std::move(data.title), data.vertical,
                   data.isBytes);
    frame->showChartPane(&chart);
}

// In the chart the command is checked and leads back to the list.
void CTrawlexView::onUpdateBarchart(wxUpdateUIEvent& event) {
    const CMainFrame* frame = mainFrame();
    if (frame && frame->chartShown()) {
        event.Enable(true);
        event.Check(true);
        return;
    }
    // Clears the mark left from the chart, also for views where the command ends up disabled.
    event.Check(false);
    const RecordBook& records = book();
    switch (records.currentViewType) {
        case ViewType::Summary:
        // Rows are enough here, without a selection, since the first rows can be charted too.
        case ViewType::Visits: event.Enable(!records.rows.empty()); break;
        case ViewType::TotalSummary: {
            const std::size_t selected = selectedRowIndices().size();
            event.Enable(selected >= 1 && selected <= MostDailyRows);
            break;
        }
        // Any other view type, the record view among them, offers no chart.
        default: event.Enable(false);
    }
}

bool CTrawlexView::listShown() {
    CMainFrame* frame = mainFrame();
    // Without a main frame no chart can be in the way, so the list counts as shown.
    return frame == nullptr || !frame->chartShown();
}

wxPrintout* CTrawlexView::chartPrintout() {
    CMainFrame* frame = mainFrame();
    auto* chart = frame ? dynamic_cast<BarChartView*>(frame->chartPane()) : nullptr;
    // The pane outlives the return to the list, so its existence alone does not mean that a chart
    // is on screen.
    if (chart == nullptr || !frame->chartShown()) return nullptr;
    wxDocManager* manager = GetDocumentManager();
    // Uses the page setup the document manager keeps, and passes null when there is no manager.
    return chart->createPrintout(manager ? &manager->GetPageSetupDialogData() : nullptr);
}

}  // namespace trawlex
