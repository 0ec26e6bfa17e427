// A bar chart whose bars grow to the right from the left side of the frame,
// with the categories down the left side, shortened to fit at most half the
// width, and value labels under the frame.
#pragma once

#include <string>
#include <vector>

#include "charts/BarChart.h"

namespace trawlex {

class HorizBarChart : public BarChart {
public:
    using BarChart::BarChart;
    bool isVertical() const override { return false; }

    // Replaces the middle of a label wider than the limit by "..." and widens
    // the gap until it fits or is five bytes or fewer (fitLabel).
    static std::string shortenLabel(const std::string& label, int limit, const Canvas& canvas);

protected:
    void layout() override;
    void drawBars() override;

private:
    void drawGrid();

    float scale = 0;  // pixels per value unit
};

}  // namespace trawlex
