/*
 * Draws what all bar charts share, namely header, margins and frame, and supplies the step sizes
 * and number formats for the value axis. The constructor fixes the data and its maximum; draw then
 * measures the surface, lets the subclass lay out its plot, draws the frame and finally has the
 * subclass draw the bars. The geometry passes between these stages in protected members that each
 * drawing overwrites, so two drawings of one chart must not overlap in time.
 */
#include "charts/BarChart.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "charts/LabelFitting.h"

namespace trawlex {

namespace {

// Steps must ascend, because chooseStep takes the first that fits.
std::vector<double> makeCountSteps() {
    std::vector<double> steps{0.1, 0.2, 0.25, 0.5, 1, 2, 5};
    for (double power = 10; power <= 1e12; power *= 10) {
        for (double factor : {1.0, 2.0, 2.5, 5.0}) steps.push_back(factor * power);
    }
    steps.push_back(1e13);
    steps.push_back(2e13);
    return steps;
}

void addSteps(std::vector<double>& steps, std::initializer_list<double> powers, double unit) {
    for (double power : powers) {
        for (double factor : {1.0, 2.0, 5.0}) steps.push_back(factor * power * unit);
    }
}

std::vector<double> makeByteSteps() {
    std::vector<double> steps;
    addSteps(steps, {1, 10, 100, 1000}, 1);
    // Each unit starts at 10 where the one before ended at 5000, so the list keeps ascending: 5000
    // bytes is followed by 10240.
    addSteps(steps, {10, 100, 1000}, 1024);
    addSteps(steps, {10, 100, 1000, 1e4, 1e5, 1e6}, 1048576);
    steps.push_back(1e7 * 1048576);
    steps.push_back(2e7 * 1048576);
    return steps;
}

std::string printed(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

BarChart::BarChart(std::vector<ChartGroup> groups_, std::vector<std::string> seriesNames_, std::string title_,
                   bool isBytes_)
    : groups(std::move(groups_)), seriesNames(std::move(seriesNames_)), title(std::move(title_)), isBytes(isBytes_) {
    // Reads the member, since the parameter has been moved from. The maximum starts at 1, so a
    // chart of zeros still has a scale to divide by.
    for (const ChartGroup& group : groups) {
        for (uint64_t value : group.values) maximum = std::max(maximum, value);
    }
}

const std::vector<double>& BarChart::countSteps() {
    static const std::vector<double> steps = makeCountSteps();
    return steps;
}

const std::vector<double>& BarChart::byteSteps() {
    static const std::vector<double> steps = makeByteSteps();
    return steps;
}

std::string BarChart::formatValue(double value, bool isBytes) {
    const double thousand = isBytes ? 1024.0 : 1000.0;
    const double million = isBytes ? 1048576.0 : 1000000.0;
    // Suffixes begin at ten units, and the 1 taken off lets exactly ten qualify: a count of 10000
    // prints as "10K", while 5000 stays "5000".
    if (value > 10 * million - 1) return printed("%.0fM", value / million);
    if (value > 10 * thousand - 1) return printed("%.0fK", value / thousand);
    return printed("%g", value);
}

// For a count maximum of 130, step 20 gives 6.5 and is passed over, then 25 gives 5.2 and is
// returned. A maximum beyond six of the largest step still gets that step, with more lines.
double BarChart::chooseStep(double maximum, bool isBytes) {
    const std::vector<double>& steps = isBytes ? byteSteps() : countSteps();
    const float m = static_cast<float>(maximum);
    for (double step : steps) {
        if (m / static_cast<float>(step) <= 6.0f) return step;
    }
    return steps.back();
}

float BarChart::scaleLimit() const {
    return static_cast<float>(maximum) * 1.02f;
}

// Needs the canvas that draw sets, so it can be called from layout onwards but not before the
// first drawing.
int BarChart::widestLabel() const {
    int widest = 0;
    for (const ChartGroup& group : groups) {
        widest = std::max(widest, canvas->textExtent(boundedText(group.label)).width);
    }
    return widest;
}

void BarChart::draw(Canvas& target) {
    canvas = &target;
    areaWidth = target.width();
    areaHeight = target.height();
    unit = static_cast<int>(areaWidth * 0.005);
    lineHeight = target.lineHeight();
    // One header line for the title, a second for a single series name, and
    // one per legend entry when there are several.
    const std::size_t names = seriesNames.size();
    const int headerLines = names == 0 ? 1 : names == 1 ? 2 : static_cast<int>(names);
    // With a unit of 4, a line height of 16 and three series this is 4 + 3 * 20 = 64.
    topMargin = unit + headerLines * (unit + lineHeight);
    bottomMargin = unit + lineHeight;
    // Cleared first, so that a chart without groups, which skips layout, gets a frame across the
    // full width.
    leftMargin = rightMargin = band = 0;
    if (!groups.empty()) {
        layout();
    }
    drawFrame();
    if (!groups.empty()) {
        drawBars();
    }
}

void BarChart::drawFrame() {
    if (seriesNames.size() >= 2) {
        drawLegendAndTitle();
    } else {
        drawCentredTitle();
    }
    const int right = areaWidth - rightMargin;
    const int bottom = areaHeight - bottomMargin;
    canvas->drawLine(leftMargin, topMargin, leftMargin, bottom, Black);
    canvas->drawLine(leftMargin, bottom, right, bottom, Black);
    canvas->drawLine(right, bottom, right, topMargin, Black);
    canvas->drawLine(right, topMargin, leftMargin, topMargin, Black);
}

void BarChart::drawLegendAndTitle() {
    const int boxRight = leftMargin + 8 * unit;
    const int nameLeft = boxRight + unit;
    int legendRight = 0;
    int y = unit;
    // The second bound keeps the index inside SeriesColours.
    for (std::size_t i = 0; i < seriesNames.size() && i < MaxSeries; ++i) {
        const std::string name = boundedText(seriesNames[i]);
        canvas->drawRectangle(leftMargin, y, boxRight, y + lineHeight, SeriesColours[i]);
        canvas->drawText(name, nameLeft, y);
        legendRight = std::max(legendRight, nameLeft + canvas->textExtent(name).width);
        y += lineHeight + unit;
    }
    // Centred in the room right of half the legend, moved clear of the legend
    // when that would overlap it.
    const int half = legendRight / 2;
    const std::string shownTitle = boundedText(title);
    // With width 800 and legendRight 200 the centre is 450: a title 300 wide starts at 300, but
    // one 600 wide would start at 150 and is moved right of the legend.
    int x = (areaWidth - half) / 2 - canvas->textExtent(shownTitle).width / 2 + half;
    if (x < legendRight) x = legendRight + 5 * unit;
    canvas->drawText(shownTitle, x, unit);
}

void BarChart::drawCentredTitle() {
    const std::string shownTitle = boundedText(title);
    canvas->drawText(shownTitle, areaWidth / 2 - canvas->textExtent(shownTitle).width / 2, unit);
    if (seriesNames.size() == 1) {
        const std::string name = boundedText(seriesNames.front());
        canvas->drawText(name, areaWidth / 2 - canvas->textExtent(name).width / 2, unit + lineHeight);
    }
}

}  // namespace trawlex
