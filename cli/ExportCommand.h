// `trawlex-cli export`: every hit of a database or of logs, one row each with
// every field (docs/hit-columns.md), as JSON lines or TabSeparated text for
// ClickHouse, Elastic or any other store. Rows are written as they are made.
#pragma once

#include <string>
#include <vector>

#include "cli/CommonOptions.h"

namespace CLI {
class App;
}  // namespace CLI

namespace trawlex::cli {

struct ExportArgs {
    std::vector<std::string> inputs;
    std::string format = "jsonl";
    std::string output;  // empty: standard output
    SettingsOverrides settings;
};

CLI::App* addExportCommand(CLI::App& app, ExportArgs& args);
void runExport(const ExportArgs& args);

}  // namespace trawlex::cli
