/*
 * Starts a program with its output caught in files, waits for it, and returns its exit status with
 * the text it printed. run() and runProgram() do both steps in a row, while start() hands the pid
 * to a test that wants to act before finish(). The two steps meet through stdout.txt and
 * stderr.txt in the sandbox folder. A later start empties these files, so finish one run before
 * starting the next in the same sandbox.
 */
#include "cli/CliRunner.h"

#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace trawlex::testing {

namespace {

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, not an error.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The test program's environment with this sandbox's settings folder.
std::vector<std::string> environmentFor(const std::string& settings) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        // 19 is the length of the name with its equals sign. An inherited setting is dropped
        // first, because with two entries of one name it is not certain which one the program
        // would see.
        if (std::strncmp(*entry, "TRAWLEX_CONFIG_DIR=", 19) != 0) {
            env.emplace_back(*entry);
        }
    }
    env.push_back("TRAWLEX_CONFIG_DIR=" + settings);
    return env;
}

// The pointers lead into the strings given, so those must outlive the result and stay unchanged
// while it is used. The null at the end is how the spawn call finds the end of the list.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (std::string& text : texts) {
        result.push_back(text.data());
    }
    result.push_back(nullptr);
    return result;
}

}  // namespace

CliSandbox::CliSandbox() {
    std::string pattern = (std::filesystem::temp_directory_path() / "trawlex-cli-test-XXXXXX").string();
    // mkdtemp replaces the six X in place, so afterwards pattern holds the name of the folder it
    // made.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    root = pattern;
    std::filesystem::create_directory(root / "settings");
}

CliSandbox::~CliSandbox() {
    std::error_code ignored;
    // The form with an error code does not throw, which matters in a destructor.
    std::filesystem::remove_all(root, ignored);
}

std::string CliSandbox::path(const std::string& name) const { return (root / name).string(); }

std::string CliSandbox::settingsFolder() const { return path("settings"); }

void CliSandbox::write(const std::string& name, std::string_view bytes) const {
    std::ofstream out(root / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string CliSandbox::read(const std::string& name) const { return readFile(root / name); }

CliRun CliSandbox::run(const std::vector<std::string>& args, const std::string& stdinPath) const {
    return runProgram(TRAWLEX_CLI, args, stdinPath);
}

CliRun CliSandbox::runProgram(const std::string& program, const std::vector<std::string>& args,
                              const std::string& stdinPath) const {
    return finish(startProgram(program, args, stdinPath));
}

int CliSandbox::start(const std::vector<std::string>& args, const std::string& stdinPath) const {
    return startProgram(TRAWLEX_CLI, args, stdinPath);
}

int CliSandbox::startProgram(const std::string& program, const std::vector<std::string>& args,
                             const std::string& stdinPath) const {
    const std::string outFile = path("stdout.txt");
    const std::string errFile = path("stderr.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, stdinPath.empty() ? "/dev/null" : stdinPath.c_str(), O_RDONLY, 0);
    // Truncating keeps output of an earlier, longer run from showing up behind that of this one.
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = environmentFor(settingsFolder());
    std::vector<char*> argvPointers = pointers(argv);
    std::vector<char*> envPointers = pointers(env);

    pid_t child = 0;
    const int spawned =
        posix_spawnp(&child, program.c_str(), &actions, nullptr, argvPointers.data(), envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so strerror gets that value and not errno.
    if (spawned != 0) {
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(spawned));
    }
    return child;
}

CliRun CliSandbox::finish(int child) const {
    const std::string outFile = path("stdout.txt");
    const std::string errFile = path("stderr.txt");
    int waitStatus = 0;
    waitpid(child, &waitStatus, 0);

    CliRun result;
    // A program ended by a signal has no exit status and is reported as -1.
    result.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
    result.out = readFile(outFile);
    result.err = readFile(errFile);
    return result;
}

std::string fixture(const std::string& name) { return std::string(TRAWLEX_TEST_DATA) + "/" + name; }

// "a\n\nb\n" gives "a", "" and "b": empty lines are kept, but the final line end adds no further
// entry. Empty text gives an empty list.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        result.push_back(line);
    }
    return result;
}

}  // namespace trawlex::testing
