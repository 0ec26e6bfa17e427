// Runs the built trawlex-cli in a private folder and captures what it prints.
// Every run gets its own settings folder, so no test reads or changes the
// settings of the user running the tests.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace trawlex::testing {

struct CliRun {
    int status = -1;  // exit status; -1 when the program did not exit normally
    std::string out;
    std::string err;
};

class CliSandbox {
public:
    CliSandbox();
    ~CliSandbox();
    CliSandbox(const CliSandbox&) = delete;
    CliSandbox& operator=(const CliSandbox&) = delete;

    // A path inside the sandbox.
    std::string path(const std::string& name) const;
    std::string settingsFolder() const;
    void write(const std::string& name, std::string_view bytes) const;
    std::string read(const std::string& name) const;

    // Runs trawlex-cli with the arguments; standard input comes from the file
    // `stdinPath` (or is empty).
    CliRun run(const std::vector<std::string>& args, const std::string& stdinPath = "") const;
    // Runs another program (looked for on PATH) the same way: the readers
    // that take this program's output.
    CliRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& stdinPath = "") const;
    // The run of trawlex-cli in two steps, for a test that acts on the
    // running program.
    int start(const std::vector<std::string>& args, const std::string& stdinPath = "") const;
    CliRun finish(int pid) const;

private:
    int startProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& stdinPath) const;

    std::filesystem::path root;
};

// A fixture log of tests/data.
std::string fixture(const std::string& name);

// Splits printed output into lines (without their line ends).
std::vector<std::string> lines(const std::string& text);

}  // namespace trawlex::testing
