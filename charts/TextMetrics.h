// Text measurement for surfaces that do not measure text themselves, such as
// an SVG document that a browser lays out later.
#pragma once

#include <string>

#include "charts/Canvas.h"

namespace trawlex {

class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    virtual TextSize textExtent(const std::string& text) const = 0;
    virtual int lineHeight() const = 0;
    // From the top of a text cell down to the baseline.
    virtual int ascent() const = 0;
};

// An estimate for a sans-serif font of the given pixel size: every character
// as wide as an average one. Good enough for layout where the font that will
// draw the text is not known.
class ApproximateTextMetrics : public TextMetrics {
public:
    explicit ApproximateTextMetrics(int fontPixels) : pixels(fontPixels) {}
    TextSize textExtent(const std::string& text) const override;
    int lineHeight() const override { return pixels + pixels / 6 + 1; }
    int ascent() const override { return pixels * 4 / 5; }

private:
    int pixels;
};

// Log texts are bytes in a single-byte code page: text that is not valid
// UTF-8 is read as Latin-1, and control characters become spaces, so that
// text written to UTF-8 surfaces is always valid there.
std::string displayText(const std::string& bytes);

}  // namespace trawlex
