// Text that goes into SQL. Names are checked (WarehouseAddress.h); a value
// becomes a string literal in which every byte outside plain printable ASCII,
// and the quote and backslash, is a \xHH escape, so no value can end the
// literal or reach the parser as anything but data.
#pragma once

#include <string>
#include <string_view>

namespace trawlex::warehouse {

void appendStringLiteral(std::string& out, std::string_view value);
std::string stringLiteral(std::string_view value);

}  // namespace trawlex::warehouse
