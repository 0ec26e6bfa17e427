// Dates and times typed by the user or read from logs, as arbitrary bytes.
// Whatever is parsed must be a real date, or the null date, that formats and
// reads back to itself.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/Date.h"

using namespace trawlex;

namespace {

// The null date is typed as three zeros; its long form ("00/00/2000") is no
// date at all, so it reads back through the short form instead.
void checkRoundTrip(Date d, int order) {
    const unsigned yearForm = d.isNull() ? YearShort : YearLong;
    Date back;
    if (!back.parse(d.format(DayNumber | MonthNumber | yearForm, order), order) || back != d) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (int order : {DayMonthYear, YearMonthDay, MonthDayYear}) {
        Date d;
        if (d.parse(text, order)) {
            if (!d.isNull() && !Date::isValid(d.day(), d.month(), d.year() - Date::YearBase)) __builtin_trap();
            checkRoundTrip(d, order);
            (void)d.format(DateAll | MonthShortName | MonthLongName | WeekdayShortName | WeekdayLongName, order, true);
        }
    }
    Time t;
    t.parse(text);
    if (t.hours() > 23 || t.minutes() > 59 || t.seconds() > 59) __builtin_trap();
    Time back;
    back.parse(t.format(TimeAll));
    if (back != t) __builtin_trap();
    return 0;
}
