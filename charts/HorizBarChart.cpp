/*
 * Draws a chart of horizontal bars in two stages. layout settles the margins, the height of each
 * group's band and the labels, then has drawGrid work out the scale. drawBars reads those margins,
 * the band and the scale, so it has to run after layout.
 */
#include "charts/HorizBarChart.h"

#include <algorithm>

#include "charts/LabelFitting.h"

namespace trawlex {

std::string HorizBarChart::shortenLabel(const std::string& label, int limit, const Canvas& canvas) {
    return fitLabel(label, limit, canvas);
}

void HorizBarChart::layout() {
    const int widest = widestLabel();
    // The cap at half the width decides whether labels are shortened. With a width of 400, a unit
    // of 5 and a widest label of 300, the margin is 200 and the limit 190; without the cap the
    // limit equals the widest label.
    leftMargin = std::min(widest + 2 * unit, areaWidth / 2);
    rightMargin = 10;
    const int limit = leftMargin - 2 * unit;
    // Needs at least one group. The division rounds down, so leftover pixels stay below the last
    // band.
    band = (areaHeight - topMargin - bottomMargin) / static_cast<int>(groups.size());
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const std::string& full = groups[i].label;
        const std::string label = limit < widest ? shortenLabel(full, limit, *canvas) : full;
        const int y = static_cast<int>(i) * band + band / 2 + topMargin - canvas->textExtent(label).height / 2;
        canvas->drawText(label, unit, y);
    }
    drawGrid();
}

void HorizBarChart::drawGrid() {
    const float step = static_cast<float>(chooseStep(static_cast<double>(maximum), isBytes));
    const float limit = scaleLimit();
    scale = static_cast<float>(areaWidth - rightMargin - leftMargin) / limit;
    const int bottom = areaHeight - bottomMargin;
    const int labelTop = unit + bottom;
    // Lines start at zero and stop short of the limit, which gets none itself.
    for (float v = 0; v < limit; v += step) {
        const int x = static_cast<int>(leftMargin + v * scale);
        canvas->drawLine(x, topMargin, x, bottom, GridGrey);
        const std::string text = formatValue(v);
        canvas->drawText(text, x - canvas->textExtent(text).width / 2, labelTop);
    }
}

void HorizBarChart::drawBars() {
    const int gap = static_cast<int>(band * 0.2);
    const int inner = band - gap;
    const int offset = gap / 2;
    const int shift = static_cast<int>(inner * 0.1);
    const int series = static_cast<int>(groups.front().values.size());
    // The bars of a group overlap, each starting a tenth of inner lower and drawn over the one
    // before. A band of 100 with 4 series gives inner 80, shift 8 and thickness 56, so the last
    // bar ends at 24 + 56 = 80. The first group's series count is used for all groups.
    const int thickness = static_cast<int>(inner - (inner * (series - 1)) * 0.1);
    const int left = leftMargin + 1;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const std::vector<uint64_t>& values = groups[i].values;
        for (std::size_t j = 0; j < values.size() && j < MaxSeries; ++j) {
            // The same offset of 1 as in left makes a zero value end where it starts, covering no
            // pixels.
            const int right = static_cast<int>(static_cast<float>(values[j]) * scale + leftMargin + 1);
            const int top = topMargin + static_cast<int>(i) * band + static_cast<int>(j) * shift + offset;
            canvas->drawRectangle(left, top, right, top + thickness, SeriesColours[j]);
        }
    }
}

}  // namespace trawlex
