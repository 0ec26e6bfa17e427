// Bar charts of hits or bytes: groups of up to four bars, one group per
// category, with a title, a legend of series names, a frame, grey grid lines
// with value labels and category labels. The geometry is fixed in device
// pixels of the target surface, so a chart looks the same wherever it is drawn.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "charts/Canvas.h"

namespace trawlex {

struct ChartGroup {
    std::string label;
    std::vector<uint64_t> values;  // one per series, at most four
};

// Fill colours of the series, in series order.
inline constexpr std::array<Colour, 4> SeriesColours{
    Colour{51, 153, 0}, Colour{255, 255, 0}, Colour{0, 51, 204}, Colour{255, 153, 0}};
inline constexpr std::size_t MaxSeries = SeriesColours.size();

class BarChart {
public:
    BarChart(std::vector<ChartGroup> groups, std::vector<std::string> seriesNames, std::string title,
             bool isBytes);
    virtual ~BarChart() = default;
    BarChart(const BarChart&) = delete;
    BarChart& operator=(const BarChart&) = delete;

    // Lays out, draws the frame with its title and legend, then the bars, so
    // that the bars lie on top of the grid.
    void draw(Canvas& canvas);

    // The text of a value on an axis: "12M", "40K" or the value itself.
    std::string formatValue(double value) const { return formatValue(value, isBytes); }
    static std::string formatValue(double value, bool isBytes);
    // The spacing of grid lines: the first round step giving at most six lines.
    static double chooseStep(double maximum, bool isBytes);
    static const std::vector<double>& countSteps();
    static const std::vector<double>& byteSteps();

    const std::vector<ChartGroup>& chartGroups() const { return groups; }
    const std::vector<std::string>& chartSeriesNames() const { return seriesNames; }
    const std::string& chartTitle() const { return title; }
    bool valuesAreBytes() const { return isBytes; }
    virtual bool isVertical() const = 0;

protected:
    virtual void layout() = 0;
    void drawFrame();
    virtual void drawBars() = 0;

    // The largest value (1 when every value is 0) times 1.02: grid lines stop
    // below it and it maps onto the whole plotting length.
    float scaleLimit() const;
    int widestLabel() const;

    const std::vector<ChartGroup> groups;
    const std::vector<std::string> seriesNames;
    const std::string title;
    const bool isBytes;

    // Recomputed by every drawing.
    Canvas* canvas = nullptr;
    int areaWidth = 0;
    int areaHeight = 0;
    int unit = 0;
    int lineHeight = 0;
    int leftMargin = 0;
    int topMargin = 0;
    int rightMargin = 0;
    int bottomMargin = 0;
    int band = 0;
    uint64_t maximum = 1;

private:
    void drawLegendAndTitle();
    void drawCentredTitle();
};

}  // namespace trawlex
