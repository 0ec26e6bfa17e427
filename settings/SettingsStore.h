// Named 32-bit numbers and texts under the program's one key, kept in a small
// text file in the user's config folder
// ($TRAWLEX_CONFIG_DIR, else $XDG_CONFIG_HOME/Pellwick/Trawlex, else
// ~/.config/Pellwick/Trawlex). Every operation fails silently: a read that
// cannot find its value reports not found, a write that cannot be made is lost.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace trawlex {

std::filesystem::path settingsDirectory();
std::filesystem::path settingsFile();

bool readNumber(const std::string& name, uint32_t& value);
void writeNumber(const std::string& name, uint32_t value);
bool readText(const std::string& name, std::string& text);
void writeText(const std::string& name, const std::string& text);

}  // namespace trawlex
