// The server's clock: turns seconds since 1970 (UTC) into the bracketed local
// time an access log shows, "[31/Mar/2024:03:00:00 +0200]", for a server in
// central Europe (+0100, +0200 from the last Sunday of March to the last
// Sunday of October, switching at 01:00 UTC).
#pragma once

#include <cstdint>
#include <string>

namespace trawlex::bench {

// Days since 1970-01-01 of a calendar date.
int64_t daysFromCivil(int year, int month, int day);

class LogClock {
public:
    // Appends the bracketed local time of the instant.
    void append(int64_t utcSeconds, std::string& out);
    // The zone offset in seconds in force at the instant.
    static int offsetAt(int64_t utcSeconds);

private:
    int64_t cachedSecond = -1;
    std::string cachedText;
};

}  // namespace trawlex::bench
