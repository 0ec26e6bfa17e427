// The program's version: shown in the About box, and the layout version of
// the database files it writes.
#pragma once

#include <cstdio>
#include <string>

namespace trawlex {

constexpr double ProgramVersion = 1.04;

// Two decimals, as the About box shows it ("1.04").
inline std::string versionText(double version = ProgramVersion) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2lf", version);
    return text;
}

}  // namespace trawlex
