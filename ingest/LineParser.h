// Turns one access-log line (NCSA common or combined) into a record.
#pragma once

#include <string_view>

#include "core/Date.h"

namespace trawlex {

class Record;

// Fills the record from the line; false only when the line's date and time lie
// outside [readStart, readEnd] (a null date on a bound means no limit there).
bool parseLine(std::string_view line, Record& record, const DateTime& readStart, const DateTime& readEnd);

}  // namespace trawlex
