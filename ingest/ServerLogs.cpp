/*
 * Looks for web server logs by walking a fixed table of folders under a given root and returns
 * their full paths as text. Each folder's names are filtered by stem, file kind and a trial
 * opening, sorted by rotation number and then appended, so the table's order decides the order of
 * the groups.
 */
#include "ingest/ServerLogs.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace trawlex {

namespace {

struct LogPlace {
    const char* folder;  // under the root
    const char* stem;    // the file names start so
};

constexpr LogPlace Places[] = {
    {"var/log/nginx", "access.log"},
    {"var/log/apache2", "access.log"},
    {"var/log/httpd", "access_log"},
};

bool readable(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return in.is_open();
}

// access.log, access.log.1, access.log.2.gz ... in the order of their number.
bool rotatedBefore(const std::string& a, const std::string& b, std::size_t stem) {
    const auto number = [stem](const std::string& name) {
        if (name.size() <= stem + 1) return 0L;
        return std::strtol(name.c_str() + stem + 1, nullptr, 10);
    };
    // With the stem "access.log" parsing starts at index 11: "access.log.2.gz" gives 2, as strtol
    // stops at the next dot, and the bare name gives 0. So 2 sorts before 10, which plain text
    // order would reverse; equal numbers fall back to the text.
    const long na = number(a), nb = number(b);
    return na != nb ? na < nb : a < b;
}

}  // namespace

std::filesystem::path serverLogRoot() {
    const char* root = std::getenv("TRAWLEX_LOG_ROOT");
    return (root != nullptr && *root != '\0') ? std::filesystem::path(root) : std::filesystem::path("/");
}

std::vector<std::string> serverAccessLogs(const std::filesystem::path& root) {
    std::vector<std::string> found;
    for (const LogPlace& place : Places) {
        const std::filesystem::path folder = root / place.folder;
        std::error_code error;
        // With the error code, a folder that is missing or cannot be opened is passed over instead
        // of throwing.
        std::filesystem::directory_iterator files(folder, error);
        if (error) continue;
        const std::string stem = place.stem;
        std::vector<std::string> names;
        for (const auto& entry : files) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(stem, 0) != 0) continue;
            if (name.size() > stem.size() && name[stem.size()] != '.') continue;  // access.logger is not a log
            std::error_code kind;
            if (!entry.is_regular_file(kind) || !readable(entry.path())) continue;
            names.push_back(name);
        }
        std::sort(names.begin(), names.end(),
                  [&](const std::string& a, const std::string& b) { return rotatedBefore(a, b, stem.size()); });
        for (const std::string& name : names) found.push_back((folder / name).string());
    }
    return found;
}

}  // namespace trawlex
