#include "desktop/list/PercentBars.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/image.h>
#include <wx/settings.h>

namespace trawlex {

namespace {

wxColour mixed(const wxColour& a, const wxColour& b, double share) {
    auto mix = [share](unsigned char x, unsigned char y) {
        return static_cast<unsigned char>(x + (y - x) * share + 0.5);
    };
    return wxColour(mix(a.Red(), b.Red()), mix(a.Green(), b.Green()), mix(a.Blue(), b.Blue()));
}

void paint(wxImage& image, int x, int y, const wxColour& colour) {
    image.SetRGB(x, y, colour.Red(), colour.Green(), colour.Blue());
    image.SetAlpha(x, y, wxALPHA_OPAQUE);
}

// The frame is half way between the text and the background, so that it
// shows on a plain row and on a selected one alike; inside it the track
// keeps the list's background and the share is filled in the selection
// colour darkened towards the text, which stands out on a selected row too.
wxBitmap bar(int step, const wxColour& frame, const wxColour& track, const wxColour& fill) {
    wxImage image(PercentBarWidth, PercentBarHeight);
    image.InitAlpha();
    for (int y = 0; y < PercentBarHeight; ++y) {
        for (int x = 0; x < PercentBarWidth; ++x) image.SetAlpha(x, y, wxALPHA_TRANSPARENT);
    }
    const int top = 1;
    const int bottom = PercentBarHeight - 2;
    const int right = PercentBarWidth - 3;  // room before the number
    const int inside = right - 1;
    const int filled = inside * step / PercentBarSteps;
    for (int y = top; y <= bottom; ++y) {
        for (int x = 0; x <= right; ++x) {
            const bool edge = y == top || y == bottom || x == 0 || x == right;
            paint(image, x, y, edge ? frame : (x <= filled ? fill : track));
        }
    }
    return wxBitmap(image);
}

}  // namespace

wxImageList* makePercentBars() {
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOXTEXT);
    const wxColour background = wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX);
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    const wxColour frame = mixed(background, text, 0.5);
    const wxColour fill = mixed(highlight, text, 0.3);
    auto* bars = new wxImageList(PercentBarWidth, PercentBarHeight, false, PercentBarSteps + 1);
    for (int step = 0; step <= PercentBarSteps; ++step) bars->Add(bar(step, frame, background, fill));
    return bars;
}

}  // namespace trawlex
