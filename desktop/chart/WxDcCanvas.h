// A chart canvas on a wxDC: a window's client area or a printed page.
#pragma once

#include "charts/Canvas.h"

class wxDC;

namespace trawlex {

class WxDcCanvas : public Canvas {
public:
    // The drawing area is 0, 0 to width, height in the DC's logical units.
    WxDcCanvas(wxDC& dc, int width, int height);

    int width() const override { return areaWidth; }
    int height() const override { return areaHeight; }
    void drawLine(int x1, int y1, int x2, int y2, Colour pen) override;
    void drawRectangle(int left, int top, int right, int bottom, Colour fill) override;
    void drawText(const std::string& text, int x, int y) override;
    TextSize textExtent(const std::string& text) const override;
    int lineHeight() const override;

private:
    wxDC& dc;
    int areaWidth;
    int areaHeight;
};

}  // namespace trawlex
