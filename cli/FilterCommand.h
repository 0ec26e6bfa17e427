// `trawlex-cli filter add|delete|select`: the filter sets of a database file,
// named, refused and chosen as the Filter dialog does.
#pragma once

#include <string>

#include "cli/CommonOptions.h"
#include "cli/FilterOptions.h"

namespace CLI {
class App;
}  // namespace CLI

namespace trawlex::cli {

struct FilterArgs {
    std::string name;
    std::string database;
    FilterCriteriaArgs criteria;
    SettingsOverrides settings;
    bool noWait = false;

    CLI::App* add = nullptr;
    CLI::App* remove = nullptr;
    CLI::App* select = nullptr;
};

CLI::App* addFilterCommand(CLI::App& app, FilterArgs& args);
void runFilter(const FilterArgs& args);

}  // namespace trawlex::cli
