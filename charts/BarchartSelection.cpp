/*
 * Keeps the state of a chart choice and the steps that change it. The number of selected rows
 * fixes the starting mode, loadDefaults then fills the count, measure and date texts, and the
 * pickers overwrite both texts at once. The dates are held as text and parsed afresh on each
 * request, so the date order passed to check has to be the one the texts were written with. store
 * writes the date texts as they stand, so check has to pass first.
 */
#include "charts/BarchartSelection.h"

#include <algorithm>

#include "settings/SettingsStore.h"

namespace trawlex {

namespace {

constexpr unsigned TypedDate = DayNumber | MonthNumber | YearShort;
constexpr std::size_t MostDailyRows = 4;
constexpr std::size_t ManySelected = 5;

Date firstOfMonth(int month, int year) {
    Date date;
    date.set(1, month, year);
    return date;
}

Date lastOfMonth(int month, int year) {
    Date date;
    date.set(Date::daysInMonth(month, year), month, year);
    return date;
}

// A failed parse gives a fresh null date instead of whatever parseTyped left behind, so callers
// need only test isNull.
Date parsed(const std::string& text, int dateOrder) {
    Date date;
    if (!date.parseTyped(text, dateOrder)) return Date{};
    return date;
}

}  // namespace

// Nothing selected starts in First, 1 to 4 rows in DateRange, 5 or more in SelectedRecords.
BarchartSelection::BarchartSelection(std::size_t selectedRows, bool totalSummary_)
    : selected(selectedRows), totalSummary(totalSummary_) {
    if (selected >= ManySelected) {
        mode = ChartMode::SelectedRecords;
    } else if (selected >= 1) {
        mode = ChartMode::DateRange;
    } else {
        mode = ChartMode::First;
    }
}

bool BarchartSelection::selectedRecordsEnabled() const { return selected >= 2 && !totalSummary; }
bool BarchartSelection::firstEnabled() const { return !totalSummary; }
// MostDailyRows is one below ManySelected, so a mode of DateRange picked by the constructor is
// also an enabled one. Change the two constants together.
bool BarchartSelection::dateRangeEnabled() const { return selected >= 1 && selected <= MostDailyRows; }

void BarchartSelection::loadDefaults(Date today, int dateOrder) {
    uint32_t number = 0;
    // The read comes first in the chain because number means nothing until it succeeds. A stored
    // 250 fails the upper bound and gives 20.
    const bool countStored = readNumber("BarchartRecordCount", number) && number >= FewestRows && number <= MostRows;
    count = countStored ? static_cast<int>(number) : 20;
    measure = readNumber("BarchartHitsBytes", number) ? measureFromNumber(number) : ChartMeasure::Hits;
    // Each date falls back separately, so a stored start can meet a computed end. Stored text is
    // not parsed here; a malformed one shows up in check.
    if (!readText("BarchartStartDate", from)) {
        from = firstOfMonth(today.month(), today.year()).format(TypedDate, dateOrder);
    }
    if (!readText("BarchartEndDate", to)) {
        to = lastOfMonth(today.month(), today.year()).format(TypedDate, dateOrder);
    }
}

void BarchartSelection::chooseMonth(int chosen, Date today, int dateOrder) {
    month = chosen;
    // Only an empty picker takes today's value; a year picked earlier stays. With month 2 chosen
    // and today in 2023, the texts become 1 and 28 February 2023.
    if (year == 0) year = today.year();
    fillMonth(dateOrder);
}

void BarchartSelection::chooseYear(int chosen, Date today, int dateOrder) {
    year = chosen;
    if (month == 0) month = today.month();
    fillMonth(dateOrder);
}

int BarchartSelection::lastYear(Date today) { return std::max(2020, today.year()); }

void BarchartSelection::fillMonth(int dateOrder) {
    // An out-of-range month or year leaves both texts as they were, and keeps daysInMonth from
    // being asked about a month that does not exist.
    if (month < 1 || month > 12 || year < FirstYear) return;
    from = firstOfMonth(month, year).format(TypedDate, dateOrder);
    to = lastOfMonth(month, year).format(TypedDate, dateOrder);
}

Date BarchartSelection::fromDate(int dateOrder) const { return parsed(from, dateOrder); }
Date BarchartSelection::toDate(int dateOrder) const { return parsed(to, dateOrder); }

BarchartSelection::Problem BarchartSelection::check(int dateOrder) const {
    const bool countInRange = count >= FewestRows && count <= MostRows;
    if (mode == ChartMode::First && !countInRange) return Problem::CountOutOfRange;
    if (mode != ChartMode::DateRange) return Problem::None;
    const Date start = fromDate(dateOrder);
    const Date end = toDate(dateOrder);
    // Nulls are ruled out before the comparison, which would otherwise judge the order of a date
    // that was never parsed. Equal dates pass and give a range of one day.
    if (start.isNull() || end.isNull()) return Problem::InvalidDate;
    if (end < start) return Problem::StartAfterEnd;
    return Problem::None;
}

std::string BarchartSelection::message(Problem problem) {
    switch (problem) {
        case Problem::None: return "";
        case Problem::CountOutOfRange:
            return "Please enter an integer between " + std::to_string(FewestRows) + " and " +
                   std::to_string(MostRows) + ".";
        case Problem::InvalidDate: return "Invalid Date";
        case Problem::StartAfterEnd: return "Start date is later than end date";
    }
    return "";
}

void BarchartSelection::store() const {
    if (mode == ChartMode::DateRange) {
        writeText("BarchartStartDate", from);
        writeText("BarchartEndDate", to);
    }
    // The bounds are those of loadDefaults, so a count written here is accepted when read back.
    // They also keep a negative count from wrapping in the cast.
    if (count >= FewestRows && count <= MostRows) writeNumber("BarchartRecordCount", static_cast<uint32_t>(count));
    writeNumber("BarchartHitsBytes", static_cast<uint32_t>(measure));
}

}  // namespace trawlex
