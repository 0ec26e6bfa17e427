/*
 * Turns the texts of --from and --to into date bounds, and refuses with a usage error what cannot
 * be read or what runs backwards. Both kinds of range take their days through checkedDate. A
 * filter's range also accepts a time of day through checkedInstant, while a read's range is made
 * in two steps: parseTypedRange checks the texts, then readRange joins the result with the last
 * record held.
 */
#include "cli/DateRange.h"

#include "cli/CliError.h"
#include "settings/Options.h"

namespace trawlex::cli {

namespace {

Date checkedDate(const std::string& text, const char* option, int dateOrder) {
    if (std::optional<Date> date = parseTypedDate(text, dateOrder)) {
        return *date;
    }
    throw usageError(std::string("invalid ") + option + " date '" + text + "' (expected " + datePattern(dateOrder) +
                     " or yyyy-mm-dd)");
}

// "hh:mm" or "hh:mm:ss", each a number of one or two digits in range.
std::optional<Time> parseTimeOfDay(std::string_view text) {
    int parts[3] = {0, 0, 0};
    int count = 0;
    std::size_t i = 0;
    while (count < 3) {
        const std::size_t first = i;
        int value = 0;
        // Stops after two digits, so "123:00" leaves the '3' where a ':' must stand and is refused
        // below.
        while (i < text.size() && i - first < 2 && text[i] >= '0' && text[i] <= '9') {
            value = value * 10 + (text[i++] - '0');
        }
        // A part without a digit is refused: ":30" at once, "12:30:" when the third part is looked
        // for.
        if (i == first) return std::nullopt;
        parts[count++] = value;
        if (i == text.size()) break;
        if (text[i++] != ':') return std::nullopt;
    }
    // A lone hour such as "12" leaves the loop with a count of 1 and is refused here. Seconds not
    // typed stay 0 from the start values.
    if (i != text.size() || count < 2 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
    Time time;
    time.set(parts[0], parts[1], parts[2]);
    return time;
}

DateTime checkedInstant(const std::string& text, const char* option, int dateOrder, bool endOfDay) {
    // The time follows the date after a space, a '-' or (ISO) a 'T', and
    // holds the first ':'.
    const std::size_t colon = text.find(':');
    // The search runs backwards from the first colon, so the dashes of the date are passed over:
    // in "2004-01-05T12:00" the colon is at 13 and the split at 10. Without a colon there is no
    // time to split off, and "2004-01-05" stays whole.
    const std::size_t split = colon == std::string::npos ? std::string::npos : text.find_last_of(" -T", colon);
    const std::string datePart = split == std::string::npos ? text : text.substr(0, split);
    DateTime instant;
    instant.date = checkedDate(datePart, option, dateOrder);
    if (split == std::string::npos) {
        instant.time.set(endOfDay ? 23 : 0, endOfDay ? 59 : 0, endOfDay ? 59 : 0);
        return instant;
    }
    const std::optional<Time> time = parseTimeOfDay(std::string_view(text).substr(split + 1));
    if (!time) {
        throw usageError(std::string("invalid ") + option + " time in '" + text + "' (expected " +
                         datePattern(dateOrder) + " or yyyy-mm-dd, then hh:mm or hh:mm:ss)");
    }
    instant.time = *time;
    return instant;
}

}  // namespace

InstantRange parseInstantRange(const std::optional<std::string>& from, const std::optional<std::string>& to,
                               int dateOrder) {
    InstantRange range;
    if (from) {
        range.start = checkedInstant(*from, "--from", dateOrder, false);
    }
    if (to) {
        range.end = checkedInstant(*to, "--to", dateOrder, true);
    } else {
        // The last day a date can be set to, so that a saved set shows a real date.
        range.end.date.set(31, 12, 2100);
        range.end.time.set(23, 59, 59);
    }
    // Equal bounds pass, so a range may be one single second.
    if (range.end < range.start) {
        throw usageError("start date is later than end date");
    }
    return range;
}

const char* datePattern(int dateOrder) { return typedDatePattern(dateOrder); }

TypedRange parseTypedRange(const std::optional<std::string>& from, const std::optional<std::string>& to,
                           int dateOrder) {
    TypedRange range;
    if (from) {
        range.from = checkedDate(*from, "--from", dateOrder);
    }
    if (to) {
        range.to = checkedDate(*to, "--to", dateOrder);
    }
    // Days are compared only when both were typed; the same day twice means that one whole day.
    if (range.from && range.to && *range.from > *range.to) {
        throw usageError("start date is later than end date");
    }
    return range;
}

ReadRange readRange(const TypedRange& typed, const std::optional<DateTime>& lastHeld) {
    ReadRange range;
    // A typed start wins over the last record held, so an append can be made to begin earlier than
    // it.
    if (typed.from) {
        range.start.date = *typed.from;
        range.start.time.set(0, 0, 0);
    } else if (lastHeld) {
        range.start = oneSecondAfter(*lastHeld);
    }
    if (typed.to) {
        range.end.date = *typed.to;
        range.end.time.set(23, 59, 59);
    }
    // An append that starts after the last record held can start after --to
    // too; reading nothing and saying so only in a count would mislead.
    if (!typed.from && lastHeld && typed.to && range.end < range.start) {
        // With a last record at 23:59:59 on 10 January and --to on that day, the start becomes
        // 00:00:00 on the 11th and lands here.
        throw usageError("start date is later than end date: the database already holds records up to " +
                         lastHeld->format(YearShort | MonthNumber | DayNumber | TimeAll, options().dateFormat));
    }
    return range;
}

}  // namespace trawlex::cli
