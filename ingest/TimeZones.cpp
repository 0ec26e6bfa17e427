/*
 * Moves the time of a parsed log line into the zone chosen for display. A setting is either one of
 * two fixed words or a zone name, whose file is parsed into a sorted list of transitions with the
 * offset that starts at each. The choice is held in file-wide state, which setShownZone and
 * resetShownZone change and toShownZone reads for each line. A bad name or file is reported by
 * std::invalid_argument.
 */
#include "ingest/TimeZones.h"
#include "core/TextHelpers.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "ingest/LineParser.h"
#include "ingest/LogTimes.h"

namespace trawlex {

namespace {

ZoneMode mode = ZoneMode::AsWritten;
std::string zoneName;
// Holds a value whenever the mode is Named; toShownZone dereferences it on the strength of that.
std::optional<ZoneRules> rules;

// A tz name is a relative path of plain parts: never "..", never absolute,
// so a setting cannot point the reader at another file.
bool isZoneName(std::string_view name) {
    if (name.empty() || name.size() > 64 || name.front() == '/' || name.back() == '/') return false;
    std::size_t partStart = 0;
    // Runs one step past the last character, so that the final part is checked like those that end
    // in a slash.
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '/') {
            const std::string_view part = name.substr(partStart, i - partStart);
            if (part.empty() || part.front() == '.') return false;
            partStart = i + 1;
            continue;
        }
        const char c = name[i];
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '-' || c == '+' || c == '.';
        if (!plain) return false;
    }
    return true;
}

// A reading position over the file's bytes. It never passes the end, so the subtraction in the
// length checks cannot wrap.
class BigEndian {
public:
    explicit BigEndian(std::string_view bytes) : bytes(bytes) {}
    bool has(std::size_t n) const { return bytes.size() - at >= n; }
    int64_t take(std::size_t n) {
        if (!has(n)) throw std::invalid_argument("the zone file ends early");
        uint64_t value = 0;
        for (std::size_t i = 0; i < n; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        at += n;
        // Shorter numbers are sign-extended by hand: the four bytes FF FF F1 F0 read as
        // 4294963696, less 2^32 gives -3600, an offset one hour west.
        if (n < 8 && (value >> (8 * n - 1)) != 0) return static_cast<int64_t>(value) - (int64_t{1} << (8 * n));
        return static_cast<int64_t>(value);
    }
    void skip(uint64_t n) {
        if (bytes.size() - at < n) throw std::invalid_argument("the zone file ends early");
        at += static_cast<std::size_t>(n);
    }
    std::string_view bytes;
    std::size_t at = 0;
};

struct Counts {
    uint64_t isut, isstd, leap, time, type, chars;
};

Counts header(BigEndian& in) {
    if (!in.has(44) || in.bytes.substr(in.at, 4) != "TZif") throw std::invalid_argument("not a zone file");
    in.skip(20);
    Counts c{};
    // The counts are stored in this order. The cast undoes the sign that take() gives to a value
    // with its top bit set.
    for (uint64_t* n : {&c.isut, &c.isstd, &c.leap, &c.time, &c.type, &c.chars}) {
        *n = static_cast<uint32_t>(in.take(4));
    }
    // At least one type is needed because the first one supplies the offset before all
    // transitions; one-byte indexes cannot reach past 256.
    if (c.type == 0 || c.type > 256 || c.time > 100000) throw std::invalid_argument("a damaged zone file");
    return c;
}

}  // namespace

ZoneRules ZoneRules::fromTzif(std::string_view bytes) {
    BigEndian in(bytes);
    Counts c = header(in);
    std::size_t timeSize = 4;
    if (bytes.size() > 4 && bytes[4] >= '2') {
        // Version 2 and later repeat the data with 64-bit times: read those.
        in.skip(c.time * 5 + c.type * 6 + c.chars + c.leap * 8 + c.isstd + c.isut);
        // The second block has counts of its own, so those of the first serve only to skip it.
        c = header(in);
        timeSize = 8;
    }
    ZoneRules zone;
    std::basic_string<uint8_t> typeOf;
    for (uint64_t i = 0; i < c.time; ++i) zone.transitions.push_back(in.take(timeSize));
    for (uint64_t i = 0; i < c.time; ++i) typeOf.push_back(static_cast<uint8_t>(in.take(1)));
    std::basic_string<int32_t> typeOffsets;
    for (uint64_t i = 0; i < c.type; ++i) {
        const int64_t offset = in.take(4);
        in.skip(2);
        if (offset < -86400 || offset > 86400) throw std::invalid_argument("a damaged zone file");
        typeOffsets.push_back(static_cast<int32_t>(offset));
    }
    // Types are flattened away here: offsets[i] is the offset that starts at transitions[i], and
    // the two lists keep equal length.
    for (uint8_t t : typeOf) {
        if (t >= typeOffsets.size()) throw std::invalid_argument("a damaged zone file");
        zone.offsets.push_back(typeOffsets[t]);
    }
    // The binary search in offsetAt relies on this order.
    if (!std::is_sorted(zone.transitions.begin(), zone.transitions.end())) {
        throw std::invalid_argument("a damaged zone file");
    }
    zone.before = typeOffsets[0];
    return zone;
}

ZoneRules ZoneRules::load(std::string_view name) {
    if (!isZoneName(name)) throw std::invalid_argument(std::string(name) + " is not a time-zone name");
    std::ifstream file("/usr/share/zoneinfo/" + std::string(name), std::ios::binary);
    if (!file) throw std::invalid_argument(std::string(name) + " is not a known time zone");
    std::string bytes;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    try {
        return fromTzif(bytes);
    } catch (const std::invalid_argument& e) {
        throw std::invalid_argument(std::string(name) + ": " + e.what());
    }
}

// Past the last transition (2037 in the files Debian ships) the last offset
// stays in force.
int32_t ZoneRules::offsetAt(int64_t utcSeconds) const {
    // A transition counts from its own second: with transitions at 100 and 200, time 100 finds 200
    // and takes offsets[0], while 99 finds the first and takes the earlier offset.
    const auto after = std::upper_bound(transitions.begin(), transitions.end(), utcSeconds);
    if (after == transitions.begin()) return before;
    return offsets[static_cast<std::size_t>(after - transitions.begin() - 1)];
}

void setShownZone(std::string_view setting) {
    if (setting.empty() || sameNoCase(setting, "as written")) {
        resetShownZone();
        return;
    }
    if (sameNoCase(setting, "UTC")) {
        rules.reset();
        mode = ZoneMode::Utc;
        zoneName.clear();
        return;
    }
    // Loaded before any state changes, so a name that throws leaves the previous zone in force.
    ZoneRules loaded = ZoneRules::load(setting);
    rules = std::move(loaded);
    mode = ZoneMode::Named;
    zoneName = std::string(setting);
}

void checkZoneSetting(std::string_view setting) {
    if (setting.empty() || sameNoCase(setting, "as written") || sameNoCase(setting, "UTC")) return;
    // The result is dropped: only the exception for an unusable zone matters, and the zone in
    // force stays untouched.
    ZoneRules::load(setting);
}

std::string shownZoneSetting() {
    switch (mode) {
    case ZoneMode::AsWritten: return "as written";
    case ZoneMode::Utc: return "UTC";
    case ZoneMode::Named: return zoneName;
    }
    return "as written";
}

ZoneMode shownZoneMode() { return mode; }

void resetShownZone() {
    mode = ZoneMode::AsWritten;
    zoneName.clear();
    rules.reset();
}

bool toShownZone(LineFields& fields) {
    if (mode == ZoneMode::AsWritten) return true;
    // For example, 12:00 with zoneMinutes 120 is 10:00 UTC; a zone at -18000 seconds shows 05:00
    // and stores -300 minutes.
    const int64_t utc = secondsSinceEpoch(fields.dateTime) - int64_t{fields.zoneMinutes} * 60;
    const int64_t shown = mode == ZoneMode::Named ? utc + rules->offsetAt(utc) : utc;
    const DateTime when = fromSecondsSinceEpoch(shown);
    // A null date is refused before anything is written, so the caller's fields keep their old
    // values.
    if (when.date.isNull()) return false;
    fields.dateTime = when;
    // The offset now that of the time shown, so that the time and its
    // offset still name the same instant.
    fields.zoneMinutes = static_cast<int16_t>((shown - utc) / 60);
    fields.hasZone = true;
    return true;
}

}  // namespace trawlex
