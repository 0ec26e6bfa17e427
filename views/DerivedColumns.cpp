#include "views/DerivedColumns.h"

#include <array>
#include <cstdio>

#include "settings/Options.h"
#include "views/VisitorColumns.h"

namespace trawlex {

namespace {

// A hit whose date could not be read has the null date: its time columns
// read empty and sort first, as its Date does.
constexpr uint64_t NoDate = 0;

std::string twoDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

uint64_t dayKey(const Record& r) { return r.dateTime.date.value; }
std::string dayText(uint64_t key) {
    const Date date(static_cast<uint16_t>(key));
    if (date.isNull()) return {};
    return date.format(YearLong | MonthNumber | DayNumber, options().dateFormat);
}

uint64_t monthKey(const Record& r) {
    const Date d = r.dateTime.date;
    return d.isNull() ? NoDate : static_cast<uint64_t>(d.year() * 12 + d.month() - 1);
}
std::string monthText(uint64_t key) {
    if (key == NoDate) return {};
    return std::to_string(key / 12) + '-' + twoDigits(static_cast<int>(key % 12) + 1);
}

uint64_t hourKey(const Record& r) { return static_cast<uint64_t>(r.dateTime.time.hours()); }
std::string hourText(uint64_t key) { return twoDigits(static_cast<int>(key)); }

// Monday 1 to Sunday 7, so that the null date's 0 goes first.
uint64_t weekdayKey(const Record& r) {
    const Date d = r.dateTime.date;
    return d.isNull() ? NoDate : static_cast<uint64_t>(mondayFirstWeekday(d) + 1);
}
std::string weekdayText(uint64_t key) {
    if (key == NoDate || key > 7) return {};
    return weekdayName(static_cast<int>(key % 7), false);
}

uint64_t weekKey(const Record& r) {
    const Date d = r.dateTime.date;
    if (d.isNull()) return NoDate;
    const IsoWeek w = isoWeek(d);
    return static_cast<uint64_t>(w.year * 64 + w.week);
}
std::string weekText(uint64_t key) {
    if (key == NoDate) return {};
    return std::to_string(key / 64) + "-W" + twoDigits(static_cast<int>(key % 64));
}

template <Dimension D>
constexpr DerivedColumn visitorColumn(ColumnId column) {
    return {column, visitorKey<D>, visitorText<D>, compareVisitorKeys<D>};
}

constexpr std::array<DerivedColumn, 11> derivedColumns{{
    {ColumnId::Day, dayKey, dayText},
    {ColumnId::Month, monthKey, monthText},
    {ColumnId::Hour, hourKey, hourText},
    {ColumnId::Weekday, weekdayKey, weekdayText},
    {ColumnId::Week, weekKey, weekText},
    visitorColumn<Dimension::Browser>(ColumnId::Browser),
    visitorColumn<Dimension::OperatingSystem>(ColumnId::OperatingSystem),
    visitorColumn<Dimension::Device>(ColumnId::Device),
    visitorColumn<Dimension::AgentClass>(ColumnId::AgentClass),
    visitorColumn<Dimension::Country>(ColumnId::Country),
    visitorColumn<Dimension::City>(ColumnId::City),
}};

// Indexed by ColumnId, so that a cell asks without a search.
std::array<const DerivedColumn*, ColumnCount> makeIndex() {
    std::array<const DerivedColumn*, ColumnCount> index{};
    for (const DerivedColumn& d : derivedColumns) index[static_cast<std::size_t>(d.column)] = &d;
    return index;
}

}  // namespace

const DerivedColumn* derivedColumn(ColumnId column) {
    static const std::array<const DerivedColumn*, ColumnCount> index = makeIndex();
    return isValidColumn(column) ? index[static_cast<std::size_t>(column)] : nullptr;
}

int compareDerived(const DerivedColumn& column, const Record& a, const Record& b) {
    const uint64_t x = column.key(a);
    const uint64_t y = column.key(b);
    if (x == y) return 0;
    if (column.compare) return column.compare(x, y);
    return x < y ? -1 : 1;
}

int mondayFirstWeekday(Date date) { return (date.weekday() + 6) % 7; }

namespace {

// Monday 0 to Sunday 6 of any day, years before 2000 included (Sakamoto's
// method), since the week of 1 January 2000 began in 1999.
int weekdayOf(int year, int month, int day) {
    static constexpr int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 3) year -= 1;
    const int sunday0 = (year + year / 4 - year / 100 + year / 400 + offsets[month - 1] + day) % 7;
    return (sunday0 + 6) % 7;
}

int dayOfYear(int year, int month, int day) {
    int days = day;
    for (int m = 1; m < month; ++m) days += Date::daysInMonth(m, year);
    return days;
}

// A year has 53 weeks when it starts on a Thursday, or on a Wednesday in a leap year.
int weeksIn(int year) {
    const int first = weekdayOf(year, 1, 1);
    return first == 3 || (first == 2 && Date::isLeapYear(year)) ? 53 : 52;
}

}  // namespace

// The week holding the date's Thursday; its number counts from the week of
// the year's first Thursday.
IsoWeek isoWeek(Date date) {
    const int year = date.year();
    const int week = (dayOfYear(year, date.month(), date.day()) - mondayFirstWeekday(date) + 9) / 7;
    if (week < 1) return IsoWeek{year - 1, weeksIn(year - 1)};
    if (week > weeksIn(year)) return IsoWeek{year + 1, 1};
    return IsoWeek{year, week};
}

}  // namespace trawlex
