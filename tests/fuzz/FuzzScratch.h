// A folder of the fuzzer's own under the temporary folder, made once when the
// fuzzer starts. The targets whose code reads or writes settings point the
// settings folder into it, so no run ever touches the user's.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace trawlex::fuzz {

inline std::filesystem::path makeScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "trawlex-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

// Makes a scratch folder and keeps the settings in it (in `settings` under it).
inline std::filesystem::path useScratchSettings(const char* settings = nullptr) {
    const std::filesystem::path folder = makeScratchFolder();
    const std::filesystem::path config = settings ? folder / settings : folder;
    setenv("TRAWLEX_CONFIG_DIR", config.c_str(), 1);
    return folder;
}

}  // namespace trawlex::fuzz
