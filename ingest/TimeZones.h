// The zone the times of hits are shown in. "As written" keeps each time as
// its line writes it (the zone ignored); "UTC" and a named tz zone convert it
// by the offset the line writes, so that logs of servers in different zones
// merge in the right order. The dates of a read range are in the same zone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace trawlex {

struct LineFields;

enum class ZoneMode : uint8_t { AsWritten, Utc, Named };

// "as written", "UTC" or a tz database name ("Europe/Berlin"), read from the
// system's zoneinfo. Throws std::invalid_argument for a name that is no zone.
void setShownZone(std::string_view setting);
std::string shownZoneSetting();
// Throws as setShownZone would, changing nothing.
void checkZoneSetting(std::string_view setting);
ZoneMode shownZoneMode();
void resetShownZone();

// Converts fields.dateTime from the zone the line wrote (fields.zoneMinutes;
// a line without one is taken as UTC) to the shown zone, fields.zoneMinutes
// then the shown zone's offset at that time. False when the time
// falls outside the years a date holds.
bool toShownZone(LineFields& fields);

// The offset in seconds of a tz zone at a time in seconds since 1970, UTC.
class ZoneRules {
public:
    // Throws std::invalid_argument when the zone cannot be read.
    static ZoneRules load(std::string_view name);
    // Builds rules from the bytes of a TZif file; throws std::invalid_argument.
    static ZoneRules fromTzif(std::string_view bytes);
    int32_t offsetAt(int64_t utcSeconds) const;

private:
    std::basic_string<int64_t> transitions;  // ascending
    std::basic_string<int32_t> offsets;      // in force from each transition on
    int32_t before = 0;                      // before the first transition
};

}  // namespace trawlex
