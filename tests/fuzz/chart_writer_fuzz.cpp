// The chart writer over labels, series names and titles of arbitrary bytes
// and any length: the SVG it writes must parse as XML (expat), hold no
// bidirectional control raw, and cost a bounded number of measurements per
// label however long the label (the fitting cuts to a bound and halves).
// Label fitting is also checked on its own: the fitted label fits the limit
// (or is five bytes or fewer), is cut between characters and is no longer
// than the bound.
#include <fuzzer/FuzzedDataProvider.h>

#include <expat.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "charts/HorizBarChart.h"
#include "charts/LabelFitting.h"
#include "charts/SvgCanvas.h"
#include "charts/TextMetrics.h"
#include "charts/VertBarChart.h"

using namespace trawlex;

namespace {

// ApproximateTextMetrics, counting what it is asked to measure.
class CountingMetrics : public TextMetrics {
public:
    explicit CountingMetrics(int pixels) : inner(pixels) {}
    TextSize textExtent(const std::string& text) const override {
        ++calls;
        bytes += text.size();
        return inner.textExtent(text);
    }
    int lineHeight() const override { return inner.lineHeight(); }
    int ascent() const override { return inner.ascent(); }
    mutable std::size_t calls = 0;
    mutable std::size_t bytes = 0;

private:
    ApproximateTextMetrics inner;
};

// Now and then one label many times its input, as a hostile log can hold.
std::string label(FuzzedDataProvider& data) {
    std::string text = data.ConsumeRandomLengthString(300);
    const int repeat = data.ConsumeIntegralInRange(0, 3) == 3 ? data.ConsumeIntegralInRange(1, 1000) : 1;
    std::string out;
    for (int i = 0; i < repeat; ++i) out += text;
    return out;
}

void checkParses(const std::string& svg) {
    XML_Parser parser = XML_ParserCreate("UTF-8");
    const bool parsed = XML_Parse(parser, svg.data(), static_cast<int>(svg.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    if (!parsed) std::abort();
}

void checkNoBidiControl(const std::string& svg) {
    for (const char* control : {"\xE2\x80\xAA", "\xE2\x80\xAB", "\xE2\x80\xAC", "\xE2\x80\xAD", "\xE2\x80\xAE",
                                "\xE2\x81\xA6", "\xE2\x81\xA7", "\xE2\x81\xA8", "\xE2\x81\xA9"}) {
        if (svg.find(control) != std::string::npos) std::abort();
    }
}

// Well-formed UTF-8 (no overlong forms, surrogates or cut sequences).
bool isUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = [&](std::size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0; };
        const unsigned char lead = b(0);
        std::size_t length = 1;
        unsigned char low = 0x80, high = 0xBF;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (b(1) < low || b(1) > high) return false;
        for (std::size_t k = 2; k < length; ++k) {
            if (b(k) < 0x80 || b(k) > 0xBF) return false;
        }
        i += length;
    }
    return true;
}

void checkFitted(const std::string& original, const std::string& fitted, int limit, const TextMetrics& metrics) {
    if (fitted == original) {
        if (original.size() > MaxLaidOutBytes) std::abort();  // never laid out whole
        return;
    }
    if (fitted.size() > MaxLaidOutBytes) std::abort();
    if (fitted.size() > 5 && metrics.textExtent(fitted).width > limit) std::abort();
    if (fitted.find("...") == std::string::npos) std::abort();
    // A cut inside a character would leave a label of valid text invalid.
    if (isUtf8(original) && !isUtf8(fitted)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const int width = data.ConsumeIntegralInRange(50, 2000);
    const int height = data.ConsumeIntegralInRange(50, 1500);
    const bool horizontal = data.ConsumeBool();
    std::vector<ChartGroup> groups(data.ConsumeIntegralInRange(1, 12));
    const std::size_t seriesCount = data.ConsumeIntegralInRange(1, 4);
    std::vector<std::string> series;
    for (std::size_t i = 0; i < seriesCount; ++i) series.push_back(data.ConsumeRandomLengthString(60));
    const std::string title = label(data);
    for (ChartGroup& group : groups) {
        group.label = label(data);
        for (std::size_t i = 0; i < seriesCount; ++i) group.values.push_back(data.ConsumeIntegral<uint32_t>());
    }

    const CountingMetrics metrics(12);
    std::unique_ptr<BarChart> chart;
    if (horizontal) {
        chart = std::make_unique<HorizBarChart>(groups, series, title, false);
    } else {
        chart = std::make_unique<VertBarChart>(groups, series, title, true);
    }
    SvgCanvas canvas(width, height, metrics, "DejaVu Sans", 12, chart->chartTitle());
    chart->draw(canvas);
    const std::string svg = canvas.document();
    checkParses(svg);
    checkNoBidiControl(svg);
    // A few dozen measurements of bounded texts per label, whatever its length.
    if (metrics.bytes > (groups.size() + 8) * 40 * MaxLaidOutBytes) std::abort();

    const int limit = data.ConsumeIntegralInRange(-10, 3000);
    SvgCanvas fitting(width, height, metrics, "DejaVu Sans", 12, "");
    for (const ChartGroup& group : groups) {
        checkFitted(group.label, fitLabel(group.label, limit, fitting), limit, metrics);
    }
    return 0;
}
