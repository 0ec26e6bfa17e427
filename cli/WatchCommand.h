// `trawlex-cli watch`: follows growing logs into a database, as `tail -F`
// follows them, saving it every --save-every seconds and on exit; on a
// terminal it shows a dashboard of the traffic as it comes (--no-ui: one
// line per save, for a service).
#pragma once

#include <string>
#include <vector>

#include "cli/CommonOptions.h"

namespace CLI {
class App;
}

namespace trawlex::cli {

struct WatchArgs {
    std::vector<std::string> logs;
    std::string database;
    int saveEvery = 60;
    bool fromStart = false;
    bool noUi = false;
    bool poll = false;
    SettingsOverrides settings;
};

CLI::App* addWatchCommand(CLI::App& app, WatchArgs& args);
void runWatch(const WatchArgs& args);

}  // namespace trawlex::cli
