// The access-log line parser of the common and combined layouts. It finds
// each field by searching for the delimiter that opens or closes it, left to
// right, without checking the layout: a line of another layout still gives a record made of whatever the
// searches find. Everything works on views of the line; the only copies are
// the texts a record keeps.
#include "ingest/LineParser.h"
#include "core/TextHelpers.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <string>

#include "ingest/Record.h"
#include "ingest/TimeZones.h"

namespace trawlex {

namespace {

constexpr std::size_t NotFound = std::string_view::npos;

// The first c at or after `from`, or NotFound; `from` may lie past the end.
std::size_t findChar(std::string_view line, char c, std::size_t from) {
    if (from >= line.size()) {
        return NotFound;
    }
    const void* hit = std::memchr(line.data() + from, c, line.size() - from);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - line.data()) : NotFound;
}

// Where a field that a c closes ends: at that c, or at the end of the line.
std::size_t closedBy(std::string_view line, char c, std::size_t from) {
    const std::size_t at = findChar(line, c, from);
    return at == NotFound ? line.size() : at;
}

// Where a field starts that begins `offset` characters after an opening
// delimiter found at `at`. A delimiter that is missing counts as position -1,
// so the field then starts at offset - 1 (the beginning of the line for 1).
std::size_t openedAt(std::size_t at, std::size_t offset) { return at == NotFound ? offset - 1 : at + offset; }

// Apache writes a quote inside a quoted field as \" (and a backslash as \\):
// a quote after an odd run of backslashes is part of the field. The run is
// counted back no further than `from`, where the field's text begins.
bool escapedQuote(std::string_view line, std::size_t at, std::size_t from) {
    std::size_t slashes = 0;
    while (at > from + slashes && line[at - 1 - slashes] == '\\') {
        ++slashes;
    }
    return slashes % 2 == 1;
}

// The first quote at or after `from` that is not escaped.
std::size_t findClosingQuote(std::string_view line, std::size_t from) {
    for (std::size_t at = findChar(line, '"', from); at != NotFound; at = findChar(line, '"', at + 1)) {
        if (!escapedQuote(line, at, from)) {
            return at;
        }
    }
    return NotFound;
}

// The first quote followed by a space (or ending the line) at or after
// `from` that is not escaped: the end of the request field.
std::size_t findQuoteSpace(std::string_view line, std::size_t from) {
    for (std::size_t at = findChar(line, '"', from); at != NotFound; at = findChar(line, '"', at + 1)) {
        if ((at + 1 == line.size() || line[at + 1] == ' ') && !escapedQuote(line, at, from)) {
            return at;
        }
    }
    return NotFound;
}

// line[begin, end) with both ends held inside the line; empty when end <= begin.
std::string_view slice(std::string_view line, std::size_t begin, std::size_t end) {
    begin = std::min(begin, line.size());
    end = std::min(end, line.size());
    return end > begin ? line.substr(begin, end - begin) : std::string_view();
}

bool isWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A decimal after optional white space and sign, up to the first non-digit;
// 0 when no digit comes. Values beyond 32 bits saturate rather than overflow.
int32_t readInteger(std::string_view field) {
    std::size_t i = 0;
    while (i < field.size() && isWhite(field[i])) {
        ++i;
    }
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }
    constexpr int64_t Limit = int64_t{INT32_MAX} + 1;
    int64_t value = 0;
    for (; i < field.size() && isDigit(field[i]); ++i) {
        value = std::min(Limit, value * 10 + (field[i] - '0'));
    }
    if (negative) {
        return static_cast<int32_t>(-value);
    }
    return static_cast<int32_t>(std::min(value, int64_t{INT32_MAX}));
}

// The text is nothing but at most maxDigits decimal digits (none at all reads as 0).
bool readShortNumber(std::string_view text, std::size_t maxDigits, int& value) {
    if (text.size() > maxDigits) {
        return false;
    }
    value = 0;
    for (char c : text) {
        if (!isDigit(c)) {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    return true;
}

// The date of the text dayText + month number + "/" + yearText (dayText ends
// with its "/" when the line has one), read by Date::parse in day-month-year
// order from the null date. The usual "05/" and "2004" are read directly; for
// those the result is the same as parsing the text, which is built only for
// anything else.
Date logDate(std::string_view dayText, int month, std::string_view yearText) {
    Date date;
    int day = 0;
    int year = 0;
    if (!dayText.empty() && dayText.back() == '/' && readShortNumber(dayText.substr(0, dayText.size() - 1), 2, day) &&
        readShortNumber(yearText, 4, year)) {
        date.set(day, month, year);
        return date;
    }
    char monthDigits[4];
    const auto [monthEnd, ignored] = std::to_chars(monthDigits, monthDigits + sizeof monthDigits, month);
    const std::string_view monthText(monthDigits, static_cast<std::size_t>(monthEnd - monthDigits));
    const std::size_t length = dayText.size() + monthText.size() + 1 + yearText.size();
    char small[64];
    std::string large;
    char* text = small;
    if (length > sizeof small) {
        large.resize(length);
        text = large.data();
    }
    char* out = std::copy(dayText.begin(), dayText.end(), text);
    out = std::copy(monthText.begin(), monthText.end(), out);
    *out++ = '/';
    std::copy(yearText.begin(), yearText.end(), out);
    date.parse(std::string_view(text, length), DayMonthYear);
    return date;
}

// The zone after the time ("+0100]"), then the time converted from it to
// the zone shown; a line that writes no zone is taken as UTC.
bool inShownZone(std::string_view rest, LineFields& fields) {
    int hhmm = 0;
    if (rest.size() >= 5 && (rest[0] == '+' || rest[0] == '-') && readShortNumber(rest.substr(1, 4), 4, hhmm) &&
        hhmm % 100 < 60 && hhmm / 100 < 24) {
        const int minutes = hhmm / 100 * 60 + hhmm % 100;
        fields.zoneMinutes = static_cast<int16_t>(rest[0] == '-' ? -minutes : minutes);
        fields.hasZone = true;
    }
    return toShownZone(fields);
}

// The referrer and the user agent, after the bytes field ended at bytesSpace.
void scanReferrerAndAgent(std::string_view line, std::size_t bytesSpace, LineFields& fields) {
    // Common layout: nothing follows the bytes.
    if (bytesSpace == NotFound) {
        return;
    }
    const std::size_t referrerStart = bytesSpace + 2;  // just inside its opening quote
    const std::size_t referrerEnd = findClosingQuote(line, referrerStart);
    if (referrerEnd == NotFound) {
        return;
    }
    fields.referrer = slice(line, referrerStart, referrerEnd);

    const std::size_t agentOpen = findChar(line, '"', referrerEnd + 1);
    if (agentOpen == NotFound) {
        return;
    }
    const std::size_t agentClose = findClosingQuote(line, agentOpen + 1);
    if (agentClose == NotFound) {
        return;
    }
    fields.agent = slice(line, agentOpen + 1, agentClose);
    fields.hasAgent = true;
}

}  // namespace

LineResult scanLine(std::string_view line, LineFields& fields, const DateTime& readStart, const DateTime& readEnd) {
    fields = LineFields();
    // Client address: the first word.
    std::size_t addressStart = 0;
    while (addressStart < line.size() && isWhite(line[addressStart])) {
        ++addressStart;
    }
    const std::size_t addressEnd = closedBy(line, ' ', addressStart);

    // [day/Mon/year:hh:mm:ss zone]; the zone is never read. A line without
    // the "[" or cut before the ":" that ends the year dates nothing: read
    // from whatever digits it holds, "13.1" would be 13 October 2000 and a
    // cut "[28/Mar/20" a hit of 2020, stretching every chart over decades.
    const std::size_t bracket = findChar(line, '[', addressEnd);
    if (bracket == NotFound) return LineResult::NotUnderstood;
    const std::size_t dayStart = openedAt(bracket, 1);
    const std::size_t daySlash = closedBy(line, '/', dayStart);
    const std::size_t monthSlash = closedBy(line, '/', daySlash + 1);
    const std::size_t yearColon = closedBy(line, ':', monthSlash + 1);
    if (yearColon == line.size()) return LineResult::NotUnderstood;
    const std::size_t timeEnd = closedBy(line, ' ', yearColon + 1);
    fields.dateTime.date = logDate(slice(line, dayStart, daySlash + 1),
                                   monthFromName(slice(line, daySlash + 1, monthSlash)),
                                   slice(line, monthSlash + 1, yearColon));
    fields.dateTime.time.parse(slice(line, yearColon + 1, timeEnd));
    if (fields.dateTime.date.isNull()) {
        return LineResult::NotUnderstood;
    }
    if (shownZoneMode() != ZoneMode::AsWritten && !inShownZone(slice(line, timeEnd + 1, line.size()), fields)) {
        return LineResult::NotUnderstood;
    }
    if (!inReadRange(fields.dateTime, readStart, readEnd)) {
        return LineResult::OutsideRange;
    }
    fields.address = slice(line, addressStart, addressEnd);

    // "METHOD file protocol". The request ends at its closing quote, so one
    // without a protocol ("GET /") or a bare "-" leaves the fields after it
    // where they are.
    const std::size_t methodStart = openedAt(findChar(line, '"', timeEnd), 1);
    const std::size_t requestClose = findQuoteSpace(line, methodStart);
    const std::size_t requestEnd = requestClose == NotFound ? line.size() : requestClose;
    const std::size_t methodEnd = std::min(closedBy(line, ' ', methodStart), requestEnd);
    fields.method = slice(line, methodStart, methodEnd);
    const std::size_t fileEnd = std::min(closedBy(line, ' ', methodEnd + 1), requestEnd);
    fields.file = slice(line, methodEnd + 1, fileEnd);

    // Status code after the request's closing quote, then the bytes.
    const std::size_t codeStart = openedAt(requestClose, 2);
    const std::size_t codeEnd = closedBy(line, ' ', codeStart);
    fields.code = readInteger(slice(line, codeStart, codeEnd));
    const std::size_t bytesStart = codeEnd + 1;
    const std::size_t bytesSpace = findChar(line, ' ', bytesStart);
    const std::string_view bytesField = slice(line, bytesStart, bytesSpace == NotFound ? line.size() : bytesSpace);
    fields.bytes = (!bytesField.empty() && bytesField.front() == '-') ? 0 : readInteger(bytesField);

    scanReferrerAndAgent(line, bytesSpace, fields);
    return LineResult::Accepted;
}

bool inReadRange(const DateTime& when, const DateTime& readStart, const DateTime& readEnd) {
    if (!readStart.date.isNull() && when < readStart) {
        return false;
    }
    return readEnd.date.isNull() || !(readEnd < when);
}

void fillRecord(const LineFields& fields, Record& record) {
    record.dateTime = fields.dateTime;
    record.ipAddress = fields.address;
    record.requestType = fields.method;
    record.setFile(fields.file);
    record.code = fields.code;
    record.bytes = fields.bytes;
    record.setReferrer(fields.referrer);
    if (fields.hasAgent) {
        record.userAgentId = userAgents.intern(fields.agent);
    }
    keepLayoutFields(fields, record);
}

int32_t servedMicrosKept(int64_t micros) {
    return micros < 0 ? -1 : static_cast<int32_t>(std::min<int64_t>(micros, INT32_MAX));
}

void keepLayoutFields(const LineFields& fields, Record& record) {
    if (!fields.virtualHost.empty()) record.virtualHost = fields.virtualHost;
    record.servedMicros = servedMicrosKept(fields.servedMicros);
}

// A rejected line must leave no trace in the string tables or the text pool,
// so both tests come before any text is kept.
LineResult parseLine(std::string_view line, Record& record, const DateTime& readStart, const DateTime& readEnd) {
    LineFields fields;
    const LineResult result = scanLine(line, fields, readStart, readEnd);
    if (result != LineResult::Accepted) {
        record.dateTime = fields.dateTime;
        return result;
    }
    fillRecord(fields, record);
    return result;
}

}  // namespace trawlex
