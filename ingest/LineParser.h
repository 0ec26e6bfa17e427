// Turns one access-log line (NCSA common or combined) into a record.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/Date.h"

namespace trawlex {

class Record;

// What a line holds, found but not yet kept: views into the line, and the
// numbers read from it. Finding them touches no table or pool, so lines may
// be scanned on any thread; keeping them (fillRecord) interns and stays on one.
struct LineFields {
    DateTime dateTime;
    int32_t code = 0;
    int32_t bytes = 0;
    std::string_view address;
    std::string_view method;
    std::string_view file;
    std::string_view referrer;  // empty when the line has none
    std::string_view agent;
    bool hasAgent = false;      // false: the record keeps no user agent id
    // Found only by layouts that hold them (ingest/LogLayout.h).
    std::string_view virtualHost;   // empty when the layout has none
    std::string_view forwardedFor;  // the X-Forwarded-For field as written
    std::string_view protocol;      // "HTTP/1.1" of a layout's request field; scanLine leaves it empty
    int64_t servedMicros = -1;      // time taken to serve, -1 when not logged
    int16_t zoneMinutes = 0;        // the offset from UTC written with the time
    bool hasZone = false;
};

enum class LineResult {
    Accepted,       // a hit: the record is filled
    OutsideRange,   // a real date and time outside [readStart, readEnd]
    NotUnderstood,  // no real date where an access-log line has its date
    Directive,      // a line about the log, not a hit ("#Fields: ..."), not counted
};

// The date and time lie inside [readStart, readEnd]; a null date on a bound
// means no limit there.
bool inReadRange(const DateTime& when, const DateTime& readStart, const DateTime& readEnd);

// Finds the fields of the line. A line whose date does not read as a real
// date is no access-log line (a garbage line, a file of another kind): it is
// never a hit, whatever the range, so a log read at once and a log read in two
// parts hold the same hits. A null date on a bound means no limit there.
// When the line is not accepted only dateTime is set.
LineResult scanLine(std::string_view line, LineFields& fields, const DateTime& readStart, const DateTime& readEnd);
// Keeps the fields in a fresh record: texts pooled and interned in the order a
// line's fields come, so the ids given follow the order of the lines filled.
void fillRecord(const LineFields& fields, Record& record);
// The virtual host and time served of layouts that have them (a time past
// 32 bits of microseconds, some 35 minutes, is kept as the most it holds).
void keepLayoutFields(const LineFields& fields, Record& record);
int32_t servedMicrosKept(int64_t micros);
// scanLine, then fillRecord when the line is accepted; a line that is not
// accepted interns nothing.
LineResult parseLine(std::string_view line, Record& record, const DateTime& readStart, const DateTime& readEnd);

}  // namespace trawlex
