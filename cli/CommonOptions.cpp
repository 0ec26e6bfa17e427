/*
 * Binds command-line options to a SettingsOverrides and later copies the given ones into the
 * shared Options in memory. addSettingsOptions runs before the parse and keeps each option's
 * pointer beside its value; applySettingsOverrides runs after the parse and uses those pointers to
 * tell a typed value from a default. CLI11 writes through references to the struct's fields, so
 * the struct must stay in place from the first call until the parse is done. A value that is
 * refused ends the run with a CliError, and the overrides handled before it have already been
 * applied by then.
 */
#include "cli/CommonOptions.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "cli/CliError.h"
#include "core/FilePlaces.h"
#include "ingest/ExtensionLists.h"
#include "ingest/FieldPlan.h"
#include "ingest/LogLayout.h"
#include "ingest/Referrer.h"
#include "ingest/TimeZones.h"
#include "settings/Options.h"
#include "who/GeoSetting.h"

namespace trawlex::cli {

namespace {

// As the Options dialog stores them: extension lists hold no white space.
std::string withoutWhiteSpace(std::string text) {
    // isspace is undefined for negative char values, hence the unsigned char parameter. "htm, php"
    // becomes "htm,php".
    text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; }),
               text.end());
    return text;
}

// Goes by the count and not the value, because 0 or false can be typed on purpose. A null pointer,
// as when addSettingsOptions was not called, counts as not given.
bool given(const CLI::Option* option) { return option && option->count() > 0; }

// Checked here, so that a layout string or zone that cannot be used stops
// the run with its reason before any log is read.
LayoutSetting checkedLayout(const std::string& text, const char* option) {
    // Turns a LayoutError into a usage error (exit 1) that names the option, since two options
    // share this check.
    try {
        return layoutSettingFrom(text);
    } catch (const LayoutError& e) {
        throw usageError(std::string(option) + ": " + e.what());
    }
}

// The order matters when both layout options are given: a layout string from --log-layout is
// stored second and so replaces the one from --own-layout.
void applyLayoutOverrides(const SettingsOverrides& o, Options& current) {
    if (given(o.ownLayoutOption)) {
        const LayoutSetting own = checkedLayout(o.ownLayout, "--own-layout");
        // checkedLayout also accepts the name of a preset, but ownLogLayout may hold only a layout
        // string.
        if (own.preset != LayoutPreset::Own) throw usageError("--own-layout: " + o.ownLayout + " is not a layout string");
        current.ownLogLayout = own.own;
    }
    if (given(o.logLayoutOption)) {
        const LayoutSetting setting = checkedLayout(o.logLayout, "--log-layout");
        // logLayout holds a name, so a layout string goes into ownLogLayout and logLayout says
        // "own". A preset leaves ownLogLayout as it was.
        if (setting.preset == LayoutPreset::Own) {
            current.logLayout = "own";
            current.ownLogLayout = setting.own;
        } else {
            current.logLayout = std::string(presetName(setting.preset));
        }
    }
    if (given(o.timeZoneOption)) {
        try {
            setShownZone(o.timeZone);
        } catch (const std::invalid_argument& e) {
            throw usageError("--time-zone: " + std::string(e.what()));
        }
        // Stores the setting as the zone code reports it once it has accepted the text, not the
        // text as typed.
        current.timeZone = shownZoneSetting();
    }
    // Copies the flag's value instead of plain true, so --x-forwarded-for=false can switch off a
    // stored setting.
    if (given(o.forwardedForOption)) current.clientFromForwardedFor = o.forwardedFor;
    if (given(o.hostPatternsOption)) {
        // An empty problem text means the patterns were accepted; they are stored only then.
        const std::string problem = virtualHostPatternsProblem(o.hostPatterns);
        if (!problem.empty()) throw usageError("--host-patterns: " + problem);
        current.virtualHostPatterns = o.hostPatterns;
    }
}

}  // namespace

void addSettingsOptions(CLI::App& command, SettingsOverrides& o) {
    const char* group = "Settings (override the stored options for this run)";
    // The type name 0|1|2 already shows the range in the help, so the validator's own description
    // is emptied. The check still refuses a 3 during the parse.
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
    o.logLayoutOption =
        command
            .add_option("--log-layout", o.logLayout,
                        "Layout of the logs: automatic, common, combined, vhost_combined, combined+trailing, w3c, "
                        "json, or an Apache LogFormat or nginx log_format string")
            ->type_name("LAYOUT")
            ->group(group);
    o.ownLayoutOption = command
                            .add_option("--own-layout", o.ownLayout,
                                        "A layout string that automatic tries first, beside the presets")
                            ->type_name("LAYOUT")
                            ->group(group);
    o.timeZoneOption = command
                           .add_option("--time-zone", o.timeZone,
                                       "Times of hits: 'as written', UTC, or a zone name such as Europe/Berlin")
                           ->type_name("ZONE")
                           ->group(group);
    o.forwardedForOption =
        command.add_flag("--x-forwarded-for", o.forwardedFor, "Take the client from X-Forwarded-For where logged")
            ->group(group);
    o.hostPatternsOption =
        command
            .add_option("--host-patterns", o.hostPatterns,
                        "Virtual host of logs by file name, e.g. 'shop-*.log=shop.example; blog-*.log=blog.example'")
            ->type_name("PATTERNS")
            ->group(group);
}

// noWait is bound by reference, so it must outlive the parse; without the flag it keeps the value
// the caller gave it.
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
        // One rebuild after both texts are in place, so that giving both options does not rebuild
        // the lists twice.
        rebuildExtensionLists();
    }
    if (given(o.searchEngineOption)) {
        // The engine writes a default file where none can be read; for a path
        // typed on the command line that would hide a typing mistake.
        std::error_code error;
        // The first check can say why it refuses the file; the second opens it as a last test. The
        // path is stored only after both.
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
        // With an error_code the test answers false for a missing or unreachable path instead of
        // throwing. A directory is refused too.
        if (!std::filesystem::is_regular_file(o.geoDatabase, error)) {
            throw fileError(o.geoDatabase, "cannot open country database");
        }
        setGeoDatabaseOverride(o.geoDatabase);
    }
    applyLayoutOverrides(o, current);
}

}  // namespace trawlex::cli
