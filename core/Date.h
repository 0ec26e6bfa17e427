// Calendar dates and times of day, packed so that a record stays small and two
// values order chronologically as plain unsigned integers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace trawlex {

// Format flags shared by Date, Time and DateTime so one combined value can be passed.
enum FormatFlags : unsigned {
    YearShort = 1,
    YearLong = 2,
    MonthNumber = 4,
    DayNumber = 8,
    DateAll = 15,
    Hours = 16,
    Minutes = 32,
    Seconds = 64,
    TimeAll = 112,
    MonthShortName = 256,
    MonthLongName = 512,
    WeekdayShortName = 1024,
    WeekdayLongName = 2048,
};

// The values of the date-format option.
enum DateOrder : int {
    DayMonthYear = 0,
    YearMonthDay = 1,
    MonthDayYear = 2,
};

// Bits 0-4 day, 5-8 month, 9-15 year minus 2000. 0 is the null date.
class Date {
public:
    static constexpr uint16_t DayMask = 31;
    static constexpr uint16_t MonthMask = 480;
    static constexpr int MonthShift = 5;
    static constexpr int YearShift = 9;
    static constexpr int YearBase = 2000;

    Date() = default;
    explicit constexpr Date(uint16_t packed) : value(packed) {}

    // Stores the date when valid; a year below 100 is two-digit (0-49 -> 20xx).
    bool set(int day, int month, int year);
    static bool isValid(int day, int month, int yearOffset);
    // A calendar date or the null date: a packed value read from a file can
    // hold neither (day 31 of month 15).
    bool isValid() const { return isValid(day(), month(), year() - YearBase); }
    bool parse(std::string_view text, int order);
    // A date as a user types it: in ISO form ("2026-12-30": a four-digit
    // year, then month and day, joined by '-'), whatever the order, or else
    // as parse reads it in the order given.
    bool parseTyped(std::string_view text, int order);
    std::string format(unsigned flags, int order, bool dash = false) const;
    static Date today();

    int day() const { return value & DayMask; }
    int month() const { return (value & MonthMask) >> MonthShift; }
    int year() const { return (value >> YearShift) + YearBase; }
    bool isNull() const { return value == 0; }

    int weekday() const;
    void addDays(int n);
    void subtractDays(int n);
    void nextDay() { addDays(1); }
    bool previousDay();
    Date plusDays(int n) const;
    Date minusDays(int n) const;
    void addMonths(int n);
    void subtractMonths(int n);
    int daysSince(Date other) const;

    static int daysInMonth(int month, int fullYear);
    static bool isLeapYear(int fullYear);

    friend constexpr bool operator==(Date a, Date b) { return a.value == b.value; }
    friend constexpr auto operator<=>(Date a, Date b) { return a.value <=> b.value; }

    uint16_t value = 0;
};

// Bits 0-5 seconds, 6-11 minutes, 12 and above hours. 0 is midnight.
class Time {
public:
    Time() = default;
    explicit constexpr Time(uint32_t packed) : value(packed) {}

    void set(int hours, int minutes, int seconds);
    void parse(std::string_view text);
    std::string format(unsigned flags) const;
    // Returns the number of whole days carried past midnight.
    int addSeconds(int n);
    int subtractSeconds(int n);
    int secondsSince(Time other) const;

    int hours() const { return value >> 12; }
    int minutes() const { return (value >> 6) & 63; }
    int seconds() const { return value & 63; }
    // A time of day: a packed value read from a file can hold the hour 1048575.
    bool isValid() const { return hours() <= 23 && minutes() <= 59 && seconds() <= 59; }

    friend constexpr bool operator==(Time a, Time b) { return a.value == b.value; }
    friend constexpr auto operator<=>(Time a, Time b) { return a.value <=> b.value; }

    uint32_t value = 0;
};

struct DateTime {
    Date date;
    Time time;

    std::string format(unsigned flags, int order) const;
    long long secondsSince(const DateTime& other) const;

    friend constexpr bool operator==(const DateTime&, const DateTime&) = default;
    friend constexpr auto operator<=>(const DateTime&, const DateTime&) = default;
};

// How dates are typed in the order: "dd/mm/yy", "yy/mm/dd" or "mm/dd/yy".
const char* typedDatePattern(int order);

// "Bad" below 1; otherwise the entry at month modulo 13 ("Null" at 0 and 13).
const std::string& monthName(int month, bool abbreviated);
// 1-12 for an exact, case-sensitive short or full name; 0 otherwise.
int monthFromName(std::string_view text);

const std::string& weekdayName(int weekday, bool abbreviated);

}  // namespace trawlex
