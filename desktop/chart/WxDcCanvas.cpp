/*
 * Carries out a chart's drawing calls on a borrowed wxDC, which must outlive the canvas. The
 * constructor sets the text colour and background mode once, while lines and rectangles set their
 * own pen and brush on each call. Text is measured with the font currently selected in the DC, so
 * the caller has to set the font before drawing.
 */
#include "desktop/chart/WxDcCanvas.h"

#include <wx/dc.h>

#include "desktop/app/WxText.h"

namespace trawlex {

namespace {

wxColour wxColourOf(Colour c) { return wxColour(c.red, c.green, c.blue); }

}  // namespace

WxDcCanvas::WxDcCanvas(wxDC& dc_, int width, int height) : dc(dc_), areaWidth(width), areaHeight(height) {
    dc.SetTextForeground(*wxBLACK);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
}

// A pen of width 0 is the device's thinnest line on a screen and a page alike.
void WxDcCanvas::drawLine(int x1, int y1, int x2, int y2, Colour pen) {
    dc.SetPen(wxPen(wxColourOf(pen), 0, wxPENSTYLE_SOLID));
    dc.DrawLine(x1, y1, x2, y2);
}

void WxDcCanvas::drawRectangle(int left, int top, int right, int bottom, Colour fill) {
    if (right <= left || bottom <= top) return;  // an empty bar
    dc.SetPen(wxPen(*wxBLACK, 0, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(wxColourOf(fill), wxBRUSHSTYLE_SOLID));
    // wxDC takes a width and height, not a far corner: left 10 and right 30 give a width of 20.
    dc.DrawRectangle(left, top, right - left, bottom - top);
}

void WxDcCanvas::drawText(const std::string& text, int x, int y) {
    dc.DrawText(toWx(text), x, y);
}

TextSize WxDcCanvas::textExtent(const std::string& text) const {
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(toWx(text), &w, &h);
    return {w, h};
}

int WxDcCanvas::lineHeight() const {
    wxCoord w = 0, h = 0, descent = 0, leading = 0;
    dc.GetTextExtent("Xg", &w, &h, &descent, &leading);
    // The height already includes the descent; only the external leading has to be added.
    return h + leading;
}

}  // namespace trawlex
