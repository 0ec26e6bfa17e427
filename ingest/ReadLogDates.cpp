#include "ingest/ReadLogDates.h"

namespace trawlex {

namespace {

// The date alone, as the start field shows it: day, month and two-digit year.
constexpr unsigned ShownDateFlags = DayNumber | MonthNumber | YearShort;

}  // namespace

std::optional<Date> parseTypedDate(std::string_view text, int dateOrder) {
    Date date;
    if (!date.parseTyped(text, dateOrder) || date.isNull()) {
        return std::nullopt;
    }
    return date;
}

std::vector<std::string> readLogDatesExplanation(int dateOrder) {
    return {
        "Enter the date range to read from the log file",
        "The range is inclusive. Leave the start date",
        "blank to read from the beginning fo the file.",
        "Leave the end date blank to read to the end",
        "of the file. Leave both dates blank to read the",
        std::string("whole file. Date format is ") + typedDatePattern(dateOrder) + " (or yyyy-mm-dd).",
    };
}

DateTime oneSecondAfter(DateTime instant) {
    const int days = instant.time.addSeconds(1);
    instant.date.addDays(days);
    return instant;
}

ReadLogDates::ReadLogDates(const DateTime& lastRecord, bool noLastRecord, int dateOrder)
    : lastRecord(lastRecord), noLastRecord(noLastRecord), dateOrder(dateOrder) {
    setFromLastRecord(!noLastRecord);
}

void ReadLogDates::setFromLastRecord(bool checked) {
    fromLast = checked && !noLastRecord;
    if (fromLast) {
        // An appending read begins strictly after the last record held.
        readStart = oneSecondAfter(lastRecord);
        shownStart = readStart.date.format(ShownDateFlags, dateOrder);
    } else {
        readStart = DateTime{};
        shownStart.clear();
    }
}

std::string ReadLogDates::accept(std::string_view startField, std::string_view endField) {
    DateTime start = fromLast ? readStart : DateTime{};
    DateTime end;
    // While the box is checked the field only shows the start worked out from
    // the last record; that start, with its time, is the one that counts.
    if (!fromLast && !startField.empty()) {
        const std::optional<Date> date = parseTypedDate(startField, dateOrder);
        if (!date) return "Invalid start date";
        start.date = *date;
    }
    if (!endField.empty()) {
        const std::optional<Date> date = parseTypedDate(endField, dateOrder);
        if (!date) return "Invalid end date";
        end.date = *date;
    }
    const bool startGiven = fromLast || !startField.empty();
    if (startGiven && !endField.empty() && start.date > end.date) {
        return "Start date is later than end date";
    }
    if (!fromLast && !start.date.isNull()) start.time.set(0, 0, 0);
    if (!end.date.isNull()) end.time.set(23, 59, 59);
    readStart = start;
    readEnd = end;
    return {};
}

}  // namespace trawlex
