// The web server's own access logs on this machine, offered to read when a
// database is empty: nginx's and Apache's under /var/log as Debian and Red
// Hat place them, rotated ones (access.log.1, access.log.2.gz) included.
// Only regular files this user can read are listed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace trawlex {

// Where the search starts: "/" unless TRAWLEX_LOG_ROOT names another folder
// (the tests' fake /var/log trees).
std::filesystem::path serverLogRoot();

// The logs found under `root`, newest name first within each server
// (access.log before access.log.1), servers in the order above.
std::vector<std::string> serverAccessLogs(const std::filesystem::path& root);

}  // namespace trawlex
