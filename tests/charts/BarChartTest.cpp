// The chart geometry on a recording canvas with fixed metrics, to the pixel.
// Expected positions were worked out by hand from the layout rules.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "charts/BarChart.h"
#include "charts/HorizBarChart.h"
#include "charts/LabelFitting.h"
#include "charts/TextMetrics.h"
#include "charts/VertBarChart.h"
#include "charts/RecordingCanvas.h"

namespace trawlex::testing {
namespace {

// Series take their colours by position, so in the expected rectangles green is the first series,
// yellow the second and blue the third.
constexpr Colour Green = SeriesColours[0];
constexpr Colour Yellow = SeriesColours[1];
constexpr Colour Blue = SeriesColours[2];

// Picks one row of text by its exact top edge, in the order drawn, so that a whole line of labels
// can be compared at once.
std::vector<DrawnText> textsAt(const RecordingCanvas& canvas, int y) {
    std::vector<DrawnText> found;
    for (const DrawnText& text : canvas.texts) {
        if (text.y == y) found.push_back(text);
    }
    return found;
}

TEST(FormatValue, UsesThousandsAndMillionsOfTheMeasure) {
    struct Case {
        double value;
        bool isBytes;
        std::string text;
    } cases[] = {
        {0, false, "0"},          {0.2, false, "0.2"},      {0.6000000000000001, false, "0.6"},
        {9999, false, "9999"},    {10000, false, "10K"},    {10239, true, "10239"},
        {10240, true, "10K"},     {51200, true, "50K"},     {9999999, false, "10000K"},
        {10000000, false, "10M"}, {10485759, true, "10240K"}, {10485760, true, "10M"},
        {25000000, false, "25M"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BarChart::formatValue(c.value, c.isBytes), c.text) << c.value << (c.isBytes ? " bytes" : " hits");
    }
}

// The step is the first in the table that goes into the maximum at most six times: 1200 / 200 is
// exactly 6, but 1201 needs 250. For bytes, 122880 / 20480 is 6 and 123456 / 20480 just over, so
// that one takes 51200. Bytes have no step below 1. When even the largest step gives more than six
// lines, as for 1e15 hits, the largest is used.
TEST(ChooseStep, TakesTheFirstStepGivingAtMostSixLines) {
    struct Case {
        double maximum;
        bool isBytes;
        double step;
    } cases[] = {
        {1, false, 0.2},         {1, true, 1},           {0.6, false, 0.1},        {1000, false, 200},
        {1200, false, 200},      {1201, false, 250},     {123456, true, 51200},    {122880, true, 20480},
        {6000, true, 1000},      {6001, true, 2000},     {30721, true, 10240},     {1e15, false, 2e13},
        {1e18, true, 2e7 * 1048576.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BarChart::chooseStep(c.maximum, c.isBytes), c.step) << c.maximum << (c.isBytes ? " bytes" : " hits");
    }
}

TEST(ChooseStep, TablesRunFromTheirSmallestToTheirLargestRoundStep) {
    const std::vector<double>& counts = BarChart::countSteps();
    ASSERT_EQ(counts.size(), 57u);
    EXPECT_EQ(std::vector<double>(counts.begin(), counts.begin() + 11),
              (std::vector<double>{0.1, 0.2, 0.25, 0.5, 1, 2, 5, 10, 20, 25, 50}));
    EXPECT_EQ(counts[counts.size() - 3], 5e12);
    EXPECT_EQ(counts.back(), 2e13);

    const std::vector<double>& bytes = BarChart::byteSteps();
    ASSERT_EQ(bytes.size(), 41u);
    // Byte steps are round in plain bytes up to 5000 and go on in multiples of 1024 from 10240,
    // the value at which formatValue() turns to K. This keeps the grid labels round.
    EXPECT_EQ(std::vector<double>(bytes.begin() + 9, bytes.begin() + 15),
              (std::vector<double>{1000, 2000, 5000, 10240, 20480, 51200}));
    // The same change at the next unit: from 10M on, the steps are multiples of 1048576.
    EXPECT_EQ(bytes[21], 10.0 * 1048576);
    EXPECT_EQ(bytes.back(), 2e7 * 1048576);
    for (const auto* table : {&counts, &bytes}) {
        // Taking the first step that fits gives the smallest one only if the tables rise strictly.
        for (std::size_t i = 1; i < table->size(); ++i) EXPECT_LT((*table)[i - 1], (*table)[i]) << i;
    }
}

TEST(VertBarChart, AMaximumOf1000HitsHasGridLinesEvery200) {
    RecordingCanvas canvas(800, 600);
    VertBarChart chart({{"a", {1000}}, {"b", {500}}}, {}, "V: Hits", false);
    chart.draw(canvas);

    // u = 4, h = 14: top margin 22, bottom 18; "1000" is 24 wide, so the side margins are 44.
    EXPECT_EQ(canvas.linesIn(GridGrey), (std::vector<DrawnLine>{{44, 472, 756, 472, GridGrey},
                                                                {44, 362, 756, 362, GridGrey},
                                                                {44, 252, 756, 252, GridGrey},
                                                                {44, 142, 756, 142, GridGrey},
                                                                {44, 32, 756, 32, GridGrey}}));
    // The frame spans 22 to 582. The maximum gets 550 of these 560 pixels, so 200 hits are 110
    // pixels and the grid lines lie at 582 - 110 = 472 and so on up to 32.
    EXPECT_EQ(canvas.linesIn(Black), (std::vector<DrawnLine>{{44, 22, 44, 582, Black},
                                                             {44, 582, 756, 582, Black},
                                                             {756, 582, 756, 22, Black},
                                                             {756, 22, 44, 22, Black}}));
    // Each of the two bands is 712 / 2 = 356 wide and its bar takes the middle 80 percent, 285
    // pixels from 44 + 35 = 79. The bar of 500 hits is 275 high, from 581 up to 306.
    EXPECT_EQ(canvas.rects, (std::vector<DrawnRect>{{79, 31, 364, 581, Green}, {435, 306, 720, 581, Green}}));
    // Left labels end at the frame: "200" is 18 wide and starts at 44 - 18 = 26. Right labels
    // start one u beyond it. Both are centred on their line, 7 pixels above 472.
    EXPECT_EQ(textsAt(canvas, 465), (std::vector<DrawnText>{{"200", 26, 465}, {"200", 760, 465}}));
    EXPECT_EQ(textsAt(canvas, 25), (std::vector<DrawnText>{{"1000", 20, 25}, {"1000", 760, 25}}));
    EXPECT_EQ(textsAt(canvas, 586), (std::vector<DrawnText>{{"a", 219, 586}, {"b", 575, 586}}));
    EXPECT_EQ(textsAt(canvas, 4), (std::vector<DrawnText>{{"V: Hits", 379, 4}}));
    // Grid and labels lie under the frame, the bars on top of it.
    ASSERT_EQ(canvas.lines.size(), 9u);
    // The five grid lines are drawn first, so index 5 is the first line of the frame.
    EXPECT_EQ(canvas.lines[5].pen, Black);
}

TEST(VertBarChart, AllValuesZeroCountAsAMaximumOfOne) {
    RecordingCanvas canvas(800, 600);
    VertBarChart chart({{"a", {0}}, {"b", {0}}}, {}, "Z: Hits", false);
    chart.draw(canvas);

    std::vector<int> gridRows;
    for (const DrawnLine& line : canvas.linesIn(GridGrey)) gridRows.push_back(line.y1);
    // The same rows as for a maximum of 1000, because 1 / 0.2 also makes five steps. With a
    // maximum of zero there would be no scale to place the lines by.
    EXPECT_EQ(gridRows, (std::vector<int>{472, 362, 252, 142, 32}));
    for (const char* label : {"0.2", "0.4", "0.6", "0.8", "1"}) EXPECT_NE(canvas.findText(label), nullptr) << label;
    // The vertical chart draws no line and no label at zero, unlike the horizontal one.
    EXPECT_EQ(canvas.findText("0"), nullptr);
    // Bars of zero are still drawn, with top and bottom both at 581.
    EXPECT_EQ(canvas.rects, (std::vector<DrawnRect>{{63, 581, 363, 581, Green}, {437, 581, 737, 581, Green}}));
}

TEST(VertBarChart, SeriesFanOutFifteenPercentOfTheBandEach) {
    RecordingCanvas canvas(800, 600);
    VertBarChart chart({{"01/03/24", {5, 3, 1}}, {"02", {2, 4, 6}}}, {"one", "two", "three"}, "Daily: Hits", false);
    chart.draw(canvas);

    // The first three rectangles are the legend. In the first group the bars start at 63, 108 and
    // 153: steps of 45, which is 15 percent of the 300 pixels the group takes. Each bar is 210
    // wide, so a later series covers part of the one before it.
    EXPECT_EQ(canvas.rects, (std::vector<DrawnRect>{
                                {26, 4, 58, 18, Green},     {26, 22, 58, 36, Yellow},   {26, 40, 58, 54, Blue},
                                {63, 152, 273, 581, Green}, {108, 324, 318, 581, Yellow}, {153, 495, 363, 581, Blue},
                                {437, 409, 647, 581, Green}, {482, 238, 692, 581, Yellow}, {527, 67, 737, 581, Blue},
                            }));
    // The three legend rows push the top of the frame down to 4 + 3 * 18 = 58.
    EXPECT_EQ(canvas.linesIn(Black).front(), (DrawnLine{26, 58, 26, 582, Black}));
}

TEST(BarChartLegend, SeveralSeriesNamesGetBoxesOfEightUnitsAndTheTitleBesideThem) {
    RecordingCanvas canvas(800, 600);
    VertBarChart chart({{"d", {6}}}, {"one", "two", "three"}, "Daily: Hits", false);
    chart.draw(canvas);

    // An 800-pixel surface has u = 4, so the boxes are 32 wide.
    EXPECT_EQ(std::vector<DrawnRect>(canvas.rects.begin(), canvas.rects.begin() + 3),
              (std::vector<DrawnRect>{{26, 4, 58, 18, Green}, {26, 22, 58, 36, Yellow}, {26, 40, 58, 54, Blue}}));
    EXPECT_EQ(textsAt(canvas, 22), (std::vector<DrawnText>{{"two", 62, 22}}));
    // The legend ends at 62 + 30 = 92. The title is 66 wide and would start at 367 if centred on
    // the canvas; beside a legend it is moved right, to 390.
    EXPECT_EQ(textsAt(canvas, 4), (std::vector<DrawnText>{{"one", 62, 4}, {"Daily: Hits", 390, 4}}));
}

TEST(BarChartLegend, TheTitleMovesRightOfALegendItWouldOverlap) {
    RecordingCanvas canvas(200, 300);
    VertBarChart chart({{"d", {6}}}, {"first series name", "second"}, "Daily: Hits", false);
    chart.draw(canvas);

    // u = 1; the legend ends at 26 + 8 + 1 + 102 = 137, the centred title would start at 101.
    EXPECT_EQ(canvas.findText("Daily: Hits")->x, 142);
    EXPECT_EQ(canvas.findText("Daily: Hits")->y, 1);
}

TEST(BarChartLegend, OneSeriesNameIsCentredUnderTheTitleWithoutALegend) {
    RecordingCanvas canvas(800, 600);
    VertBarChart chart({{"d", {6}}}, {"only"}, "Daily: Hits", false);
    chart.draw(canvas);

    EXPECT_EQ(canvas.rects.size(), 1u);  // the bar, no legend box
    // Without a legend the title is centred on the canvas: (800 - 66) / 2 = 367. The series name
    // below it follows the same rule, (800 - 24) / 2 = 388.
    EXPECT_EQ(textsAt(canvas, 4), (std::vector<DrawnText>{{"Daily: Hits", 367, 4}}));
    EXPECT_EQ(textsAt(canvas, 18), (std::vector<DrawnText>{{"only", 388, 18}}));
    EXPECT_EQ(canvas.linesIn(Black).front().y1, 40);  // two header lines: 4 + 2 * (4 + 14)
}

TEST(HorizBarChart, A123456ByteMaximumHasGridLinesEvery50K) {
    RecordingCanvas canvas(800, 400);
    HorizBarChart chart({{"alpha", {123456}}, {"beta", {60000}}}, {}, "F: Bytes", true);
    chart.draw(canvas);

    // Left margin: "alpha" (30) + 2u = 38; right margin 10.
    EXPECT_EQ(canvas.linesIn(GridGrey), (std::vector<DrawnLine>{{38, 22, 38, 382, GridGrey},
                                                                {343, 22, 343, 382, GridGrey},
                                                                {649, 22, 649, 382, GridGrey}}));
    // Labels are centred under their lines: "50K" is 18 wide, so it starts at 343 - 9. The value
    // axis runs along the bottom alone, so the right margin needs no room for labels.
    EXPECT_EQ(textsAt(canvas, 386), (std::vector<DrawnText>{{"0", 35, 386}, {"50K", 334, 386}, {"100K", 637, 386}}));
    // The maximum is 737 pixels long, from 39 to 776. 60000 bytes are 60000 / 123456 of that, 358
    // pixels, which ends at 397.
    EXPECT_EQ(canvas.rects, (std::vector<DrawnRect>{{39, 40, 776, 184, Green}, {39, 220, 397, 364, Green}}));
    EXPECT_EQ(canvas.findText("alpha")->x, 4);
    EXPECT_EQ(canvas.findText("alpha")->y, 106);
    EXPECT_EQ(canvas.findText("beta")->y, 286);
    EXPECT_EQ(canvas.linesIn(Black)[2], (DrawnLine{790, 382, 790, 22, Black}));
}

TEST(HorizBarChart, AllZeroBytesHaveGridLinesAtZeroAndOne) {
    RecordingCanvas canvas(800, 400);
    HorizBarChart chart({{"a", {0}}}, {}, "F: Bytes", true);
    chart.draw(canvas);

    // The maximum counts as 1 and bytes have no smaller step than 1, so there are just the lines
    // at 0 and at 1.
    EXPECT_EQ(canvas.linesIn(GridGrey),
              (std::vector<DrawnLine>{{14, 22, 14, 382, GridGrey}, {774, 22, 774, 382, GridGrey}}));
    // A bar of zero starts and ends at 15, inside the left side of the frame.
    EXPECT_EQ(canvas.rects, (std::vector<DrawnRect>{{15, 58, 15, 346, Green}}));
}

TEST(HorizBarChart, SeriesStepDownTenPercentOfTheBandEach) {
    RecordingCanvas canvas(800, 400);
    HorizBarChart chart({{"x", {10, 20}}}, {"p", "q"}, "T: Hits", false);
    chart.draw(canvas);

    // Skips the two legend boxes. The second bar starts 27 pixels below the first, 10 percent of
    // the 273 the group takes, and overlaps it. 10 is half of the maximum 20, so its bar is 380
    // long against 760.
    EXPECT_EQ(std::vector<DrawnRect>(canvas.rects.begin() + 2, canvas.rects.end()),
              (std::vector<DrawnRect>{{15, 74, 395, 320, Green}, {15, 101, 775, 347, Yellow}}));
}

// The three middle characters give way to dots, then one character goes on each side of the dots
// until the text fits or has at most five characters left. Letters are 6 pixels wide and dots 2:
// "abcd...hij" is 48, "abc...ij" 36, "ab...j" 24 and "a..." 12. So a limit of 40 gives "abc...ij".
// The last text is returned even when it is wider than the limit.
TEST(HorizBarChart, ShortensALabelAroundItsMiddleStepByStep) {
    const RecordingCanvas canvas(800, 400);
    struct Case {
        std::string label;
        int limit;
        std::string shortened;
    } cases[] = {
        {"abcdefghij", 60, "abcdefghij"},  // fits as it is
        {"abcdefghij", 50, "abcd...hij"},  // 48 wide
        {"abcdefghij", 40, "abc...ij"},
        {"abcdefghij", 30, "ab...j"},
        {"abcdefghij", 20, "a..."},
        {"abcdefghij", 1, "a..."},  // no shorter than this
        {"abcde", 1, "abcde"},      // five characters are never shortened
        {"abcdef", 24, "ab...f"},
        {"abcdef", 23, "a..."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HorizBarChart::shortenLabel(c.label, c.limit, canvas), c.shortened) << c.label << " in " << c.limit;
    }
}

// Measures as the canvas does, counting the measurements.
class CountingCanvas : public RecordingCanvas {
public:
    using RecordingCanvas::RecordingCanvas;
    TextSize textExtent(const std::string& text) const override {
        ++measured;
        measuredBytes += text.size();
        return RecordingCanvas::textExtent(text);
    }
    // Mutable because textExtent() is const and the code under test gets the canvas as const.
    mutable std::size_t measured = 0;
    mutable std::size_t measuredBytes = 0;
};

// The step-by-step shortening, one measurement per step, that the fit must
// give the same result as.
std::string shortenedStepByStep(const std::string& label, int limit, const Canvas& canvas) {
    if (label.size() <= 5 || canvas.textExtent(label).width <= limit) return label;
    std::string text = label;
    // Position of the first dot. For ten characters it is 4, so the fifth to seventh are replaced
    // and the length stays the same.
    std::size_t dots = text.size() / 2 - 1;
    text.replace(dots, 3, "...");
    while (text.size() > 5 && canvas.textExtent(text).width > limit) {
        // The character after the dots goes first, which leaves dots valid. Then the one before
        // goes, and dots moves back with the text. The conditions matter when one side has run
        // out.
        if (dots + 3 < text.size()) text.erase(dots + 3, 1);
        if (dots > 0) text.erase(--dots, 1);
    }
    return text;
}

TEST(HorizBarChart, FittingALabelTakesAboutLog2OfItsLengthInMeasurements) {
    // The second label is sixteen times as long as the first, yet both have to keep to the same
    // number of measurements, which a cut by single steps could not.
    for (const std::size_t length : {std::size_t{64} << 10, std::size_t{1} << 20}) {
        const std::string label = "/" + std::string(length, 'u');
        const CountingCanvas canvas(1024, 768);
        const std::string fitted = HorizBarChart::shortenLabel(label, 480, canvas);
        EXPECT_LE(canvas.textExtent(fitted).width, 480);
        // A step takes away a letter on each side, 12 pixels. Step by step, the widest text within
        // 480 is 78 letters and the dots, 78 * 6 + 6 = 474.
        EXPECT_GT(canvas.textExtent(fitted).width, 470) << "cut more than needed";
        // The 2 are the measurements made by the two checks above, which go through the same
        // counting canvas.
        EXPECT_LE(canvas.measured, 2 + 22u) << length;
        EXPECT_LE(canvas.measuredBytes, 24 * MaxLaidOutBytes) << "a long text measured whole";
    }
    // Within the bound, every limit gives what the step-by-step cut gives.
    const std::string label = "/images/" + std::string(300, 'x') + "/photo-of-the-day.jpeg";
    const RecordingCanvas canvas(1024, 768);
    // The label has 330 characters, just under 1980 pixels, so the limits run from the shortest
    // form up to the label returned whole. Steps of 7 do not keep time with the 12 pixels of a
    // cut, so limits fall at varying distances from a change of result.
    for (int limit = 0; limit < 2000; limit += 7) {
        EXPECT_EQ(HorizBarChart::shortenLabel(label, limit, canvas), shortenedStepByStep(label, limit, canvas))
            << limit;
    }
}

TEST(HorizBarChart, ShorteningCutsBetweenCharactersNotInsideThem) {
    const RecordingCanvas canvas(800, 400);
    // Mixes characters of one, two and three bytes on both sides of the middle, so a cut made by
    // bytes would sooner or later split one.
    const std::string label = "/\xC3\xA9t\xC3\xA9-\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC-\xC3\xA9t\xC3\xA9";
    for (int limit = 0; limit < 200; ++limit) {
        const std::string fitted = HorizBarChart::shortenLabel(label, limit, canvas);
        // displayText() is expected to leave valid UTF-8 as it is, so any difference means that
        // half a character was left beside the dots.
        EXPECT_EQ(displayText(fitted), fitted) << "not valid UTF-8 at limit " << limit;
    }
}

TEST(BarChart, NoTextLaidOutIsLongerThanTheBound) {
    const std::string huge = "/" + std::string(std::size_t{1} << 20, 'u');
    for (const bool horizontal : {true, false}) {
        CountingCanvas canvas(1024, 768);
        std::unique_ptr<BarChart> chart;
        if (horizontal) {
            // The huge text stands in for the label, the series name and the title at once. One
            // series name is drawn under the title; the two names of the vertical chart below go
            // through the legend instead.
            chart = std::make_unique<HorizBarChart>(std::vector<ChartGroup>{{huge, {3}}, {"short", {4}}},
                                                    std::vector<std::string>{huge}, huge, false);
        } else {
            chart = std::make_unique<VertBarChart>(std::vector<ChartGroup>{{huge, {3}}, {"short", {4}}},
                                                   std::vector<std::string>{huge, "b"}, huge, false);
        }
        chart->draw(canvas);
        for (const DrawnText& text : canvas.texts) EXPECT_LE(text.text.size(), MaxLaidOutBytes);
        // Bounds the sum over the whole drawing, so a long text cannot be measured in full even
        // once, nor shortened ones over and over.
        EXPECT_LE(canvas.measuredBytes, 64 * MaxLaidOutBytes);
        EXPECT_EQ(chart->chartGroups().front().label, huge) << "the label itself is kept whole for drill-down";
    }
}

TEST(HorizBarChart, LabelsWiderThanHalfTheWidthAreDrawnShortenedButKeptWhole) {
    RecordingCanvas canvas(400, 300);
    const std::string wide(40, 'w');  // 240 pixels, more than half of 400
    HorizBarChart chart({{wide, {3}}, {"short", {4}}}, {}, "T: Hits", false);
    chart.draw(canvas);

    // Left margin 200, labels limited to 200 - 2u = 196.
    EXPECT_EQ(canvas.linesIn(Black).front().x1, 200);
    EXPECT_EQ(canvas.findText(wide), nullptr);
    // Within 196 the cut leaves 16 letters before the dots and 15 after, 31 * 6 + 6 = 192 pixels;
    // one more on each side would make 204.
    const std::string shortened = HorizBarChart::shortenLabel(wide, 196, canvas);
    EXPECT_LE(canvas.textExtent(shortened).width, 196);
    EXPECT_NE(canvas.findText(shortened), nullptr);
    EXPECT_NE(canvas.findText("short"), nullptr);
    // Only the drawn text is shortened. The group keeps its label, which is what identifies it for
    // drill-down.
    EXPECT_EQ(chart.chartGroups().front().label, wide);
}

}  // namespace
}  // namespace trawlex::testing
