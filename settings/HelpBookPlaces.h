// Where the desktop program looks for its help book, Trawlex.htb, and for the
// sample database shipped beside it.
#pragma once

#include <filesystem>
#include <vector>

namespace trawlex {

// The places in the order they are tried: beside the program (a build
// folder, or a folder the program was copied to with its book); then the
// program's data folder reached from the program's own folder, so that an
// install under any prefix finds it (cmake --install --prefix, a staged
// DESTDIR copy, the Debian package under /usr); then the data folder the
// build was configured to install to. Paths are given without "..".
std::vector<std::filesystem::path> helpBookPlaces(const std::filesystem::path& programFolder,
                                                  const std::filesystem::path& dataFolderFromProgram,
                                                  const std::filesystem::path& configuredDataFolder);

// The same places for another file shipped with the book.
std::vector<std::filesystem::path> bookSidePlaces(const std::filesystem::path& fileName,
                                                  const std::filesystem::path& programFolder,
                                                  const std::filesystem::path& dataFolderFromProgram,
                                                  const std::filesystem::path& configuredDataFolder);

// The sample database's file name.
inline constexpr const char* SampleDatabaseName = "Trawlex-Sample.twx";

// The first place that holds a file, or an empty path when none does.
std::filesystem::path firstExisting(const std::vector<std::filesystem::path>& places);

}  // namespace trawlex
