// Turns one access-log line (NCSA common or combined) into a record.
#pragma once

#include <string_view>

#include "core/Date.h"

namespace trawlex {

class Record;

enum class LineResult {
    Accepted,       // a hit: the record is filled
    OutsideRange,   // a real date and time outside [readStart, readEnd]
    NotUnderstood,  // no real date where an access-log line has its date
};

// Fills the record from the line. A line whose date does not read as a real
// date is no access-log line (a garbage line, a file of another kind): it is
// never a hit, whatever the range, so a log read at once and a log read in two
// parts hold the same hits. A null date on a bound means no limit there.
// A line that is not accepted interns nothing.
LineResult parseLine(std::string_view line, Record& record, const DateTime& readStart, const DateTime& readEnd);

}  // namespace trawlex
