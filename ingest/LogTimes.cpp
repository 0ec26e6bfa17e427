/*
 * Turns the text of a log time into a calendar date, a clock time and a zone offset, without
 * applying the offset to the clock time. Small helpers share a cursor into the text: one that
 * matches moves it on, and most readers chain them with short-circuiting tests and accept only if
 * the cursor ends exactly at the end of the text. Epoch times instead go through a floating-point
 * number and calendar arithmetic. Fields are written as parts are recognised, so after a false
 * return they may hold a partial result and must not be used.
 */
#include "ingest/LogTimes.h"
#include "core/TextHelpers.h"

#include <chrono>
#include <cmath>
#include <stdexcept>

#include "ingest/LineParser.h"

namespace trawlex {

namespace {

// Exactly `count` digits at text[at...]; advances `at`.
bool digits(std::string_view text, std::size_t& at, std::size_t count, int& value) {
    // The cursor is capped at the text's size so that the unsigned subtraction cannot wrap round
    // and let the loop read past the end.
    if (text.size() - std::min(at, text.size()) < count) return false;
    value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (!isDigit(c)) return false;
        value = value * 10 + (c - '0');
    }
    at += count;
    return true;
}

// One or two digits (a day written "5" or "05").
bool shortNumber(std::string_view text, std::size_t& at, int& value) {
    // A padded " 5" and "05" both give 5; of "123" only 12 is taken, and the 3 is left for the
    // next step to refuse.
    if (at < text.size() && text[at] == ' ') ++at;  // %e pads with a space
    if (!digits(text, at, 1, value)) return false;
    int second = 0;
    if (at < text.size() && isDigit(text[at]) && digits(text, at, 1, second)) value = value * 10 + second;
    return true;
}

// The cursor stays put on a mismatch, so a caller can ignore the result to make a character
// optional or try another one next.
bool literal(std::string_view text, std::size_t& at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

// +hhmm, +hh:mm or Z.
bool zone(std::string_view text, std::size_t& at, LineFields& fields) {
    if (literal(text, at, 'Z')) {
        fields.zoneMinutes = 0;
        fields.hasZone = true;
        return true;
    }
    if (at >= text.size() || (text[at] != '+' && text[at] != '-')) return false;
    const int sign = text[at++] == '-' ? -1 : 1;
    int hours = 0;
    int minutes = 0;
    if (!digits(text, at, 2, hours)) return false;
    literal(text, at, ':');
    if (!digits(text, at, 2, minutes) || hours > 23 || minutes > 59) return false;
    // The sign covers hours and minutes together: "-0530" gives -(5 * 60 + 30) = -330.
    fields.zoneMinutes = static_cast<int16_t>(sign * (hours * 60 + minutes));
    fields.hasZone = true;
    return true;
}

// hh:mm:ss, then any fraction of a second (which a record does not keep).
bool clock(std::string_view text, std::size_t& at, LineFields& fields) {
    int h = 0, m = 0, s = 0;
    if (!digits(text, at, 2, h) || !literal(text, at, ':') || !digits(text, at, 2, m) || !literal(text, at, ':') ||
        !digits(text, at, 2, s) || h > 23 || m > 59 || s > 60) {
        return false;
    }
    // A leap second, written as 60, is accepted but stored as 59.
    fields.dateTime.time.set(h, m, std::min(s, 59));
    if (literal(text, at, '.') || literal(text, at, ',')) {
        while (at < text.size() && isDigit(text[at])) ++at;
    }
    return true;
}

bool setDate(LineFields& fields, int day, int month, int year) {
    return fields.dateTime.date.set(day, month, year) && !fields.dateTime.date.isNull();
}

}  // namespace

bool readAccessLogTime(std::string_view text, LineFields& fields) {
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') text = text.substr(1, text.size() - 2);
    std::size_t at = 0;
    int day = 0, year = 0;
    // The length test leaves room for three month letters and a slash, so moving on by 3 cannot
    // pass the end of the text.
    if (!shortNumber(text, at, day) || !literal(text, at, '/') || text.size() < at + 4) return false;
    const int month = monthFromName(text.substr(at, 3));
    at += 3;
    if (month == 0 || !literal(text, at, '/') || !digits(text, at, 4, year) || !literal(text, at, ':') ||
        !clock(text, at, fields)) {
        return false;
    }
    // The zone may be missing, which leaves hasZone as the caller had it, but a space must be
    // followed by a valid zone.
    if (literal(text, at, ' ') && !zone(text, at, fields)) return false;
    return at == text.size() && setDate(fields, day, month, year);
}

bool readIsoTime(std::string_view text, LineFields& fields) {
    std::size_t at = 0;
    int day = 0, month = 0, year = 0;
    if (!digits(text, at, 4, year) || !literal(text, at, '-') || !digits(text, at, 2, month) ||
        !literal(text, at, '-') || !digits(text, at, 2, day)) {
        return false;
    }
    if (!literal(text, at, 'T') && !literal(text, at, ' ')) return false;
    if (!clock(text, at, fields)) return false;
    if (at < text.size() && !zone(text, at, fields)) return false;
    return at == text.size() && setDate(fields, day, month, year);
}

// Leaves the clock time alone, as readW3cTime leaves the date, so the two can fill the same fields
// in either order.
bool readW3cDate(std::string_view text, LineFields& fields) {
    std::size_t at = 0;
    int day = 0, month = 0, year = 0;
    return digits(text, at, 4, year) && literal(text, at, '-') && digits(text, at, 2, month) &&
           literal(text, at, '-') && digits(text, at, 2, day) && at == text.size() &&
           setDate(fields, day, month, year);
}

bool readW3cTime(std::string_view text, LineFields& fields) {
    std::size_t at = 0;
    if (!clock(text, at, fields) || at != text.size()) return false;
    fields.zoneMinutes = 0;
    fields.hasZone = true;
    return true;
}

bool readEpochTime(std::string_view text, double unitsPerSecond, LineFields& fields) {
    if (text.empty() || text.size() > 32) return false;
    // strtod needs a terminated string, which a string_view does not promise; 32 characters and
    // the terminator fill the buffer.
    char buffer[33];
    text.copy(buffer, text.size());
    buffer[text.size()] = '\0';
    char* end = nullptr;
    const double value = std::strtod(buffer, &end);
    // The number must use up the whole text. NaN, infinity and negative values are refused, and
    // the upper bound keeps the cast to int64_t below in range.
    if (end != buffer + text.size() || !std::isfinite(value) || value < 0 || value / unitsPerSecond > 9e12) {
        return false;
    }
    // The fraction is cut off, not rounded: 1073307336123 at 1000 units per second becomes
    // 1073307336.
    const DateTime when = fromSecondsSinceEpoch(static_cast<int64_t>(value / unitsPerSecond));
    if (when.date.isNull()) return false;
    fields.dateTime = when;
    fields.zoneMinutes = 0;
    fields.hasZone = true;
    return true;
}

TimeFormat::TimeFormat(std::string_view text) : format(text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        // Stepping onto the conversion letter here keeps the second % of "%%" from starting a
        // conversion of its own. Refusing a lone % at the end lets read() step past any % without
        // a bounds check.
        if (++i == text.size()) throw std::invalid_argument("the time format ends with a lone %");
        // Keep this list in step with the switch in read(): a letter added only here would fall to
        // the default case and match a literal %.
        if (std::string_view("deImbBhYyHMSzTF%").find(text[i]) == std::string_view::npos) {
            throw std::invalid_argument(std::string("the time format's %") + text[i] + " cannot be read");
        }
    }
}

bool TimeFormat::read(std::string_view text, LineFields& fields) const {
    std::size_t at = 0;
    // Parts the format does not mention keep these values, so a format without a day means the
    // first of the month, and one without a clock time means midnight.
    int day = 1, month = 1, year = 0, h = 0, m = 0, s = 0;
    bool clockRead = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            if (!literal(text, at, format[i])) return false;
            continue;
        }
        bool ok = true;
        switch (format[++i]) {
        case 'd': case 'e': ok = shortNumber(text, at, day); break;
        case 'm': ok = shortNumber(text, at, month); break;
        case 'b': case 'h': case 'B': {
            if (text.size() < at + 3) return false;
            month = monthFromName(text.substr(at, 3));
            at += 3;
            // Only the first three letters name the month; for "January" the remaining "uary" is
            // skipped here, while %b leaves it for the format to match.
            if (format[i] == 'B') {
                while (at < text.size() && ((text[at] >= 'a' && text[at] <= 'z'))) ++at;
            }
            ok = month != 0;
            break;
        }
        case 'Y': ok = digits(text, at, 4, year); break;
        case 'y': ok = digits(text, at, 2, year); year += 2000; break;
        case 'H': case 'I': ok = digits(text, at, 2, h); break;
        case 'M': ok = digits(text, at, 2, m); break;
        case 'S': ok = digits(text, at, 2, s); break;
        case 'z': ok = zone(text, at, fields); break;
        // clock() stores the time itself, so the flag keeps the zeros in h, m and s from
        // overwriting it after the loop.
        case 'T': ok = clock(text, at, fields); clockRead = true; break;
        case 'F': {
            ok = digits(text, at, 4, year) && literal(text, at, '-') && digits(text, at, 2, month) &&
                 literal(text, at, '-') && digits(text, at, 2, day);
            break;
        }
        default: ok = literal(text, at, '%'); break;
        }
        if (!ok) return false;
    }
    if (!clockRead) {
        if (h > 23 || m > 59 || s > 60) return false;
        fields.dateTime.time.set(h, m, std::min(s, 59));
    }
    return at == text.size() && setDate(fields, day, month, year);
}

int64_t secondsSinceEpoch(const DateTime& when) {
    using namespace std::chrono;
    const sys_days day = year_month_day(year(when.date.year()), month(static_cast<unsigned>(when.date.month())),
                                        std::chrono::day(static_cast<unsigned>(when.date.day())));
    // Widening the day count first avoids overflow where it is a 32-bit number, which would happen
    // for dates from 2038 on. 5 January 2004 12:55:36 is 12422 * 86400 + 46536 = 1073307336.
    return int64_t{day.time_since_epoch().count()} * 86400 + when.time.hours() * 3600 + when.time.minutes() * 60 +
           when.time.seconds();
}

DateTime fromSecondsSinceEpoch(int64_t seconds) {
    using namespace std::chrono;
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    // Division truncates towards zero, so a time before 1970 leaves a negative rest. For -1, day 0
    // and rest -1 become day -1 and rest 86399, the last second of 1969.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    const year_month_day ymd{sys_days(std::chrono::days(days))};
    DateTime when;
    // A day that the date type refuses comes back as a null date, which readEpochTime checks for.
    if (!when.date.set(static_cast<int>(static_cast<unsigned>(ymd.day())),
                       static_cast<int>(static_cast<unsigned>(ymd.month())), static_cast<int>(ymd.year()))) {
        return {};
    }
    when.time.set(static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60));
    return when;
}

}  // namespace trawlex
