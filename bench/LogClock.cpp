/*
 * Converts seconds since 1970 into calendar dates and back with whole-number arithmetic, and
 * formats them as log time stamps. LogClock::append finds the zone offset, shifts the instant to
 * local time, splits it into date and time of day, and keeps the finished text for the next call.
 * Both conversions count years from 1 March, so that the leap day falls at the end of a year.
 */
#include "bench/LogClock.h"

#include <cstdio>

namespace trawlex::bench {

namespace {

const char* const monthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct Civil {
    int year;
    int month;
    int day;
};

// The inverse of daysFromCivil (H. Hinnant's algorithm).
Civil civilFromDays(int64_t z) {
    // Moves day zero from 1970-01-01 to 0000-03-01; eras of 400 years, 146097 days each, then
    // repeat exactly.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (month <= 2)), month, day};
}

// Rounds down, not towards zero, so that times before 1970 fall in the right day: -1 over 86400
// gives -1.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// 01:00 UTC on the last Sunday of the month, in seconds since 1970.
int64_t lastSundaySwitch(int year, int month) {
    const int64_t lastDay = daysFromCivil(month == 12 ? year + 1 : year, month == 12 ? 1 : month + 1, 1) - 1;
    // For day 19813, 31 March 2024, 19813 % 7 is 3 and 3 + 11 is 14, so the weekday is 0.
    const int64_t weekday = ((lastDay % 7) + 11) % 7;  // 0 Sunday; 1970-01-01 was a Thursday
    return (lastDay - weekday) * 86400 + 3600;
}

}  // namespace

int64_t daysFromCivil(int year, int month, int day) {
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yoe = year - era * 400;
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int LogClock::offsetAt(int64_t utcSeconds) {
    const int year = civilFromDays(floorDiv(utcSeconds, 86400)).year;
    const bool summer = utcSeconds >= lastSundaySwitch(year, 3) && utcSeconds < lastSundaySwitch(year, 10);
    return summer ? 7200 : 3600;
}

void LogClock::append(int64_t utcSeconds, std::string& out) {
    // Neighbouring hits often share a second, which then costs one string append.
    if (utcSeconds != cachedSecond) {
        const int offset = offsetAt(utcSeconds);
        const int64_t local = utcSeconds + offset;
        const Civil date = civilFromDays(floorDiv(local, 86400));
        const int64_t inDay = local - floorDiv(local, 86400) * 86400;
        char text[48];
        std::snprintf(text, sizeof text, "[%02d/%s/%04d:%02d:%02d:%02d +%02d00]", date.day,
                      monthNames[date.month - 1], date.year, static_cast<int>(inDay / 3600),
                      static_cast<int>(inDay / 60 % 60), static_cast<int>(inDay % 60), offset / 3600);
        cachedText = text;
        cachedSecond = utcSeconds;
    }
    out += cachedText;
}

}  // namespace trawlex::bench
