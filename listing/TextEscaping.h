// Making log text safe for the medium it is printed in. Log lines are outside
// input: any byte may appear, so each writer escapes for its own reader.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace trawlex {

// A cell that a spreadsheet would evaluate (leading =, +, -, @, TAB or CR)
// gets a leading single quote. A lone "-" (the log's empty referrer) is kept:
// nothing follows the sign, so it cannot be a formula.
std::string neutraliseFormula(std::string_view cell);

// Whatever the form, no character of a cell reaches the reader raw when it
// could drive a terminal or reorder what is shown: control characters (C0,
// DEL, C1) and the bidirectional embeddings, overrides and isolates (U+202A
// to U+202E, U+2066 to U+2069). They are written as escapes a reader can see
// and read back: "\x1b" for a byte, "\u202e" for a character beyond ASCII.
bool isBidiControl(char32_t c);

// What a byte that is not valid UTF-8 becomes: kept as it is (text in a
// single-byte code page, for a program to read) or escaped (for a terminal,
// which would show it as a replacement character).
enum class InvalidBytes { Keep, Escape };
// The text with its control characters and bidirectional controls escaped. A
// lone byte 0x80 to 0x9F is a C1 control in a single-byte code page and is
// escaped either way.
std::string visibleText(std::string_view text, InvalidBytes invalid);

// One CSV field: neutralised, controls escaped, then quoted when it holds a
// comma or a quote, with quotes doubled (RFC 4180).
std::string csvField(std::string_view cell);

// One TSV field: neutralised; TAB, CR and LF, which the format cannot hold,
// become spaces; other controls are escaped.
std::string tsvField(std::string_view cell);

// Appends the text as a JSON string literal with its quotes. Control
// characters, bidirectional controls and U+2028, U+2029 (line breaks to a
// JSON-lines reader) are escaped and bytes that are not
// valid UTF-8 become U+FFFD, so the result is valid JSON and valid UTF-8
// whatever the input.
void appendJsonString(std::string& out, std::string_view text);

// Text for a terminal: visibleText with every byte that is not valid UTF-8
// escaped too.
std::string terminalText(std::string_view text);
// True when terminalText would change nothing (the common, all-ASCII case).
bool isTerminalSafe(std::string_view text);

// Columns a terminal gives to valid UTF-8 text: combining marks take none,
// East Asian wide characters two.
std::size_t displayWidth(std::string_view text);

// One line for an error message: line ends become spaces and control
// characters are made visible.
std::string oneLine(std::string_view text);

}  // namespace trawlex
