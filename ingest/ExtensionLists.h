// The two process-wide lists of file extensions that make a file a page or an image.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trawlex {

extern std::vector<std::string> pageExtensions;
extern std::vector<std::string> imageExtensions;

// Splits at every ','; empty pieces between commas stay, a trailing empty piece
// does not; nothing is trimmed. The list is emptied first.
void splitExtensionText(std::string_view text, std::vector<std::string>& list);
// Refills both lists from the options.
void loadExtensionLists();
// Empties both extension lists and splits the option texts into them again,
// after the options changed.
void rebuildExtensionLists();
// True when some entry is a case-insensitive prefix of the extension.
bool matchesExtension(std::string_view extension, const std::vector<std::string>& list);

}  // namespace trawlex
