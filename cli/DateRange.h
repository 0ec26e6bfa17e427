// The date range of a read, as the Read Log date-range dialog gives it: typed
// dates in the user's date order, the start at 00:00:00 and the end at
// 23:59:59; an appending read without a start begins one second after the
// last record already held.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/Date.h"
#include "ingest/ReadLogDates.h"

namespace trawlex::cli {

// "dd/mm/yy", "yy/mm/dd" or "mm/dd/yy": how dates are typed in the order.
const char* datePattern(int dateOrder);

using trawlex::oneSecondAfter;
using trawlex::parseTypedDate;

struct TypedRange {
    std::optional<Date> from;
    std::optional<Date> to;
};

// Checks the --from and --to texts (either may be absent); throws a usage
// CliError naming the option and the expected pattern, or when the start is
// later than the end.
TypedRange parseTypedRange(const std::optional<std::string>& from, const std::optional<std::string>& to, int dateOrder);

struct ReadRange {
    DateTime start;  // null date: from the beginning
    DateTime end;    // null date: to the end
};

// The bounds of a filter's date range from --from and --to: a date in the
// user's date order, optionally followed by a time ("05/01/04 12:00" or
// "05/01/04-12:00:30"); without a time the range starts at 00:00:00 and ends
// at 23:59:59. A missing end is open. Throws a usage CliError naming the
// option and the expected pattern, or when the start is later than the end.
struct InstantRange {
    DateTime start;  // null date: from the beginning
    DateTime end;
};
InstantRange parseInstantRange(const std::optional<std::string>& from, const std::optional<std::string>& to,
                               int dateOrder);

// The bounds handed to the reader. `lastHeld` is the last record of the
// database when appending to one that holds records.
ReadRange readRange(const TypedRange& typed, const std::optional<DateTime>& lastHeld);

}  // namespace trawlex::cli
