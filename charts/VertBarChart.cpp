/*
 * Draws vertical bars over a grid with value labels on both sides. layout sets the margins and the
 * band of each group, and through drawGrid the scale, so it must run before drawBars. There must
 * be at least one group: layout divides by their number and drawBars reads the first.
 */
#include "charts/VertBarChart.h"

#include "charts/LabelFitting.h"

namespace trawlex {

void VertBarChart::layout() {
    leftMargin = rightMargin = canvas->textExtent(formatValue(static_cast<double>(maximum))).width + 20;
    band = (areaWidth - rightMargin - leftMargin) / static_cast<int>(groups.size());
    const int labelTop = areaHeight - bottomMargin + unit;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const std::string label = boundedText(groups[i].label);
        const int x = static_cast<int>(i) * band + band / 2 + leftMargin - canvas->textExtent(label).width / 2;
        canvas->drawText(label, x, labelTop);
    }
    drawGrid();
}

void VertBarChart::drawGrid() {
    const double step = chooseStep(static_cast<double>(maximum), isBytes);
    const double limit = scaleLimit();
    // With a height of 400, margins of 40 and 20 and a limit of 1000, a unit is 0.34 pixels, and
    // 500 lies at y = 400 - (40 + 170) = 190.
    scale = (areaHeight - bottomMargin - topMargin) / limit;
    const int right = areaWidth - rightMargin;
    // The step must be above zero, or the loop would not end.
    for (double v = step; v < limit; v += step) {
        const int y = static_cast<int>(areaHeight - (bottomMargin + v * scale));
        canvas->drawLine(leftMargin, y, right, y, GridGrey);
        const std::string text = formatValue(v);
        const int textTop = y - lineHeight / 2;
        canvas->drawText(text, leftMargin - canvas->textExtent(text).width, textTop);
        canvas->drawText(text, unit + right, textTop);
    }
}

void VertBarChart::drawBars() {
    const int gap = static_cast<int>(band * 0.2);
    const int inner = band - gap;
    const int offset = gap / 2;
    const int shift = static_cast<int>(inner * 0.15);
    const int series = static_cast<int>(groups.front().values.size());
    // The bars of a group overlap, each shifted by 15% of the inner width. A band of 74 gives gap
    // 14, inner 60 and shift 9; three series get bars 42 wide, the last ending at 18 + 42 = 60.
    const int barWidth = static_cast<int>(inner - (inner * (series - 1)) * 0.15);
    const int bottom = areaHeight - (bottomMargin + 1);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const std::vector<uint64_t>& values = groups[i].values;
        for (std::size_t j = 0; j < values.size() && j < MaxSeries; ++j) {
            const int top = static_cast<int>(bottom - static_cast<double>(values[j]) * scale);
            const int left = offset + static_cast<int>(i) * band + leftMargin + static_cast<int>(j) * shift;
            canvas->drawRectangle(left, top, left + barWidth, bottom, SeriesColours[j]);
        }
    }
}

}  // namespace trawlex
