// Making log text safe for the medium it is printed in. Log lines are outside
// input: any byte may appear, so each writer escapes for its own reader.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace trawlex::cli {

// A cell that a spreadsheet would evaluate (leading =, +, -, @, TAB or CR)
// gets a leading single quote. A lone "-" (the log's empty referrer) is kept:
// nothing follows the sign, so it cannot be a formula.
std::string neutraliseFormula(std::string_view cell);

// One CSV field: neutralised, then quoted when it holds a comma, a quote, CR
// or LF, with quotes doubled (RFC 4180).
std::string csvField(std::string_view cell);

// One TSV field: neutralised; TAB, CR and LF, which the format cannot hold,
// become spaces.
std::string tsvField(std::string_view cell);

// Appends the text as a JSON string literal with its quotes. Control
// characters are escaped and bytes that are not valid UTF-8 become U+FFFD, so
// the result is valid JSON and valid UTF-8 whatever the input.
void appendJsonString(std::string& out, std::string_view text);

// Text that cannot drive a terminal: C0 and C1 control characters, DEL and
// bytes that are not valid UTF-8 become '?'.
std::string terminalText(std::string_view text);
// True when terminalText would change nothing (the common, all-ASCII case).
bool isTerminalSafe(std::string_view text);

// Columns a terminal gives to valid UTF-8 text: combining marks take none,
// East Asian wide characters two.
std::size_t displayWidth(std::string_view text);

// One line for an error message: line ends become spaces and control
// characters are made visible.
std::string oneLine(std::string_view text);

}  // namespace trawlex::cli
