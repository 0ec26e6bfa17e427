/*
 * Builds an ordered list of candidate paths for a shipped file by path arithmetic alone, then asks
 * the disk which of them comes first as a real file.
 */
#include "settings/HelpBookPlaces.h"

#include <algorithm>
#include <system_error>

namespace trawlex {

namespace {

const char* const BookName = "Trawlex.htb";

}  // namespace

std::vector<std::filesystem::path> helpBookPlaces(const std::filesystem::path& programFolder,
                                                  const std::filesystem::path& dataFolderFromProgram,
                                                  const std::filesystem::path& configuredDataFolder) {
    return bookSidePlaces(BookName, programFolder, dataFolderFromProgram, configuredDataFolder);
}

std::vector<std::filesystem::path> bookSidePlaces(const std::filesystem::path& fileName,
                                                  const std::filesystem::path& programFolder,
                                                  const std::filesystem::path& dataFolderFromProgram,
                                                  const std::filesystem::path& configuredDataFolder) {
    std::vector<std::filesystem::path> places;
    auto add = [&](const std::filesystem::path& folder) {
        if (folder.empty()) return;
        // Normalised before the comparison, so different spellings of one place are listed once:
        // /usr/bin with ../share/tw gives the same entry as a configured /usr/share/tw, at its
        // earlier position.
        const std::filesystem::path place = (folder / fileName).lexically_normal();
        if (std::find(places.begin(), places.end(), place) == places.end()) places.push_back(place);
    };
    add(programFolder);
    // An absolute dataFolderFromProgram would replace programFolder in this join, as path's /
    // operator does.
    if (!dataFolderFromProgram.empty()) add(programFolder / dataFolderFromProgram);
    add(configuredDataFolder);
    return places;
}

std::filesystem::path firstExisting(const std::vector<std::filesystem::path>& places) {
    for (const std::filesystem::path& place : places) {
        // With the error code, a place that cannot be examined counts as absent instead of
        // throwing, and the search goes on.
        std::error_code error;
        if (std::filesystem::is_regular_file(place, error)) return place;
    }
    return {};
}

}  // namespace trawlex
