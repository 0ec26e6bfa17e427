/*
 * Builds an SVG document as one growing string: the constructor writes the header and a white
 * background, and each drawing call appends one element, so later shapes paint over earlier ones.
 * The closing tag is added only by document(), so drawing can go on after a call to it. Titles,
 * font names and drawn texts pass through xmlEscaped, which relies on displayText for valid UTF-8.
 * The metrics are held by reference and must outlive the canvas.
 */
#include "charts/SvgCanvas.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace trawlex {

namespace {

std::string hex(Colour c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.red, c.green, c.blue);
    return text;
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

namespace {

// The code point of the three-byte UTF-8 sequence at text[i], or 0 when
// another length begins there (displayText makes the text valid UTF-8).
uint32_t threeByteCode(const std::string& text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(text[i + k])); };
    // A valid three-byte sequence starts at U+0800, so 0 is free to mean none. The bytes E2 80 AE
    // give 0x2000 + 0 + 0x2E, which is U+202E.
    if ((byte(0) & 0xF0) != 0xE0 || i + 2 >= text.size()) return 0;
    return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
}

bool isBidiControl(uint32_t code) { return (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069); }

}  // namespace

std::string xmlEscaped(const std::string& raw) {
    const std::string text = displayText(raw);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (const uint32_t code = threeByteCode(text, i); code != 0) {
            if (code == 0xFFFE || code == 0xFFFF) {
                out += "\xEF\xBF\xBD";  // XML 1.0 forbids these two; U+FFFD stands in
            } else if (isBidiControl(code)) {
                // Shown, as the HTML report shows them, rather than obeyed:
                // an override would reorder the labels drawn after it.
                char visible[20];
                // Written with its entities already in place, since this branch skips the switch
                // below.
                std::snprintf(visible, sizeof visible, "&lt;U+%04X&gt;", static_cast<unsigned>(code));
                out += visible;
            } else {
                out.append(text, i, 3);
            }
            i += 2;
            continue;
        }
        // Bytes of two- and four-byte sequences are all 0x80 or above and reach the default
        // unchanged. The apostrophe is not escaped, so attribute values must stand in double
        // quotes.
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

SvgCanvas::SvgCanvas(int width, int height, const TextMetrics& metrics_, std::string fontFamily, double fontPixels,
                     const std::string& title)
    : surfaceWidth(width), surfaceHeight(height), metrics(metrics_) {
    const std::string w = std::to_string(width);
    const std::string h = std::to_string(height);
    body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h + "\" viewBox=\"0 0 " +
           w + " " + h + "\" font-family=\"" + xmlEscaped(fontFamily) + "\" font-size=\"" + number(fontPixels) +
           "\" shape-rendering=\"crispEdges\">\n<title>" + xmlEscaped(title) + "</title>\n"
           "<rect class=\"background\" x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + h + "\" fill=\"#ffffff\"/>\n";
}

// Half-pixel offsets put one-pixel strokes on whole pixels, as a device
// context draws them.
void SvgCanvas::drawLine(int x1, int y1, int x2, int y2, Colour pen) {
    body += "<line x1=\"" + number(x1 + 0.5) + "\" y1=\"" + number(y1 + 0.5) + "\" x2=\"" + number(x2 + 0.5) +
            "\" y2=\"" + number(y2 + 0.5) + "\" stroke=\"" + hex(pen) + "\" stroke-width=\"1\"/>\n";
}

void SvgCanvas::drawRectangle(int left, int top, int right, int bottom, Colour fill) {
    // Right and bottom are exclusive: left 10 and right 20 give a width of 9, an outline from 10.5
    // to 19.5 and a stroke on pixels 10 to 19. SVG allows no negative size, hence the floor at 0.
    const int w = std::max(0, right - left - 1);
    const int h = std::max(0, bottom - top - 1);
    body += "<rect x=\"" + number(left + 0.5) + "\" y=\"" + number(top + 0.5) + "\" width=\"" + std::to_string(w) +
            "\" height=\"" + std::to_string(h) + "\" fill=\"" + hex(fill) + "\" stroke=\"#000000\" stroke-width=\"1\"/>\n";
}

void SvgCanvas::drawText(const std::string& text, int x, int y) {
    // SVG places text by its baseline while y is the top of the cell, so the ascent is added.
    body += "<text x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y + metrics.ascent()) +
            "\" xml:space=\"preserve\">" + xmlEscaped(text) + "</text>\n";
}

}  // namespace trawlex
