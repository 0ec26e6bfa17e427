// `trawlex-cli report`: a database or a log as one self-contained HTML page.
#pragma once

#include <string>
#include <vector>

#include "cli/CommonOptions.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace trawlex::cli {

struct ReportArgs {
    std::string input;
    std::string output;
    std::vector<std::string> views;
    std::vector<std::string> panels;
    std::string filter;
    std::size_t rows = 50;
    SettingsOverrides settings;

    CLI::Option* filterOption = nullptr;
};

CLI::App* addReportCommand(CLI::App& app, ReportArgs& args);
void runReport(const ReportArgs& args);

}  // namespace trawlex::cli
