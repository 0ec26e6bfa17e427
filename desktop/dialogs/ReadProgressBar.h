// The bar of the Read Log dialog, drawn by the program itself. GTK's own bar
// takes a new position only when the toolkit next lays the window out, which
// a busy read does not wait for: the native bar stood at a part of its length
// while the byte count beside it said the whole file was read. This one draws
// the position it is given when it is told to.
#pragma once

#include <wx/window.h>

namespace trawlex {

class ReadProgressBar : public wxWindow {
public:
    ReadProgressBar(wxWindow* parent, wxWindowID id, int range, const wxSize& size);

    // Shows value ÷ range of the bar filled, drawn before this returns.
    void setValue(int value);
    // Shows a block moving along: still going, how far unknown.
    void pulse();
    int value() const { return shown; }
    bool pulsing() const { return pulseStep >= 0; }

private:
    void onPaint(wxPaintEvent& event);
    void redraw();

    int range;
    int shown = 0;
    int pulseStep = -1;  // -1: not pulsing
};

}  // namespace trawlex
