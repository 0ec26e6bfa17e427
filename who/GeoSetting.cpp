/*
 * Gives the path held in memory for this run while it is not empty, else the stored text, or ""
 * when the settings store has none to read.
 */
#include "who/GeoSetting.h"

#include "settings/SettingsStore.h"

namespace trawlex {

namespace {
std::string& runOverride() {
    static std::string path;
    return path;
}
}  // namespace

std::string geoDatabaseSetting() {
    if (!runOverride().empty()) return runOverride();
    std::string path;
    return readText("GeoDatabase", path) ? path : std::string();
}

void storeGeoDatabaseSetting(const std::string& path) { writeText("GeoDatabase", path); }

void setGeoDatabaseOverride(const std::string& path) { runOverride() = path; }

}  // namespace trawlex
