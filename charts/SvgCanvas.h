// A canvas that writes an SVG document: rect, line and text elements in
// drawing order, text measured by the given metrics.
#pragma once

#include <string>

#include "charts/Canvas.h"
#include "charts/TextMetrics.h"

namespace trawlex {

class SvgCanvas : public Canvas {
public:
    // fontFamily and fontPixels name the font the metrics measure; title
    // becomes the document's title element.
    SvgCanvas(int width, int height, const TextMetrics& metrics, std::string fontFamily, double fontPixels,
              const std::string& title);

    int width() const override { return surfaceWidth; }
    int height() const override { return surfaceHeight; }
    void drawLine(int x1, int y1, int x2, int y2, Colour pen) override;
    void drawRectangle(int left, int top, int right, int bottom, Colour fill) override;
    void drawText(const std::string& text, int x, int y) override;
    TextSize textExtent(const std::string& text) const override { return metrics.textExtent(text); }
    int lineHeight() const override { return metrics.lineHeight(); }

    // The whole document so far, closed.
    std::string document() const { return body + "</svg>\n"; }

private:
    int surfaceWidth;
    int surfaceHeight;
    const TextMetrics& metrics;
    std::string body;
};

// Text made safe as XML character data or attribute value: valid UTF-8
// (displayText), no character XML 1.0 forbids (U+FFFE and U+FFFF become
// U+FFFD), and bidirectional controls shown as "<U+202E>" rather than obeyed.
std::string xmlEscaped(const std::string& text);

}  // namespace trawlex
