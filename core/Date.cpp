#include "core/Date.h"
#include "core/TextHelpers.h"

#include <array>
#include <ctime>

namespace trawlex {

namespace {

constexpr int FirstYear = 2000;
constexpr int LastYear = 2100;

const std::array<std::string, 13>& longMonthNames() {
    static const std::array<std::string, 13> names{"Null", "January", "February", "March", "April",
                                                   "May", "June", "July", "August", "September",
                                                   "October", "November", "December"};
    return names;
}

const std::array<std::string, 13>& shortMonthNames() {
    static const std::array<std::string, 13> names{"Null", "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return names;
}

const std::array<std::string, 7>& longWeekdayNames() {
    static const std::array<std::string, 7> names{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
    return names;
}

const std::array<std::string, 7>& shortWeekdayNames() {
    static const std::array<std::string, 7> names{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    return names;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::size_t skipSpaces(std::string_view text, std::size_t pos) {
    while (pos < text.size() && isSpace(text[pos])) ++pos;
    return pos;
}

// Reads the run of digits at `pos` (an empty run is 0). Typed and logged text
// may hold any number of digits, so the value stops growing at a bound far
// beyond every valid component instead of overflowing.
int readNumber(std::string_view text, std::size_t& pos) {
    constexpr int Ceiling = 100'000'000;  // ten times this still fits an int
    int value = 0;
    while (pos < text.size() && isDigit(text[pos])) {
        if (value < Ceiling) value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    return value;
}

// Zero-padded decimal with at least `width` digits.
void appendPadded(std::string& out, long long value, int width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (value < 0) out += '-';
    for (int i = static_cast<int>(digits.size()); i < width; ++i) out += '0';
    out += digits;
}

// Stores a date reached by arithmetic. The year is always a full year here, so
// a result outside 2000-2100 must fail rather than be read as a two-digit year.
bool setFullYear(Date& date, long long day, long long month, long long year) {
    if (year < FirstYear || year > LastYear || day < 1 || day > 31) return false;
    return date.set(static_cast<int>(day), static_cast<int>(month), static_cast<int>(year));
}

// Days from 1 January 2000 (day 1) to the date, for any packed fields. Counting
// on a day number gives the same result as stepping one date towards the other.
long long serialDay(const Date& d) {
    static constexpr int before[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const long long y = d.year();
    const long long previous = y - 1;
    const long long daysBeforeYear =
        (y - FirstYear) * 365 + (previous / 4 - 499) - (previous / 100 - 19) + (previous / 400 - 4);
    int month = d.month();
    if (month > 12) month = 12;
    long long days = daysBeforeYear + before[month] + d.day();
    if (month > 2 && Date::isLeapYear(d.year())) ++days;
    return days;
}

bool addDaysTo(Date& date, long long n);

bool subtractDaysFrom(Date& date, long long n) {
    if (date.isNull()) return false;
    if (n < 0) return addDaysTo(date, -n);
    long long day = date.day() - n;
    long long month = date.month();
    long long year = date.year();
    while (day <= 0) {
        if (--month < 1) {
            month = 12;
            if (--year < FirstYear) return false;
        }
        day += Date::daysInMonth(static_cast<int>(month), static_cast<int>(year));
    }
    return setFullYear(date, day, month, year);
}

bool addDaysTo(Date& date, long long n) {
    if (date.isNull()) return false;
    if (n < 0) return subtractDaysFrom(date, -n);
    long long day = date.day() + n;
    long long month = date.month();
    long long year = date.year();
    for (;;) {
        const int length = Date::daysInMonth(static_cast<int>(month), static_cast<int>(year));
        if (length == 0 || day <= length) break;
        day -= length;
        if (++month > 12) {
            month = 1;
            if (++year > LastYear) return false;
        }
    }
    return setFullYear(date, day, month, year);
}

void addMonthsTo(Date& date, long long n);

void subtractMonthsFrom(Date& date, long long n) {
    if (date.isNull()) return;
    if (n < 0) return addMonthsTo(date, -n);
    long long year = date.year();
    long long month = date.month() - n;
    if (month <= 0) {
        const long long k = (12 - month) / 12;
        year -= k;
        month += 12 * k;
    }
    if (year < FirstYear || year > LastYear) return;
    long long day = date.day();
    const int length = Date::daysInMonth(static_cast<int>(month), static_cast<int>(year));
    if (day > length) day = length;
    setFullYear(date, day, month, year);
}

void addMonthsTo(Date& date, long long n) {
    if (date.isNull()) return;
    if (n < 0) return subtractMonthsFrom(date, -n);
    const long long t = date.month() + n;
    const long long year = date.year() + (t - 1) / 12;
    const long long month = (t - 1) % 12 + 1;
    if (year > LastYear) return;
    long long day = date.day();
    const int length = Date::daysInMonth(static_cast<int>(month), static_cast<int>(year));
    if (day > length) day = length;
    setFullYear(date, day, month, year);
}

long long secondsOfDay(const Time& t) {
    return static_cast<long long>(t.hours()) * 3600 + t.minutes() * 60 + t.seconds();
}

int addSecondsTo(Time& time, long long n);

void subtractSecondsFrom(Time& time, long long n) {
    if (n < 0) {
        addSecondsTo(time, -n);
        return;
    }
    constexpr long long Day = 86400;
    long long total = (secondsOfDay(time) - n) % Day;
    if (total < 0) total += Day;
    time.set(static_cast<int>(total / 3600), static_cast<int>(total / 60 % 60), static_cast<int>(total % 60));
}

// Carries whole minutes into the minutes and whole hours into the hours, and
// reports the whole days that pass midnight.
int addSecondsTo(Time& time, long long n) {
    if (n < 0) {
        subtractSecondsFrom(time, -n);
        return 0;
    }
    long long s = time.seconds() + n;
    long long m = time.minutes() + s / 60;
    s %= 60;
    long long h = time.hours() + m / 60;
    m %= 60;
    const long long days = h / 24;
    h %= 24;
    time.value = static_cast<uint32_t>(s | m << 6 | h << 12);
    return static_cast<int>(days);
}

}  // namespace

// ---- Date ----

bool Date::isLeapYear(int fullYear) {
    return fullYear % 400 == 0 || (fullYear % 4 == 0 && fullYear % 100 != 0);
}

int Date::daysInMonth(int month, int fullYear) {
    static constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    if (month == 2 && isLeapYear(fullYear)) return 29;
    return lengths[month - 1];
}

namespace {

bool isRealDate(int day, int month, int yearOffset) {
    return yearOffset >= 0 && yearOffset <= LastYear - FirstYear && month >= 1 && month <= 12 && day >= 1 &&
           day <= Date::daysInMonth(month, yearOffset + FirstYear);
}

}  // namespace

bool Date::isValid(int day, int month, int yearOffset) {
    return (day == 0 && month == 0 && yearOffset == 0) || isRealDate(day, month, yearOffset);
}

bool Date::set(int day, int month, int year) {
    if (day == 0 && month == 0 && year == 0) {
        value = 0;
        return true;
    }
    if (year >= 0 && year < 100) year += year < 50 ? 2000 : 1900;
    if (year < FirstYear || year > LastYear) return false;
    // Only three zeros as given make the null date: 0/0/2000 is no date at all.
    if (!isRealDate(day, month, year - FirstYear)) return false;
    value = static_cast<uint16_t>(day | month << MonthShift | (year - FirstYear) << YearShift);
    return true;
}

bool Date::parse(std::string_view text, int order) {
    std::size_t pos = skipSpaces(text, 0);
    int numbers[3];
    for (int& number : numbers) {
        number = readNumber(text, pos);
        if (pos < text.size()) ++pos;  // any one character separates
    }
    switch (order) {
    case YearMonthDay:
        return set(numbers[2], numbers[1], numbers[0]);
    case MonthDayYear:
        return set(numbers[1], numbers[0], numbers[2]);
    default:
        return set(numbers[0], numbers[1], numbers[2]);
    }
}

namespace {

// Digits from pos, at least `fewest` and at most `most` of them; -1 when there
// are fewer.
int digitsAt(std::string_view text, std::size_t& pos, std::size_t fewest, std::size_t most) {
    const std::size_t first = pos;
    int value = 0;
    while (pos < text.size() && pos - first < most && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos++] - '0');
    }
    return pos - first < fewest ? -1 : value;
}

}  // namespace

bool Date::parseTyped(std::string_view text, int order) {
    std::size_t pos = skipSpaces(text, 0);
    const int year = digitsAt(text, pos, 4, 4);
    if (year >= 0 && pos < text.size() && text[pos] == '-') {
        ++pos;
        const int month = digitsAt(text, pos, 1, 2);
        if (month < 0 || pos >= text.size() || text[pos++] != '-') return false;
        const int day = digitsAt(text, pos, 1, 2);
        if (day < 0 || skipSpaces(text, pos) != text.size() || year < 1000) return false;
        return set(day, month, year);
    }
    return parse(text, order);
}

std::string Date::format(unsigned flags, int order, bool dash) const {
    std::string dayPart, monthPart, yearPart;
    const bool hasMonth = flags & (MonthNumber | MonthShortName | MonthLongName);
    const bool hasYear = flags & (YearShort | YearLong);
    const bool monthByName = flags & (MonthShortName | MonthLongName);

    if (flags & DayNumber) {
        if (flags & WeekdayShortName) dayPart += weekdayName(weekday(), true) + ' ';
        if (flags & WeekdayLongName) dayPart += weekdayName(weekday(), false) + ' ';
        appendPadded(dayPart, day(), 2);
    }
    if (hasMonth) {
        if (flags & MonthNumber) appendPadded(monthPart, month(), 2);
        else monthPart = monthName(month(), (flags & MonthShortName) != 0);
    }
    if (hasYear) {
        if (flags & YearLong) appendPadded(yearPart, year(), 4);
        else appendPadded(yearPart, year() - YearBase, 2);
    }

    // Month names read in the day-month-year order whatever the user's order.
    const char separator = monthByName ? ' ' : (dash ? '-' : '/');
    const std::string* parts[3] = {&dayPart, &monthPart, &yearPart};
    if (!monthByName && order == YearMonthDay) {
        parts[0] = &yearPart;
        parts[2] = &dayPart;
    } else if (!monthByName && order == MonthDayYear) {
        parts[0] = &monthPart;
        parts[1] = &dayPart;
    }

    std::string out;
    for (const std::string* part : parts) {
        if (part->empty()) continue;
        if (!out.empty()) out += separator;
        out += *part;
    }
    return out;
}

Date Date::today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    Date d;
    d.set(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
    return d;
}

int Date::weekday() const {
    const int y = year();
    int m = month();
    int d = day();
    if (m == 1 || m == 2) {
        d -= isLeapYear(y) ? 2 : 1;
        m += 12;
    }
    const int sum = d + 2 * m + (3 * m + 3) / 5 + y + y / 4 - y / 100 + y / 400 + 1;
    return ((sum % 7) + 7) % 7;
}

void Date::addDays(int n) { addDaysTo(*this, n); }

void Date::subtractDays(int n) { subtractDaysFrom(*this, n); }

// The null date has no day before it, so it reports failure like 1 January 2000.
bool Date::previousDay() { return subtractDaysFrom(*this, 1); }

Date Date::plusDays(int n) const {
    Date copy = *this;
    copy.addDays(n);
    return copy;
}

Date Date::minusDays(int n) const {
    Date copy = *this;
    copy.subtractDays(n);
    return copy;
}

void Date::addMonths(int n) { addMonthsTo(*this, n); }

void Date::subtractMonths(int n) { subtractMonthsFrom(*this, n); }

int Date::daysSince(Date other) const {
    if (isNull() || other.isNull()) return 0;
    return static_cast<int>(serialDay(*this) - serialDay(other));
}

// ---- Time ----

void Time::set(int hours, int minutes, int seconds) {
    if (hours < 0 || hours > 23) hours = 0;
    if (minutes < 0 || minutes > 59) minutes = 0;
    if (seconds < 0 || seconds > 59) seconds = 0;
    value = static_cast<uint32_t>(seconds | minutes << 6 | hours << 12);
}

void Time::parse(std::string_view text) {
    std::size_t pos = skipSpaces(text, 0);
    int parts[3];
    for (int& part : parts) {
        part = readNumber(text, pos);
        if (pos < text.size() && text[pos] == ':') ++pos;
    }
    set(parts[0], parts[1], parts[2]);
}

std::string Time::format(unsigned flags) const {
    std::string out;
    const auto add = [&out](int value) {
        if (!out.empty()) out += ':';
        appendPadded(out, value, 2);
    };
    if (flags & Hours) add(hours());
    if (flags & Minutes) add(minutes());
    if (flags & Seconds) add(seconds());
    return out;
}

int Time::addSeconds(int n) { return addSecondsTo(*this, n); }

int Time::subtractSeconds(int n) {
    subtractSecondsFrom(*this, n);
    return 0;
}

int Time::secondsSince(Time other) const {
    return static_cast<int>(secondsOfDay(*this) - secondsOfDay(other));
}

// ---- DateTime ----

std::string DateTime::format(unsigned flags, int order) const {
    std::string out;
    const bool hasDate = flags & (YearShort | YearLong | MonthNumber | DayNumber);
    if (hasDate) out = date.format(flags, order, false);
    if (flags & (Hours | Minutes | Seconds)) {
        if (hasDate) out += '-';
        out += time.format(flags);
    }
    return out;
}

long long DateTime::secondsSince(const DateTime& other) const {
    return static_cast<long long>(date.daysSince(other.date)) * 86400 + time.secondsSince(other.time);
}

// ---- names ----

const std::string& monthName(int month, bool abbreviated) {
    static const std::string bad = "Bad";
    if (month < 1) return bad;
    const auto& names = abbreviated ? shortMonthNames() : longMonthNames();
    return names[static_cast<std::size_t>(month % 13)];
}

int monthFromName(std::string_view text) {
    for (int i = 0; i <= 12; ++i) {
        if (text == shortMonthNames()[i] || text == longMonthNames()[i]) return i;
    }
    return 0;
}

const std::string& weekdayName(int weekday, bool abbreviated) {
    const auto& names = abbreviated ? shortWeekdayNames() : longWeekdayNames();
    return names[static_cast<std::size_t>(((weekday % 7) + 7) % 7)];
}

const char* typedDatePattern(int order) {
    switch (order) {
        case YearMonthDay:
            return "yy/mm/dd";
        case MonthDayYear:
            return "mm/dd/yy";
        default:
            return "dd/mm/yy";
    }
}

}  // namespace trawlex
