// `trawlex-cli views`: the view definitions and filter sets of a database.
#pragma once

#include <ostream>
#include <string>

#include "cli/CommonOptions.h"

namespace CLI {
class App;
}

namespace trawlex {
class RecordBook;
}

namespace trawlex::cli {

struct ViewsArgs {
    std::string database;
    std::string copyTo;  // clickhouse:// address of a table of hits
    SettingsOverrides settings;
};

CLI::App* addViewsCommand(CLI::App& app, ViewsArgs& args);
void runViews(const ViewsArgs& args);

// Each type's views with their columns and sort keys, then the filter sets;
// the current view and filter set are marked with "*".
void writeViewList(std::ostream& out, const RecordBook& book);

}  // namespace trawlex::cli
