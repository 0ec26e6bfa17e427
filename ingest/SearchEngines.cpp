#include "ingest/SearchEngines.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

#include "core/FilePlaces.h"
#include "core/Messages.h"
#include "core/TextHelpers.h"
#include "settings/Options.h"

namespace trawlex {

std::vector<SearchEngine> searchEngines;

namespace {

// A comment is skipped up to its line end, but never more than this many
// characters: the rest of a longer comment is read as words.
constexpr std::streamsize CommentLimit = 1024;

unsigned generation = 0;

bool isFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

// The user's Trawlex folder, where the default file lives, may not exist yet
// on a first run. A path the user chose is left as it is: creating folders
// on a drive that is not mounted would only hide the mistake.
void createFolderOfDefaultFile(const std::string& path) {
    if (path != defaultSearchEngineFile()) return;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
}

}  // namespace

std::vector<SearchEngine> readSearchEngines(std::istream& in) {
    std::vector<SearchEngine> definitions;
    for (;;) {
        skipWhiteSpace(in);
        const int next = in.peek();
        if (next == std::char_traits<char>::eof()) break;
        if (next == '#') {
            in.ignore(CommentLimit, '\n');
            continue;
        }
        SearchEngine engine;
        // A last word without its partner is dropped with the failed read.
        if (!(in >> engine.host >> engine.queryKey)) break;
        definitions.push_back(std::move(engine));
    }
    return definitions;
}

void writeDefaultSearchEngineFile() {
    const std::string& path = options().searchEngineFile;
    const std::string failure = "Could not create search engine file:\n" + path;
    createFolderOfDefaultFile(path);
    std::ofstream out;
    if (!isFolder(path)) out.open(path, std::ios::out | std::ios::trunc);
    if (!out.is_open()) {
        messages().tell(failure);
        return;
    }
    for (const std::string& line : defaultSearchEngineLines()) out << line << '\n';
    out.close();
    if (!out) {
        // A half-written default (a full disk) would be read as if complete;
        // without it the definitions stay as they were.
        std::error_code error;
        std::filesystem::remove(path, error);
        messages().tell(failure);
    }
}

void loadSearchEngines() {
    const std::string path = options().searchEngineFile;
    // A folder opens for reading on some systems but holds no definitions:
    // treat it like a missing file, which gets the default written (and fails
    // with the message).
    // A named pipe would stall the program and a device (/dev/zero) fill its
    // memory; the definitions then stay as they were.
    if (const auto refusal = unreadableDataFile(path, TextDataFileLimit); refusal && !isFolder(path)) {
        messages().tell("Could not read search engine file:\n" + path + "\n(" + *refusal + ")");
        return;
    }
    std::ifstream in;
    if (!isFolder(path)) in.open(path);
    if (!in.is_open()) {
        writeDefaultSearchEngineFile();
        if (!isFolder(path)) in.open(path);
        if (!in.is_open()) return;
    }
    setSearchEngines(readSearchEngines(in));
}

unsigned searchEngineGeneration() { return generation; }

void setSearchEngines(std::vector<SearchEngine> definitions) {
    searchEngines = std::move(definitions);
    ++generation;
}

}  // namespace trawlex
