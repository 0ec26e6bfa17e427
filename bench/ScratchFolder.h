// A temporary folder for a benchmark's logs and databases, removed at exit.
// The settings go there too unless TRAWLEX_CONFIG_DIR names a folder, so a
// benchmark never touches the user's.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace trawlex::bench {

struct ScratchFolder {
    explicit ScratchFolder(const std::string& name) {
        std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) path = pattern;
        if (!path.empty() && !std::getenv("TRAWLEX_CONFIG_DIR")) {
            setenv("TRAWLEX_CONFIG_DIR", (path / "config").c_str(), 1);
        }
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path path;  // empty when it could not be made
};

}  // namespace trawlex::bench
