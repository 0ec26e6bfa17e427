// A bar chart whose bars grow upwards from the bottom of the frame, with the
// categories along the bottom and value labels on both sides.
#pragma once

#include "charts/BarChart.h"

namespace trawlex {

class VertBarChart : public BarChart {
public:
    using BarChart::BarChart;
    bool isVertical() const override { return true; }

protected:
    void layout() override;
    void drawBars() override;

private:
    void drawGrid();

    double scale = 0;  // pixels per value unit
};

}  // namespace trawlex
