// One hit as it leaves the program: every field of the record, and what the
// line held beyond it (the zone offset as written, the protocol, where the
// line came from). Texts are views into the record's tables and pools or into
// the line, valid while those are.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/Date.h"

namespace trawlex {

class Record;

namespace warehouse {

struct HitRow {
    DateTime time;               // the wall clock as written in the log
    bool hasOffset = false;      // false for a hit from a database file
    int offsetMinutes = 0;       // east of UTC: "+0100" is 60, "-0530" is -330
    std::string_view client;
    std::string_view method;
    std::string_view file;
    std::string_view protocol;   // "HTTP/1.1"; empty where not known
    int32_t code = 0;
    int32_t bytes = 0;
    std::string_view referrer;
    std::string_view referrerDomain;         // unresolved
    std::string_view referrerDomainPartial;
    std::string_view referrerDomainFull;
    bool hasSearchString = false;
    std::string_view searchString;
    std::string_view userAgent;
    bool isImage = false;
    bool isPage = false;
    std::string_view virtualHost;  // empty when the layout names none
    int32_t servedMicros = -1;     // time taken to serve; -1 when not logged
    // Who sent it (warehouse/HitVisitors.h): "Person", "Crawler" ...; the
    // country's ISO code, or "Private network" / "Unknown"; its name.
    std::string_view agentClass;
    std::string_view country;
    std::string_view countryName;
    std::string_view sourceFile;  // empty for a hit from a database file
    uint64_t sourceLine = 0;      // 1 for the first line; 0 when not known
};

// The record's fields; offset, protocol and source stay unknown.
void fillFromRecord(const Record& record, HitRow& row);
// The zone offset and the protocol as the line writes them: "[... +0100]" and
// the third word of the request. Left unknown where the line has none.
void fillFromLine(std::string_view line, HitRow& row);

// Seconds since 1970-01-01 00:00:00 of a wall-clock date and time.
int64_t secondsSinceEpoch(const DateTime& time);
// "2024-01-05 10:00:00" for seconds since 1970 (UTC).
void appendSqlDateTime(std::string& out, int64_t seconds);
// ISO 8601: "2024-01-05T10:00:00+01:00", or "...Z" for offset 0 in UTC.
void appendIsoTime(std::string& out, int64_t seconds, int offsetMinutes, bool utc);

}  // namespace warehouse
}  // namespace trawlex
