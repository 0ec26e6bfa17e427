// Options that take several values take them as a comma-separated list, by
// repeating the option, or both. Log texts may hold commas themselves (user
// agents nearly always do), so "\," is a comma inside a value and "\\" a
// backslash.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trawlex::cli {

// The values of every given text in order. An empty text is one empty value
// (the search string of a hit without one); otherwise empty pieces are kept
// too, so that "a,,b" is not quietly "a,b".
std::vector<std::string> splitValueList(const std::vector<std::string>& given);

// As above, with white space around each value taken away: for column
// headings and codes, which never begin or end with it.
std::vector<std::string> splitTrimmedList(const std::vector<std::string>& given);

// The list as it was typed, for messages: "a, b".
std::string joinedList(const std::vector<std::string>& values);

}  // namespace trawlex::cli
