// Small helpers shared by the command definitions.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace trawlex::cli {

// The value of an option when it was given on the command line.
inline std::optional<std::string> givenValue(const CLI::Option* option, const std::string& value) {
    if (option && option->count() > 0) {
        return value;
    }
    return std::nullopt;
}

// An option of several values: a comma-separated list, repeated or both
// (split later by splitValueList), one value per occurrence.
inline CLI::Option* addListOption(CLI::App& command, const std::string& name, std::vector<std::string>& values,
                                  const std::string& what, const std::string& typeName) {
    return command.add_option(name, values, what)->allow_extra_args(false)->take_all()->type_name(typeName);
}

// The NAME and --db FILE of a command that changes a database file in place.
inline void addNameAndDatabase(CLI::App& command, std::string& name, const char* what, std::string& database) {
    command.add_option("name", name, what)->required()->type_name("NAME");
    command.add_option("--db", database, "Database file (.twx); it is saved in place")
        ->required()
        ->type_name("FILE.twx");
}

}  // namespace trawlex::cli
