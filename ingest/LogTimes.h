// The ways a log writes the time of a hit, read into a LineFields' dateTime
// and zone: the access-log form (05/Jan/2004:13:55:36 +0100), ISO 8601
// (2004-01-05T13:55:36+01:00), seconds since 1970 (1073307336.123) and
// strftime-like formats of a layout string.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/Date.h"

namespace trawlex {

struct LineFields;

// Each reader sets fields.dateTime (and the zone when one is written) and
// returns false when the text is not wholly a time of its form or names no
// real date. Surrounding white space is not allowed.
bool readAccessLogTime(std::string_view text, LineFields& fields);  // brackets optional
bool readIsoTime(std::string_view text, LineFields& fields);         // also "date time" with a space
bool readEpochTime(std::string_view text, double unitsPerSecond, LineFields& fields);
// W3C extended logs write date and time as two fields, in UTC.
bool readW3cDate(std::string_view text, LineFields& fields);
bool readW3cTime(std::string_view text, LineFields& fields);

// A strftime-like format (%d %e %m %b %Y %y %H %M %S %z %T %F %%), compiled
// once; read() then follows it over the text.
class TimeFormat {
public:
    // Throws std::invalid_argument naming the conversion it cannot read.
    explicit TimeFormat(std::string_view format);
    bool read(std::string_view text, LineFields& fields) const;

private:
    std::string format;  // checked: every conversion is one read() knows
};

// Seconds since 1970 of a calendar time in UTC, and back; for times of a
// day that a Date holds.
int64_t secondsSinceEpoch(const DateTime& when);
DateTime fromSecondsSinceEpoch(int64_t seconds);

}  // namespace trawlex
