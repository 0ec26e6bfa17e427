// Fitting one long label into a horizontal bar chart: a 64 KB referrer and a
// 1 MB URL, as a hostile log can hold them. The fit costs about log2 of the
// label's length in measurements, so both take well under a millisecond;
// whole runs of `chart` and `report` on such labels: bench/label_bench.sh.
#include <benchmark/benchmark.h>

#include <string>

#include "charts/HorizBarChart.h"
#include "charts/LabelFitting.h"
#include "charts/SvgCanvas.h"
#include "charts/TextMetrics.h"

namespace {

// Measures as a real surface would: every call looks at the whole text.
class CountingMetricsCanvas : public trawlex::Canvas {
public:
    int width() const override { return 1024; }
    int height() const override { return 768; }
    int lineHeight() const override { return 14; }
    void drawLine(int, int, int, int, trawlex::Colour) override {}
    void drawRectangle(int, int, int, int, trawlex::Colour) override {}
    void drawText(const std::string&, int, int) override {}
    trawlex::TextSize textExtent(const std::string& text) const override {
        ++measured;
        return metrics.textExtent(text);
    }
    mutable long measured = 0;

private:
    trawlex::ApproximateTextMetrics metrics{12};
};

void BM_FitLongLabel(benchmark::State& state) {
    const std::string label = "/" + std::string(static_cast<std::size_t>(state.range(0)), 'u');
    CountingMetricsCanvas canvas;
    for (auto _ : state) benchmark::DoNotOptimize(trawlex::fitLabel(label, 480, canvas));
    state.counters["measurements"] =
        benchmark::Counter(static_cast<double>(canvas.measured), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FitLongLabel)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

// A whole SVG chart of 20 bars, one of them the long label.
void BM_ChartWithLongLabel(benchmark::State& state) {
    std::vector<trawlex::ChartGroup> groups;
    groups.push_back({"/" + std::string(static_cast<std::size_t>(state.range(0)), 'u'), {5}});
    for (int i = 0; i < 19; ++i) groups.push_back({"/page" + std::to_string(i) + ".html", {4}});
    trawlex::HorizBarChart chart(groups, {"Hits"}, "File Summary: Hits", false);
    const trawlex::ApproximateTextMetrics metrics(12);
    for (auto _ : state) {
        trawlex::SvgCanvas canvas(1024, 768, metrics, "sans-serif", 12, chart.chartTitle());
        chart.draw(canvas);
        benchmark::DoNotOptimize(canvas.document());
    }
}
BENCHMARK(BM_ChartWithLongLabel)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
