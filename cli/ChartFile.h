// Writing a chart to an SVG, PNG or PDF file, chosen by the file's extension.
#pragma once

#include <optional>
#include <string>

namespace trawlex {
class BarChart;
}

namespace trawlex::cli {

enum class ChartFileType { Svg, Png, Pdf };

// By the extension, in any case; nothing for any other name.
std::optional<ChartFileType> chartFileType(const std::string& path);

// The font size for a surface: 12 pixels on 1024 by 768, growing and
// shrinking with the smaller proportion.
double chartFontPixels(int width, int height);

// Throws CliError naming the file when nothing can be written there, so a
// long read is not wasted on a chart that cannot be saved.
void checkChartWritable(const std::string& path);

// Draws the chart on a white surface of the size and writes it through the
// engine's atomic writer (a new file of an unguessable name beside the
// path, renamed into place; a device such as /dev/stdout is written into),
// so a failed or stopped write leaves any old file as it was and no planted
// link is followed. Throws CliError naming the file and why.
void writeChartFile(BarChart& chart, const std::string& path, ChartFileType type, int width, int height);

}  // namespace trawlex::cli
