// How a command fails: an exit status and one line for standard error. The
// commands throw it; main prints "trawlex-cli: <message>" and exits.
#pragma once

#include <stdexcept>
#include <string>

namespace trawlex::cli {

enum ExitStatus : int {
    ExitSuccess = 0,
    ExitUsage = 1,     // the command line itself is wrong
    ExitBadInput = 2,  // a file could not be read or written, or holds bad data
};

class CliError : public std::runtime_error {
public:
    CliError(ExitStatus status, const std::string& message) : std::runtime_error(message), status(status) {}
    ExitStatus status;
};

inline CliError usageError(const std::string& message) { return CliError(ExitUsage, message); }
// A message about one file: "<path>: <what>".
inline CliError fileError(const std::string& path, const std::string& what) {
    return CliError(ExitBadInput, path + ": " + what);
}
inline CliError inputError(const std::string& message) { return CliError(ExitBadInput, message); }

}  // namespace trawlex::cli
