// Where the data sets (regexes.yaml, crawler-user-agents.json, the country
// database) are found: the data folder of the build beside the program or
// above it (a build tree, its tests), the installed data folder reached from
// the program's own folder (any install prefix), then the folder the build
// was configured to install to.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace trawlex {

std::vector<std::filesystem::path> dataFolders();
// The first of dataFolders() holding `name`; empty when none does.
std::filesystem::path findDataFile(const std::string& name);
// Looks in `folder` alone (tests, a relocated install); empty goes back to the usual places.
void setDataFolderOverride(const std::filesystem::path& folder);

// Reads a whole file of at most `limit` bytes; false with `error` set when it
// cannot be opened, is a folder, or is larger.
bool readWholeFile(const std::filesystem::path& path, std::size_t limit, std::string& text, std::string& error);

}  // namespace trawlex
