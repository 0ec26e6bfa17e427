/*
 * Fills a hit row from a parsed record and from the log line it came from, and converts between
 * calendar times and seconds since 1970. fillFromRecord resets the row and copies the parsed
 * fields, resolving ids through the shared string tables. fillFromLine adds the zone offset and
 * the protocol, so it has to run second or its values are wiped. The time functions do their own
 * calendar arithmetic, so the machine's time zone plays no part in the results.
 */
#include "warehouse/HitRow.h"
#include "core/TextHelpers.h"

#include <cstdio>

#include "core/IdStringMap.h"
#include "ingest/Record.h"

namespace trawlex::warehouse {

namespace {

std::string_view tableText(const IdStringMap& table, StringId id) {
    return id == IdStringMap::NoId ? std::string_view() : std::string_view(table.lookup(id));
}

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day at the end of the year, so January and
    // February belong to the year before. For 1970-01-01 that gives year 1969, era 4, year of era
    // 369 and day of year 306; the sum is 719468, and taking off the constant leaves 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of daysFromCivil, with the same March-based years. In `mp` March is 0 and February
// 11, which the last two lines turn back into a month and a calendar year.
void civilFromDays(int64_t z, int& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
}

void appendParts(std::string& out, int64_t seconds, char between) {
    // Division in C++ rounds toward zero, so negative seconds are shifted first to round down. For
    // -1 this gives day -1 and 86399 seconds into it, 1969-12-31 23:59:59, instead of a negative
    // time of day.
    const int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    const int64_t inDay = seconds - days * 86400;
    int y;
    unsigned m, d;
    civilFromDays(days, y, m, d);
    char buf[32];
    const int n = std::snprintf(buf, sizeof buf, "%04d-%02u-%02u%c%02d:%02d:%02d", y, m, d, between,
                                static_cast<int>(inDay / 3600), static_cast<int>(inDay / 60 % 60),
                                static_cast<int>(inDay % 60));
    out.append(buf, static_cast<std::size_t>(n));
}

}  // namespace

void fillFromRecord(const Record& record, HitRow& row) {
    row = HitRow();
    row.time = record.dateTime;
    row.client = record.ipAddress.view();
    row.method = record.requestType.view();
    row.file = tableText(fileNames, record.fileId);
    row.code = record.code;
    row.bytes = record.bytes;
    row.referrer = record.referrer.view();
    row.referrerDomain = tableText(domainNames, record.domainId);
    row.referrerDomainPartial = tableText(domainNames, record.partialDomainId);
    row.referrerDomainFull = tableText(domainNames, record.fullDomainId);
    // Kept apart from the text so that a hit without a search string can be told from one whose
    // search string is empty.
    row.hasSearchString = record.searchStringId != Record::NoId;
    row.searchString = tableText(searchStrings, record.searchStringId);
    row.userAgent = tableText(userAgents, record.userAgentId);
    row.isImage = record.isImage;
    row.isPage = record.isPage;
    row.virtualHost = record.virtualHost.view();
    row.servedMicros = record.servedMicros;
}

void fillFromLine(std::string_view line, HitRow& row) {
    // The zone: the word after the time, before "]".
    const std::size_t open = line.find('[');
    // A failed search is passed on as npos from step to step, so a line without a bracketed time
    // gets neither an offset nor a protocol.
    const std::size_t close = open == std::string_view::npos ? open : line.find(']', open);
    if (close != std::string_view::npos) {
        const std::string_view stamp = line.substr(open + 1, close - open - 1);
        const std::size_t space = stamp.rfind(' ');
        const std::string_view zone = space == std::string_view::npos ? std::string_view() : stamp.substr(space + 1);
        if (zone.size() == 5 && (zone[0] == '+' || zone[0] == '-') && isDigit(zone[1]) && isDigit(zone[2]) &&
            isDigit(zone[3]) && isDigit(zone[4])) {
            const int hours = (zone[1] - '0') * 10 + (zone[2] - '0');
            const int minutes = (zone[3] - '0') * 10 + (zone[4] - '0');
            if (hours <= 23 && minutes <= 59) {
                row.hasOffset = true;
                // The sign applies to hours and minutes together: -0700 gives -420 and -0530 gives
                // -330.
                row.offsetMinutes = (zone[0] == '-' ? -1 : 1) * (hours * 60 + minutes);
            }
        }
    }
    // The protocol: the third word between the request's quotes.
    const std::size_t quote = close == std::string_view::npos ? close : line.find('"', close);
    if (quote != std::string_view::npos) {
        const std::size_t end = line.find('"', quote + 1);
        const std::string_view request = line.substr(quote + 1, end == std::string_view::npos ? end : end - quote - 1);
        const std::size_t first = request.find(' ');
        const std::size_t second = first == std::string_view::npos ? first : request.find(' ', first + 1);
        if (second != std::string_view::npos) {
            const std::string_view protocol = request.substr(second + 1);
            // A request path with a space in it shifts the words: "GET /a b HTTP/1.1" leaves "b
            // HTTP/1.1" here, which fails the test, and the protocol stays as it was.
            if (protocol.rfind("HTTP/", 0) == 0 && protocol.find(' ') == std::string_view::npos) {
                row.protocol = protocol;
            }
        }
    }
}

int64_t secondsSinceEpoch(const DateTime& time) {
    return daysFromCivil(time.date.year(), static_cast<unsigned>(time.date.month()),
                         static_cast<unsigned>(time.date.day())) * 86400 +
           time.time.hours() * 3600 + time.time.minutes() * 60 + time.time.seconds();
}

void appendSqlDateTime(std::string& out, int64_t seconds) { appendParts(out, seconds, ' '); }

void appendIsoTime(std::string& out, int64_t seconds, int offsetMinutes, bool utc) {
    if (utc) {
        // With an offset of -420, a clock reading of 13:55:36 becomes 20:55:36Z; in the other form
        // it stays 13:55:36 and is followed by -07:00.
        appendParts(out, seconds - static_cast<int64_t>(offsetMinutes) * 60, 'T');
        out += 'Z';
        return;
    }
    appendParts(out, seconds, 'T');
    // The sign is written separately, because dividing a negative offset would give both the hours
    // and the minutes a minus.
    const int size = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    char buf[8];
    std::snprintf(buf, sizeof buf, "%c%02d:%02d", offsetMinutes < 0 ? '-' : '+', size / 60 % 100, size % 60);
    out += buf;
}

}  // namespace trawlex::warehouse
