// The desktop program's options, which every command reads from the same
// settings store and can override for one run. Overrides change the options in
// memory only: a batch run never rewrites the user's settings.
#pragma once

#include <string>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace trawlex::cli {

struct SettingsOverrides {
    int dateFormat = 0;
    std::string pageExtensions;
    std::string imageExtensions;
    std::string searchEngineFile;
    int domainResolution = 0;
    std::string geoDatabase;
    std::string logLayout;
    std::string ownLayout;
    std::string timeZone;
    bool forwardedFor = false;
    std::string hostPatterns;

    CLI::Option* dateFormatOption = nullptr;
    CLI::Option* pageExtensionsOption = nullptr;
    CLI::Option* imageExtensionsOption = nullptr;
    CLI::Option* searchEngineOption = nullptr;
    CLI::Option* domainResolutionOption = nullptr;
    CLI::Option* geoDatabaseOption = nullptr;
    CLI::Option* logLayoutOption = nullptr;
    CLI::Option* ownLayoutOption = nullptr;
    CLI::Option* timeZoneOption = nullptr;
    CLI::Option* forwardedForOption = nullptr;
    CLI::Option* hostPatternsOption = nullptr;
};

void addSettingsOptions(CLI::App& command, SettingsOverrides& overrides);

// --no-wait, for a command that changes a database: fail at once (exit 2)
// when another program is changing it, instead of waiting for that one.
void addNoWaitOption(CLI::App& command, bool& noWait);

// Loads the options and applies the overrides given on the command line. Must
// run before any record book is made, since a book takes the search engines
// and the domain level when it is constructed. Throws CliError when the
// search-engine file cannot be read.
void applySettingsOverrides(const SettingsOverrides& overrides);

}  // namespace trawlex::cli
