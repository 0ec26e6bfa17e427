// `trawlex-cli show`: the rows of one view of a database or of a log.
#pragma once

#include <string>
#include <vector>

#include "cli/CommonOptions.h"
#include "cli/FilterOptions.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace trawlex::cli {

struct ShowArgs {
    std::string input;
    std::string type;
    std::string view;
    std::string filter;
    std::vector<std::string> columns;
    std::vector<std::string> sortColumns;
    bool reverse = false;
    std::string format = "table";
    long long limit = -1;
    bool totals = false;
    int codesAsText = 0;
    SettingsOverrides settings;
    FilterCriteriaArgs criteria;

    CLI::Option* typeOption = nullptr;
    CLI::Option* viewOption = nullptr;
    CLI::Option* columnsOption = nullptr;
    CLI::Option* filterOption = nullptr;
    CLI::Option* limitOption = nullptr;
    CLI::Option* codesAsTextOption = nullptr;
};

CLI::App* addShowCommand(CLI::App& app, ShowArgs& args);
void runShow(const ShowArgs& args);

}  // namespace trawlex::cli
