#include "cli/DashboardText.h"

#include <algorithm>

#include "listing/TextEscaping.h"

namespace trawlex::cli {

namespace {

// The length of the UTF-8 character that begins with `lead` (1 for a byte
// that begins none: terminalText has escaped those already).
std::size_t characterLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

std::string fitted(std::string_view raw, std::size_t width, bool unicode, bool pad) {
    const std::string text = terminalText(raw);
    std::string out;
    std::size_t used = displayWidth(text);
    if (used <= width) {
        out = text;
    } else {
        // As many whole characters as leave a column for the ellipsis.
        used = 0;
        for (std::size_t i = 0; i < text.size();) {
            const std::size_t length = std::min(characterLength(static_cast<unsigned char>(text[i])), text.size() - i);
            const std::string_view character(text.data() + i, length);
            const std::size_t columns = displayWidth(character);
            if (used + columns + 1 > width) break;
            out.append(character);
            used += columns;
            i += length;
        }
        if (width > 0) {
            out += unicode ? "\u2026" : "~";
            ++used;
        }
    }
    if (pad && used < width) out.append(width - used, ' ');
    return out;
}

std::string barLine(const uint64_t* counts, std::size_t n, bool unicode) {
    static const char* const blocks[] = {" ", "\u2581", "\u2582", "\u2583", "\u2584", "\u2585", "\u2586", "\u2587", "\u2588"};
    static const char plain[] = " .:-=+*#";
    const uint64_t most = n == 0 ? 0 : *std::max_element(counts, counts + n);
    const std::size_t levels = unicode ? 8 : 7;
    std::string line;
    for (std::size_t i = 0; i < n; ++i) {
        // Any hit shows as at least the lowest mark.
        const std::size_t level =
            counts[i] == 0 || most == 0 ? 0 : std::max<std::size_t>(1, static_cast<std::size_t>((counts[i] * levels + most - 1) / most));
        if (unicode) {
            line += blocks[std::min(level, levels)];
        } else {
            line += plain[std::min(level, levels)];
        }
    }
    return line;
}

}  // namespace trawlex::cli
