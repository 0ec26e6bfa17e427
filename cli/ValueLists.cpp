/*
 * Cuts option values at commas into lists, and joins lists again for messages. One pass from left
 * to right handles the escapes.
 */
#include "cli/ValueLists.h"

namespace trawlex::cli {

namespace {

void splitInto(std::string_view text, std::vector<std::string>& values) {
    std::string value;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A backslash is special only before a comma or another backslash: "a\,b" is the one value
        // "a,b", while "C:\x" stays as typed.
        if (c == '\\' && i + 1 < text.size() && (text[i + 1] == ',' || text[i + 1] == '\\')) {
            value += text[++i];
        } else if (c == ',') {
            values.push_back(std::move(value));
            // A moved-from string has unspecified content, so it is cleared before the next value.
            value.clear();
        } else {
            value += c;
        }
    }
    // Whatever follows the last comma is a value even when empty: "a," gives "a" and "".
    values.push_back(std::move(value));
}

std::string trimmed(const std::string& text) {
    const char* space = " \t\r\n";
    const std::size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

}  // namespace

std::vector<std::string> splitValueList(const std::vector<std::string>& given) {
    std::vector<std::string> values;
    for (const std::string& text : given) {
        splitInto(text, values);
    }
    return values;
}

std::vector<std::string> splitTrimmedList(const std::vector<std::string>& given) {
    std::vector<std::string> values = splitValueList(given);
    for (std::string& value : values) {
        value = trimmed(value);
    }
    return values;
}

std::string joinedList(const std::vector<std::string>& values) {
    std::string text;
    for (const std::string& value : values) {
        text += (text.empty() ? "" : ", ") + value;
    }
    return text;
}

}  // namespace trawlex::cli
