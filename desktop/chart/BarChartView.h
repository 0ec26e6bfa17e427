// The window that shows one bar chart in the main pane in place of the list,
// prints it and gives the pane back on Ctrl+B or Escape. Escape works
// wherever the main window's focus is while the chart shows (a print dialog or
// preview closed may leave it on the toolbar or the hidden list), and the
// chart takes the focus back whenever the main window is activated again.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/print.h>
#include <wx/window.h>

#include "charts/BarChart.h"

class wxPageSetupDialogData;

namespace trawlex {

class BarChartView : public wxWindow {
public:
    // The identifier the window has while the list holds the main pane:
    // child window 59649, less 40000 as every id of five digits starting 5
    // (window ids stay below 32767).
    static constexpr int HiddenId = 59649 - 40000;

    // `back` returns the main pane to the list.
    BarChartView(wxWindow* parent, std::function<void()> back);
    ~BarChartView() override;

    // Replaces the chart: vertical bars when `vertical`, else horizontal ones.
    void setChart(std::vector<ChartGroup> groups, std::vector<std::string> seriesNames, std::string title,
                  bool vertical, bool isBytes);
    BarChart* chart() const { return shown.get(); }

    // A printout of the chart across a whole landscape page; the page setup
    // is switched to landscape first.
    wxPrintout* createPrintout(wxPageSetupDialogData* setup);

private:
    void onPaint(wxPaintEvent& event);
    void onSize(wxSizeEvent& event);
    void onKeyDown(wxKeyEvent& event);
    void onWindowKey(wxKeyEvent& event);
    void onWindowActivated(wxActivateEvent& event);

    std::unique_ptr<BarChart> shown;
    std::function<void()> back;
};

// The chart on paper, scaled to fit the page within its margins.
class ChartPrintout : public wxPrintout {
public:
    // `setup` gives the margins; it may be null.
    ChartPrintout(const BarChartView& view, const wxPageSetupDialogData* setup);

    bool HasPage(int page) override { return page == 1; }
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
    bool OnPrintPage(int page) override;

private:
    const BarChartView& view;
    const wxPageSetupDialogData* setup;
};

}  // namespace trawlex
