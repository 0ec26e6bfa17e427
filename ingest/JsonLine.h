// JSON lines: each line one object, as nginx writes with escape=json and
// Caddy writes its access log. The usual key names of both are read into the
// line's fields; the other keys are checked and passed over.
#pragma once

#include <string_view>

namespace trawlex {

struct LineFields;

// False when the line is not one well-formed JSON object, or a known key has
// a value of the wrong type. Texts are kept as written between their quotes
// (escapes and all), as a quoted field of an access-log line is.
bool readJsonLine(std::string_view line, LineFields& fields);

}  // namespace trawlex
