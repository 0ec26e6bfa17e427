/*
 * Builds the list of folders that may hold data and gives the first one with a regular file of the
 * wanted name, so the order of the list is the order of preference. An override replaces the whole
 * list. The list is built anew on each call, so a changed override takes effect at the next
 * search.
 */
#include "who/DataFiles.h"

#include <fstream>
#include <system_error>

namespace trawlex {

namespace {

std::filesystem::path& overrideFolder() {
    static std::filesystem::path folder;
    return folder;
}

std::filesystem::path programFolder() {
    std::error_code error;
    // On Linux this link names the running program's file. If it cannot be read, the folders
    // relative to the program are left out.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}

}  // namespace

std::vector<std::filesystem::path> dataFolders() {
    std::vector<std::filesystem::path> folders;
    if (!overrideFolder().empty()) return {overrideFolder()};
    const auto program = programFolder();
    if (!program.empty()) {
        // For a program in /opt/x/bin these are /opt/x/bin/data, /opt/x/data and
        // /opt/x/share/trawlex.
        folders.push_back(program / "data");
        folders.push_back(program.parent_path() / "data");
        folders.push_back(program.parent_path() / "share" / "trawlex");
    }
#ifdef TRAWLEX_DATA_INSTALL_DIR
    folders.emplace_back(TRAWLEX_DATA_INSTALL_DIR);
#endif
    return folders;
}

std::filesystem::path findDataFile(const std::string& name) {
    for (const auto& folder : dataFolders()) {
        std::error_code error;
        const auto path = folder / name;
        if (std::filesystem::is_regular_file(path, error)) return path;
    }
    return {};
}

void setDataFolderOverride(const std::filesystem::path& folder) { overrideFolder() = folder; }

bool readWholeFile(const std::filesystem::path& path, std::size_t limit, std::string& text, std::string& error) {
    std::error_code code;
    if (!std::filesystem::is_regular_file(path, code)) {
        error = "not found";
        return false;
    }
    const auto size = std::filesystem::file_size(path, code);
    // The size is checked before memory is taken for it.
    if (code || size > limit) {
        error = code ? "cannot be read" : "too large";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    text.assign(static_cast<std::size_t>(size), '\0');
    // Getting fewer bytes than asked for also fails, so a file that shrank meanwhile is not passed
    // on padded with zeros.
    if (!in.read(text.data(), static_cast<std::streamsize>(size))) {
        error = "cannot be read";
        return false;
    }
    return true;
}

}  // namespace trawlex
