#include "cli/DateRange.h"

#include "cli/CliError.h"
#include "shell/Options.h"

namespace trawlex::cli {

namespace {

Date checkedDate(const std::string& text, const char* option, int dateOrder) {
    if (std::optional<Date> date = parseTypedDate(text, dateOrder)) {
        return *date;
    }
    throw usageError(std::string("invalid ") + option + " date '" + text + "' (expected " + datePattern(dateOrder) +
                     ")");
}

}  // namespace

const char* datePattern(int dateOrder) {
    switch (dateOrder) {
        case YearMonthDay:
            return "yy/mm/dd";
        case MonthDayYear:
            return "mm/dd/yy";
        default:
            return "dd/mm/yy";
    }
}

TypedRange parseTypedRange(const std::optional<std::string>& from, const std::optional<std::string>& to,
                           int dateOrder) {
    TypedRange range;
    if (from) {
        range.from = checkedDate(*from, "--from", dateOrder);
    }
    if (to) {
        range.to = checkedDate(*to, "--to", dateOrder);
    }
    if (range.from && range.to && *range.from > *range.to) {
        throw usageError("start date is later than end date");
    }
    return range;
}

ReadRange readRange(const TypedRange& typed, const std::optional<DateTime>& lastHeld) {
    ReadRange range;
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
        throw usageError("start date is later than end date: the database already holds records up to " +
                         lastHeld->format(YearShort | MonthNumber | DayNumber | TimeAll, options().dateFormat));
    }
    return range;
}

}  // namespace trawlex::cli
