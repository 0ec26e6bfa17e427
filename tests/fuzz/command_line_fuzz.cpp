// The batch command's command line as arbitrary words (split at NUL bytes)
// after "read" or "show": parsing must end in values or a usage error. Dates
// that pass must be real days in the order asked for, the start no later than
// the end, and the read must start after the last record already held;
// extension lists given on the command line must split into exactly the
// pieces typed, white space removed.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "cli/CliError.h"
#include "cli/CommandLine.h"
#include "cli/DateRange.h"
#include "cli/ReadCommand.h"
#include "cli/ShowCommand.h"
#include "ingest/ExtensionLists.h"
#include "settings/Options.h"
#include "tests/fuzz/FuzzScratch.h"

using namespace trawlex;
using namespace trawlex::cli;

namespace {

std::vector<std::string> words(std::string_view bytes) {
    std::vector<std::string> list;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= bytes.size(); ++i) {
        if (i == bytes.size() || bytes[i] == '\0') {
            list.emplace_back(bytes.substr(start, i - start));
            start = i + 1;
        }
    }
    return list;
}

void checkDate(Date date, int order) {
    if (date.isNull() || !Date::isValid(date.day(), date.month(), date.year() - Date::YearBase)) __builtin_trap();
    const std::optional<Date> back = parseTypedDate(date.format(DayNumber | MonthNumber | YearLong, order), order);
    if (!back || *back != date) __builtin_trap();
}

// The last record held, from two bytes of date and four of time, when they
// make a real instant.
std::optional<DateTime> lastHeld(std::string_view bytes) {
    if (bytes.size() < 6) return std::nullopt;
    DateTime held;
    held.date = Date(static_cast<uint16_t>(static_cast<uint8_t>(bytes[0]) | static_cast<uint8_t>(bytes[1]) << 8));
    const int seconds = (static_cast<uint8_t>(bytes[2]) | static_cast<uint8_t>(bytes[3]) << 8 |
                         static_cast<uint8_t>(bytes[4]) << 16) % 86400;
    held.time.set(seconds / 3600, seconds / 60 % 60, seconds % 60);
    if (held.date.isNull() || !Date::isValid(held.date.day(), held.date.month(), held.date.year() - Date::YearBase)) {
        return std::nullopt;
    }
    return held;
}

void checkRange(const ReadArgs& args, int order, std::string_view extra) {
    TypedRange typed;
    try {
        typed = parseTypedRange(givenValue(args.fromOption, args.from), givenValue(args.toOption, args.to), order);
    } catch (const CliError& error) {
        if (error.status != ExitUsage) __builtin_trap();
        return;
    }
    if (typed.from) checkDate(*typed.from, order);
    if (typed.to) checkDate(*typed.to, order);
    if (typed.from && typed.to && *typed.from > *typed.to) __builtin_trap();
    const std::optional<DateTime> held = lastHeld(extra);
    try {
        const ReadRange range = readRange(typed, held);
        if (!typed.from && held && !(range.start > *held)) __builtin_trap();
        if (!range.end.date.isNull() && range.start > range.end) __builtin_trap();
    } catch (const CliError& error) {
        if (error.status != ExitUsage) __builtin_trap();
    }
}

bool hasWhiteSpace(const std::string& text) {
    return text.find_first_of(" \t\n\v\f\r") != std::string::npos;
}

void checkList(const std::vector<std::string>& list, const std::string& typed) {
    std::string joined;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (hasWhiteSpace(list[i])) __builtin_trap();
        joined += (i ? "," : "") + list[i];
    }
    if (!typed.empty() && typed.back() == ',') joined += ',';
    if (joined != typed) __builtin_trap();
}

void checkSettings(SettingsOverrides settings) {
    settings.searchEngineOption = nullptr;  // a path typed here would open files
    settings.geoDatabaseOption = nullptr;
    resetOptions();
    rebuildExtensionLists();  // the defaults, so an override that is not applied shows
    try {
        applySettingsOverrides(settings);
    } catch (const CliError&) {
        return;  // refused as the program refuses it: a usage error, exit 1 or 2
    }
    const Options& now = options();
    if (now.dateFormat < 0 || now.dateFormat > 2 || now.domainResolution < 0 || now.domainResolution > 2) {
        __builtin_trap();
    }
    checkList(pageExtensions, now.pageExtensions);
    checkList(imageExtensions, now.imageExtensions);
    if (settings.pageExtensionsOption && settings.pageExtensionsOption->count() > 0 &&
        hasWhiteSpace(now.pageExtensions)) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    trawlex::fuzz::useScratchSettings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const bool isRead = (data[0] & 1) == 0;
    std::vector<std::string> args = words(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    // The last word gives the last record held, not an argument.
    const std::string extra = args.back();
    args.pop_back();
    args.insert(args.begin(), isRead ? "read" : "show");
    args.insert(args.begin(), "trawlex-cli");
    std::vector<char*> argv;
    for (std::string& word : args) argv.push_back(word.data());

    CLI::App app{"fuzz"};
    app.require_subcommand(1);
    ReadArgs readArgs;
    ShowArgs showArgs;
    CLI::App* read = addReadCommand(app, readArgs);
    addShowCommand(app, showArgs);
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError&) {
        return 0;
    }
    const SettingsOverrides& settings = read->parsed() ? readArgs.settings : showArgs.settings;
    checkSettings(settings);
    if (read->parsed()) checkRange(readArgs, options().dateFormat, extra);
    return 0;
}
