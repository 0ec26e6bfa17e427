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

// The whole characters from the start of `text` that fill at most `width` columns.
std::string headOf(std::string_view text, std::size_t width) {
    std::string out;
    std::size_t used = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = std::min(characterLength(static_cast<unsigned char>(text[i])), text.size() - i);
        const std::string_view character(text.data() + i, length);
        const std::size_t columns = displayWidth(character);
        if (used + columns > width) break;
        out.append(character);
        used += columns;
        i += length;
    }
    return out;
}

// The whole characters from the end of `text` that fill at most `width` columns.
std::string_view tailOf(std::string_view text, std::size_t width) {
    std::size_t begin = text.size();
    std::size_t used = 0;
    while (begin > 0) {
        std::size_t lead = begin - 1;
        // Back over the continuation bytes to the character's first byte.
        while (lead > 0 && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80 && begin - lead < 4) --lead;
        const std::size_t columns = displayWidth(text.substr(lead, begin - lead));
        if (used + columns > width) break;
        used += columns;
        begin = lead;
    }
    return text.substr(begin);
}

}  // namespace

std::string fittedMiddle(std::string_view raw, std::size_t width, bool unicode) {
    const std::string text = terminalText(raw);
    if (displayWidth(text) <= width) return text;
    if (width < 3) return fitted(raw, width, unicode);
    // Half the width for the start, or up to two thirds where that keeps
    // an address's host whole ("www.example.com/").
    std::size_t head = (width - 1) / 2;
    const std::size_t scheme = text.find("://");
    const std::size_t hostEnd = text.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    if (hostEnd != std::string::npos) {
        const std::size_t hostColumns = displayWidth(std::string_view(text).substr(0, hostEnd + 1));
        if (hostColumns > head && hostColumns <= 2 * (width - 1) / 3) head = hostColumns;
    }
    std::string out = headOf(text, head);
    const std::size_t headUsed = displayWidth(out);
    out += unicode ? "\u2026" : "~";
    out.append(tailOf(text, width - 1 - headUsed));
    return out;
}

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

std::string fittedReferrer(std::string_view referrer, std::size_t width, bool unicode) {
    constexpr std::string_view plain = "http://";
    if (referrer.substr(0, plain.size()) == plain && displayWidth(terminalText(referrer)) > width) {
        referrer.remove_prefix(plain.size());
    }
    return fittedMiddle(referrer, width, unicode);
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
