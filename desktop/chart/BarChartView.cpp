#include "desktop/chart/BarChartView.h"

#include <wx/cmndata.h>
#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/textentry.h>

#include "charts/HorizBarChart.h"
#include "charts/VertBarChart.h"
#include "desktop/app/PrintArea.h"
#include "desktop/chart/WxDcCanvas.h"

namespace trawlex {

namespace {

// A printed page is laid out as a window this many units wide would be, so
// the text keeps the proportions it has on screen.
constexpr int PageUnitsAcross = 1100;

void drawChart(wxDC& dc, BarChart& chart, int width, int height) {
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    WxDcCanvas canvas(dc, width, height);
    chart.draw(canvas);
}

}  // namespace

BarChartView::BarChartView(wxWindow* parent, std::function<void()> back_)
    : wxWindow(parent, HiddenId, wxDefaultPosition, parent->GetClientSize(), wxBORDER_SIMPLE | wxWANTS_CHARS),
      back(std::move(back_)) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &BarChartView::onPaint, this);
    Bind(wxEVT_SIZE, &BarChartView::onSize, this);
    Bind(wxEVT_KEY_DOWN, &BarChartView::onKeyDown, this);
    parent->Bind(wxEVT_CHAR_HOOK, &BarChartView::onWindowKey, this);
    parent->Bind(wxEVT_ACTIVATE, &BarChartView::onWindowActivated, this);
}

BarChartView::~BarChartView() {
    GetParent()->Unbind(wxEVT_CHAR_HOOK, &BarChartView::onWindowKey, this);
    GetParent()->Unbind(wxEVT_ACTIVATE, &BarChartView::onWindowActivated, this);
}

void BarChartView::setChart(std::vector<ChartGroup> groups, std::vector<std::string> seriesNames, std::string title,
                            bool vertical, bool isBytes) {
    if (vertical) {
        shown = std::make_unique<VertBarChart>(std::move(groups), std::move(seriesNames), std::move(title), isBytes);
    } else {
        shown = std::make_unique<HorizBarChart>(std::move(groups), std::move(seriesNames), std::move(title), isBytes);
    }
    Refresh();
}

void BarChartView::onPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    if (!shown) return;
    const wxSize size = GetClientSize();
    drawChart(dc, *shown, size.x, size.y);
}

// Every position depends on the size, so the whole chart is drawn again.
void BarChartView::onSize(wxSizeEvent& event) {
    Refresh();
    event.Skip();
}

// Escape gives the pane back to the list; other keys are handled as usual.
void BarChartView::onKeyDown(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers()) {
        if (back) back();
        return;
    }
    event.Skip();
}

// Every key of the main window passes here first. The find field keeps its
// own Escape (it clears the field).
void BarChartView::onWindowKey(wxKeyEvent& event) {
    const wxWindow* focus = FindFocus();
    const bool inTextField = focus && focus != this && dynamic_cast<const wxTextEntry*>(focus);
    if (IsShown() && !inTextField && event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers()) {
        if (back) back();
        return;
    }
    event.Skip();
}

void BarChartView::onWindowActivated(wxActivateEvent& event) {
    if (event.GetActive() && IsShown()) CallAfter([this] { if (IsShown()) SetFocus(); });
    event.Skip();
}

wxPrintout* BarChartView::createPrintout(wxPageSetupDialogData* setup) {
    if (setup) setup->GetPrintData().SetOrientation(wxLANDSCAPE);
    return new ChartPrintout(*this, setup);
}

ChartPrintout::ChartPrintout(const BarChartView& chartView, const wxPageSetupDialogData* pageSetup)
    : wxPrintout("Trawlex Chart"), view(chartView), setup(pageSetup) {}

void ChartPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
    *minPage = *maxPage = *pageFrom = *pageTo = 1;
}

bool ChartPrintout::OnPrintPage(int) {
    wxDC* dc = GetDC();
    BarChart* chart = view.chart();
    if (dc == nullptr || chart == nullptr) return false;
    const wxSize usable = usableMillimetres(*this, setup);
    const int height = static_cast<int>(static_cast<long long>(PageUnitsAcross) * usable.y / usable.x);
    const wxRect area = fitToPrintArea(*this, setup, wxSize(PageUnitsAcross, height));
    // The chart draws from (0, 0): that point moves to the area's corner.
    const wxPoint origin = dc->GetLogicalOrigin();
    dc->SetLogicalOrigin(origin.x - area.x, origin.y - area.y);
    drawChart(*dc, *chart, PageUnitsAcross, height);
    return true;
}

}  // namespace trawlex
