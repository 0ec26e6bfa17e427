// Short descriptions of HTTP status codes, shown when codes are shown as text.
#pragma once

#include <string>

namespace trawlex {

// "Unknown error code" for any code not in the table; the text lives for the whole run.
const std::string& statusText(unsigned code);

}  // namespace trawlex
