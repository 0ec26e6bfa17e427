// The page and image extension lists, and how a file's extension is matched
// against them.
#include "ingest/ExtensionLists.h"

#include "settings/Options.h"

namespace trawlex {

std::vector<std::string> pageExtensions;
std::vector<std::string> imageExtensions;

void splitExtensionText(std::string_view text, std::vector<std::string>& list) {
    list.clear();
    std::size_t p = 0;
    while (p < text.size()) {
        const std::size_t comma = text.find(',', p);
        if (comma == std::string_view::npos) {
            break;
        }
        list.emplace_back(text.substr(p, comma - p));
        p = comma + 1;
    }
    // Whatever follows the last comma counts only when there is something there.
    if (p < text.size()) {
        list.emplace_back(text.substr(p));
    }
}

void loadExtensionLists() {
    const Options& o = options();
    splitExtensionText(o.pageExtensions, pageExtensions);
    splitExtensionText(o.imageExtensions, imageExtensions);
}

void rebuildExtensionLists() { loadExtensionLists(); }

namespace {

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The extension begins with the entry, letter case aside.
bool beginsWithNoCase(std::string_view extension, std::string_view entry) {
    if (entry.size() > extension.size()) {
        return false;
    }
    for (std::size_t i = 0; i < entry.size(); ++i) {
        if (upper(extension[i]) != upper(entry[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool matchesExtension(std::string_view extension, const std::vector<std::string>& list) {
    for (const std::string& entry : list) {
        if (beginsWithNoCase(extension, entry)) {
            return true;
        }
    }
    return false;
}

}  // namespace trawlex
