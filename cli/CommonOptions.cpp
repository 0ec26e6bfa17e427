#include "cli/CommonOptions.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "cli/CliError.h"
#include "core/FilePlaces.h"
#include "ingest/ExtensionLists.h"
#include "ingest/Referrer.h"
#include "settings/Options.h"
#include "who/GeoSetting.h"

namespace trawlex::cli {

namespace {

// As the Options dialog stores them: extension lists hold no white space.
std::string withoutWhiteSpace(std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; }),
               text.end());
    return text;
}

bool given(const CLI::Option* option) { return option && option->count() > 0; }

}  // namespace

void addSettingsOptions(CLI::App& command, SettingsOverrides& o) {
    const char* group = "Settings (override the stored options for this run)";
    o.dateFormatOption =
        command.add_option("--date-format", o.dateFormat, "Date order: 0 dd/mm/yy, 1 yy/mm/dd, 2 mm/dd/yy")
            ->check(CLI::Range(0, 2).description(""))
            ->type_name("0|1|2")
            ->group(group);
    o.pageExtensionsOption =
        command.add_option("--page-extensions", o.pageExtensions, "Comma-separated extensions of pages, e.g. htm,php")
            ->type_name("LIST")
            ->group(group);
    o.imageExtensionsOption =
        command
            .add_option("--image-extensions", o.imageExtensions, "Comma-separated extensions of images, e.g. gif,png")
            ->type_name("LIST")
            ->group(group);
    o.searchEngineOption = command.add_option("--search-engines", o.searchEngineFile, "Search-engine definition file")
                               ->type_name("FILE")
                               ->group(group);
    o.domainResolutionOption =
        command.add_option("--domain-resolution", o.domainResolution, "Referrer domains: 0 as read, 1 partial, 2 full")
            ->check(CLI::Range(0, 2).description(""))
            ->type_name("0|1|2")
            ->group(group);
    o.geoDatabaseOption =
        command.add_option("--geo-db", o.geoDatabase, "Country (or city) database, an MMDB file, for Country and City")
            ->type_name("FILE")
            ->group(group);
}

void addNoWaitOption(CLI::App& command, bool& noWait) {
    command.add_flag("--no-wait", noWait,
                     "Fail (exit 2) when another program is changing the database, instead of waiting for it");
}

void applySettingsOverrides(const SettingsOverrides& o) {
    Options& current = options();
    if (given(o.dateFormatOption)) {
        current.dateFormat = o.dateFormat;
    }
    if (given(o.pageExtensionsOption) || given(o.imageExtensionsOption)) {
        if (given(o.pageExtensionsOption)) {
            current.pageExtensions = withoutWhiteSpace(o.pageExtensions);
        }
        if (given(o.imageExtensionsOption)) {
            current.imageExtensions = withoutWhiteSpace(o.imageExtensions);
        }
        rebuildExtensionLists();
    }
    if (given(o.searchEngineOption)) {
        // The engine writes a default file where none can be read; for a path
        // typed on the command line that would hide a typing mistake.
        std::error_code error;
        if (const auto refusal = unreadableDataFile(o.searchEngineFile, TextDataFileLimit)) {
            throw fileError(o.searchEngineFile, "cannot read search-engine file (" + *refusal + ")");
        }
        if (!std::ifstream(o.searchEngineFile)) {
            throw fileError(o.searchEngineFile, "cannot open search-engine file");
        }
        current.searchEngineFile = o.searchEngineFile;
    }
    if (given(o.domainResolutionOption)) {
        setDomainResolution(o.domainResolution);
    }
    if (given(o.geoDatabaseOption)) {
        // A file that is there but damaged is told once when a view needs
        // it; a name that is not there is a typing mistake to stop at.
        std::error_code error;
        if (!std::filesystem::is_regular_file(o.geoDatabase, error)) {
            throw fileError(o.geoDatabase, "cannot open country database");
        }
        setGeoDatabaseOverride(o.geoDatabase);
    }
}

}  // namespace trawlex::cli
