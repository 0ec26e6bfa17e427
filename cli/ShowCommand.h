// `trawlex-cli show`: the rows of one view of a database or of a log.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "cli/CommonOptions.h"
#include "cli/FilterOptions.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace trawlex {
class RecordBook;
}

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

// The rows `show` would print of a book already filled: its filter set or
// criteria, its view and its sort keys, as runShow chooses them. Throws
// CliError as show does.
void chooseShownRows(RecordBook& book, const ShowArgs& args);
// --limit as a count of rows (no limit: the largest count).
std::size_t shownRowLimit(const ShowArgs& args);

}  // namespace trawlex::cli
