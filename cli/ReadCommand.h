// `trawlex-cli read`: Read Log without the dialogs. The logs go into a new
// database, or with --append into the one already in the file, which is then
// saved in one atomic replacement.
#pragma once

#include <string>
#include <vector>

#include "cli/CommonOptions.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace trawlex::cli {

struct ReadArgs {
    std::vector<std::string> logs;
    std::string database;
    std::string into;  // clickhouse://HOST:PORT/DATABASE.TABLE in place of --db
    bool append = false;
    std::string from;
    std::string to;
    SettingsOverrides settings;
    bool noWait = false;

    CLI::Option* fromOption = nullptr;
    CLI::Option* databaseOption = nullptr;
    CLI::Option* intoOption = nullptr;
    CLI::Option* toOption = nullptr;
};

CLI::App* addReadCommand(CLI::App& app, ReadArgs& args);
void runRead(const ReadArgs& args);

}  // namespace trawlex::cli
