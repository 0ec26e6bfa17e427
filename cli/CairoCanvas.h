// Drawing a chart with cairo for the batch command's PNG and PDF files, and
// measuring text with cairo's own fonts for its SVG files.
#pragma once

#include <string>

#include "charts/Canvas.h"
#include "charts/TextMetrics.h"

using cairo_t = struct _cairo;

namespace trawlex::cli {

// The font every chart file uses: cairo's sans-serif face.
inline constexpr const char* ChartFontFamily = "DejaVu Sans, sans-serif";

// Text measured in cairo's sans-serif face at a pixel size, on a scratch
// surface of its own.
class CairoTextMetrics : public TextMetrics {
public:
    explicit CairoTextMetrics(double fontPixels);
    ~CairoTextMetrics() override;
    CairoTextMetrics(const CairoTextMetrics&) = delete;
    CairoTextMetrics& operator=(const CairoTextMetrics&) = delete;

    TextSize textExtent(const std::string& text) const override;
    int lineHeight() const override { return lineSpacing; }
    int ascent() const override { return fontAscent; }

private:
    cairo_t* context;
    int fontAscent = 0;
    int textHeight = 0;
    int lineSpacing = 0;
};

// A canvas on a cairo context the caller owns; the context's font is set to
// the metrics' face and size.
class CairoCanvas : public Canvas {
public:
    CairoCanvas(cairo_t* context, int width, int height, double fontPixels);

    int width() const override { return surfaceWidth; }
    int height() const override { return surfaceHeight; }
    void drawLine(int x1, int y1, int x2, int y2, Colour pen) override;
    void drawRectangle(int left, int top, int right, int bottom, Colour fill) override;
    void drawText(const std::string& text, int x, int y) override;
    TextSize textExtent(const std::string& text) const override { return metrics.textExtent(text); }
    int lineHeight() const override { return metrics.lineHeight(); }

private:
    cairo_t* context;
    int surfaceWidth;
    int surfaceHeight;
    CairoTextMetrics metrics;
};

// Selects the chart font on a context.
void useChartFont(cairo_t* context, double fontPixels);

}  // namespace trawlex::cli
