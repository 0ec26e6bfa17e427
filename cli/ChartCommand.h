// `trawlex-cli chart`: a bar chart of a view's rows written to an SVG, PNG or
// PDF file, as the desktop program's Barchart command draws it.
#pragma once

#include <string>
#include <vector>

#include "cli/CommonOptions.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace trawlex::cli {

struct ChartArgs {
    std::string input;
    std::string type;
    std::string view;
    std::string filter;
    int first = 0;
    std::vector<std::string> rows;
    bool daily = false;
    std::string from;
    std::string to;
    bool bytes = false;
    std::string measure;  // hits, bytes, visits or visitors; empty: --bytes decides
    std::vector<std::string> sortColumns;
    bool reverse = false;
    bool horizontal = false;
    bool vertical = false;
    std::string size = "1024x768";
    std::string output;
    SettingsOverrides settings;

    CLI::Option* typeOption = nullptr;
    CLI::Option* viewOption = nullptr;
    CLI::Option* filterOption = nullptr;
    CLI::Option* firstOption = nullptr;
    CLI::Option* fromOption = nullptr;
    CLI::Option* toOption = nullptr;
};

CLI::App* addChartCommand(CLI::App& app, ChartArgs& args);
void runChart(const ChartArgs& args);

// "WxH" with both sides from 16 to 8000 pixels; throws a usage CliError.
std::pair<int, int> parseChartSize(const std::string& text);

}  // namespace trawlex::cli
