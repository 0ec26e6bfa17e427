// `trawlex-cli view add|delete`: saved view definitions of one's own in a
// database file, made and refused as the View Manager makes and refuses them.
#pragma once

#include <string>
#include <vector>

#include "cli/CommonOptions.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace trawlex::cli {

struct ViewArgs {
    std::string name;
    std::string database;
    std::string type;
    std::vector<std::string> columns;
    std::string from;  // a view (built in or not) whose columns and sort order are copied
    std::vector<std::string> sortColumns;
    bool reverse = false;
    SettingsOverrides settings;
    bool noWait = false;

    CLI::App* add = nullptr;
    CLI::App* remove = nullptr;
};

CLI::App* addViewCommand(CLI::App& app, ViewArgs& args);
void runView(const ViewArgs& args);

}  // namespace trawlex::cli
