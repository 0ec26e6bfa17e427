// Small helpers shared by the command definitions.
#pragma once

#include <optional>
#include <string>

#include <CLI/CLI.hpp>

namespace trawlex::cli {

// The value of an option when it was given on the command line.
inline std::optional<std::string> givenValue(const CLI::Option* option, const std::string& value) {
    if (option && option->count() > 0) {
        return value;
    }
    return std::nullopt;
}

}  // namespace trawlex::cli
