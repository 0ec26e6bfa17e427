// The drawing surface a chart draws on: the desktop window, a printer page,
// a cairo surface of the batch command, or a recording canvas in the tests.
// Coordinates are integer device pixels with the origin at the top left.
#pragma once

#include <cstdint>
#include <string>

namespace trawlex {

struct Colour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    friend constexpr bool operator==(Colour, Colour) = default;
};

inline constexpr Colour Black{0, 0, 0};
inline constexpr Colour GridGrey{225, 225, 225};

struct TextSize {
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(TextSize, TextSize) = default;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    // The drawing area: a window's client area or a page's printable area.
    virtual int width() const = 0;
    virtual int height() const = 0;

    // A solid line of minimal width from the first point up to the second.
    virtual void drawLine(int x1, int y1, int x2, int y2, Colour pen) = 0;
    // A rectangle filled with the colour and outlined in black, covering
    // left <= x < right and top <= y < bottom.
    virtual void drawRectangle(int left, int top, int right, int bottom, Colour fill) = 0;
    // Black text in the current font with its cell's top left corner at x, y.
    virtual void drawText(const std::string& text, int x, int y) = 0;
    virtual TextSize textExtent(const std::string& text) const = 0;
    // The font's height plus its external leading: the distance between lines.
    virtual int lineHeight() const = 0;
};

}  // namespace trawlex
