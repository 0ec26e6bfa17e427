/*
 * Implements the chart's text measuring and drawing on top of cairo. CairoTextMetrics measures on
 * a tiny private surface, so SVG output can use it without any cairo drawing. CairoCanvas holds
 * such a metrics object and sets the same face and size on the caller's context, which keeps
 * measured and drawn text in agreement.
 */
#include "cli/CairoCanvas.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace trawlex::cli {

namespace {

void setColour(cairo_t* context, Colour c) {
    cairo_set_source_rgb(context, c.red / 255.0, c.green / 255.0, c.blue / 255.0);
}

}  // namespace

void useChartFont(cairo_t* context, double fontPixels) {
    cairo_select_font_face(context, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(context, fontPixels);
}

CairoTextMetrics::CairoTextMetrics(double fontPixels) {
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    context = cairo_create(scratch);
    cairo_surface_destroy(scratch);  // the context keeps it alive
    useChartFont(context, fontPixels);
    cairo_font_extents_t font;
    cairo_font_extents(context, &font);
    fontAscent = static_cast<int>(std::ceil(font.ascent));
    textHeight = static_cast<int>(std::ceil(font.ascent + font.descent));
    // A font may report a height smaller than ascent plus descent; the larger value keeps stacked
    // lines from overlapping.
    lineSpacing = std::max(textHeight, static_cast<int>(std::ceil(font.height)));
}

CairoTextMetrics::~CairoTextMetrics() {
    cairo_destroy(context);
}

TextSize CairoTextMetrics::textExtent(const std::string& text) const {
    cairo_text_extents_t extents;
    cairo_text_extents(context, displayText(text).c_str(), &extents);
    // The width is the advance, not the inked area, so trailing spaces count.
    return {static_cast<int>(std::ceil(extents.x_advance)), textHeight};
}

CairoCanvas::CairoCanvas(cairo_t* context_, int width, int height, double fontPixels)
    : context(context_), surfaceWidth(width), surfaceHeight(height), metrics(fontPixels) {
    useChartFont(context, fontPixels);
    cairo_set_line_width(context, 1.0);
}

// Half-pixel offsets put one-pixel strokes on whole pixels, as a device
// context draws them.
void CairoCanvas::drawLine(int x1, int y1, int x2, int y2, Colour pen) {
    setColour(context, pen);
    cairo_move_to(context, x1 + 0.5, y1 + 0.5);
    cairo_line_to(context, x2 + 0.5, y2 + 0.5);
    cairo_stroke(context);
}

void CairoCanvas::drawRectangle(int left, int top, int right, int bottom, Colour fill) {
    // Right and bottom are exclusive: left 10 and right 20 give w = 9, and the outline covers
    // pixels 10 to 19.
    const int w = right - left - 1;
    const int h = bottom - top - 1;
    if (w < 0 || h < 0) return;  // an empty bar
    cairo_rectangle(context, left + 0.5, top + 0.5, w, h);
    setColour(context, fill);
    // Keeps the path, which the black outline then strokes.
    cairo_fill_preserve(context);
    setColour(context, Black);
    cairo_stroke(context);
}

void CairoCanvas::drawText(const std::string& text, int x, int y) {
    setColour(context, Black);
    // Cairo places text by its baseline, while y is the top of the line.
    cairo_move_to(context, x, y + metrics.ascent());
    cairo_show_text(context, displayText(text).c_str());
}

}  // namespace trawlex::cli
