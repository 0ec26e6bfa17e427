// The country database chosen by the user: the "GeoDatabase" text of the
// settings store (an Options setting), which a run can replace for itself
// (trawlex-cli --geo-db) without storing it. Empty means the default
// database of the data folders.
#pragma once

#include <string>

namespace trawlex {

std::string geoDatabaseSetting();
void storeGeoDatabaseSetting(const std::string& path);
// For this run only; an empty path goes back to the stored setting.
void setGeoDatabaseOverride(const std::string& path);

}  // namespace trawlex
