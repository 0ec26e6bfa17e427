// A canvas that records what a chart draws, with fixed font metrics: every
// character 6 pixels wide except '.', which is 2, text 12 pixels high and
// lines 14 apart. Tests compare the drawing to the pixel.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "charts/Canvas.h"

namespace trawlex::testing {

// Takes the place of a real drawing surface so that a chart's layout can be checked as plain data.
// A chart draws through the Canvas interface, and RecordingCanvas appends each call to a list for
// its kind without painting anything. Text is measured by fixed rules, so positions do not depend
// on installed fonts. The recorded shapes compare member by member, and the stream operators let
// GoogleTest print them when a comparison fails.
struct DrawnLine {
    int x1, y1, x2, y2;
    Colour pen;
    friend bool operator==(const DrawnLine&, const DrawnLine&) = default;
};

struct DrawnRect {
    int left, top, right, bottom;
    Colour fill;
    friend bool operator==(const DrawnRect&, const DrawnRect&) = default;
};

struct DrawnText {
    std::string text;
    int x, y;
    friend bool operator==(const DrawnText&, const DrawnText&) = default;
};

inline std::ostream& operator<<(std::ostream& out, Colour c) {
    // The casts make the channels print as numbers, where a byte-sized type would print as a
    // character.
    return out << "rgb(" << int(c.red) << "," << int(c.green) << "," << int(c.blue) << ")";
}
inline std::ostream& operator<<(std::ostream& out, const DrawnLine& l) {
    return out << "line(" << l.x1 << "," << l.y1 << " -> " << l.x2 << "," << l.y2 << " " << l.pen << ")";
}
inline std::ostream& operator<<(std::ostream& out, const DrawnRect& r) {
    return out << "rect(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << " " << r.fill << ")";
}
inline std::ostream& operator<<(std::ostream& out, const DrawnText& t) {
    return out << "text(\"" << t.text << "\" at " << t.x << "," << t.y << ")";
}

class RecordingCanvas : public Canvas {
public:
    static constexpr int TextHeight = 12;
    static constexpr int LineHeight = 14;

    RecordingCanvas(int w, int h) : w(w), h(h) {}

    int width() const override { return w; }
    int height() const override { return h; }
    void drawLine(int x1, int y1, int x2, int y2, Colour pen) override { lines.push_back({x1, y1, x2, y2, pen}); }
    void drawRectangle(int left, int top, int right, int bottom, Colour fill) override {
        rects.push_back({left, top, right, bottom, fill});
    }
    void drawText(const std::string& text, int x, int y) override { texts.push_back({text, x, y}); }
    // Adds up widths byte by byte: "1.50" gives 6 + 2 + 6 + 6 = 20. A UTF-8 character of two bytes
    // counts as 12, and an empty text is 0 wide but still 12 high.
    TextSize textExtent(const std::string& text) const override {
        int width = 0;
        for (char c : text) width += c == '.' ? 2 : 6;
        return {width, TextHeight};
    }
    int lineHeight() const override { return LineHeight; }

    // The lines drawn with one pen, in drawing order.
    std::vector<DrawnLine> linesIn(Colour pen) const {
        std::vector<DrawnLine> found;
        for (const DrawnLine& line : lines) {
            if (line.pen == pen) found.push_back(line);
        }
        return found;
    }
    const DrawnText* findText(const std::string& text) const {
        // The first match wins, and null means the text was never drawn. The pointer leads into
        // texts, so a later drawText may leave it dangling.
        for (const DrawnText& drawn : texts) {
            if (drawn.text == text) return &drawn;
        }
        return nullptr;
    }

    // Kept in drawing order and not cleared by any method here: a second drawing on the same
    // canvas adds to the first.
    std::vector<DrawnLine> lines;
    std::vector<DrawnRect> rects;
    std::vector<DrawnText> texts;

private:
    int w;
    int h;
};

}  // namespace trawlex::testing
