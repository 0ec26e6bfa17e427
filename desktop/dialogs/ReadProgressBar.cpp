#include "desktop/dialogs/ReadProgressBar.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/settings.h>

namespace trawlex {

namespace {

// A pulse moves the block a twentieth of the way; the block is a fifth long.
constexpr int PulseSteps = 20;
constexpr int BlockShare = 5;

}  // namespace

ReadProgressBar::ReadProgressBar(wxWindow* parent, wxWindowID id, int range_, const wxSize& size)
    : wxWindow(parent, id, wxDefaultPosition, size), range(std::max(range_, 1)) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetMinSize(wxSize(size.x, std::max(size.y, 8)));
    Bind(wxEVT_PAINT, &ReadProgressBar::onPaint, this);
}

void ReadProgressBar::setValue(int value) {
    shown = std::clamp(value, 0, range);
    pulseStep = -1;
    redraw();
}

void ReadProgressBar::pulse() {
    pulseStep = (pulseStep + 1) % (2 * PulseSteps);
    redraw();
}

void ReadProgressBar::redraw() {
    Refresh(false);
    Update();
}

void ReadProgressBar::onPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    // The trough, then the filled part (or the moving block) inside it.
    const wxRect all = GetClientRect();
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW)));
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.DrawRectangle(all);
    const wxRect inside = wxRect(all).Deflate(1);
    wxRect filled = inside;
    if (pulseStep < 0) {
        filled.width = static_cast<int>(static_cast<long long>(inside.width) * shown / range);
    } else {
        // There and back again along the trough.
        const int travel = pulseStep < PulseSteps ? pulseStep : 2 * PulseSteps - pulseStep;
        filled.width = inside.width / BlockShare;
        filled.x += (inside.width - filled.width) * travel / PulseSteps;
    }
    if (filled.width <= 0) return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
    dc.DrawRectangle(filled);
}

}  // namespace trawlex
