/*
 * Maps a window's size, position and maximised flag to numbers in the settings, stored under the
 * prefix plus a fixed suffix, and back. Reading yields a place when both sides are usable, and a
 * position when both coordinates are. keepOnScreen then tests that position against the screens
 * present now, so it goes between reading a place and opening the window.
 */
#include "settings/WindowPlace.h"

#include <algorithm>
#include <cstdint>

#include "settings/SettingsStore.h"

namespace trawlex {

namespace {

// Positions may be negative (a screen left of the first); the settings hold
// 32-bit numbers, so they are stored as two's complement.
std::optional<int> readSigned(const std::string& name) {
    uint32_t value = 0;
    if (!readNumber(name, value)) return std::nullopt;
    // A stored 4294967196 becomes -100 here; the range check follows the cast because it must see
    // the sign.
    const auto position = static_cast<int32_t>(value);
    if (position < -LargestWindowSide || position > LargestWindowSide) return std::nullopt;
    return position;
}

bool sideUsable(int side) { return side >= SmallestWindowSide && side <= LargestWindowSide; }

// The strip of the title bar a user drags the window by.
constexpr int TitleStrip = 30;

// Edges that merely touch do not overlap: a window starting at 1920 beside a screen from 0 to 1920
// fails 1920 < 1920.
bool overlaps(int start, int length, int otherStart, int otherLength) {
    return start < otherStart + otherLength && otherStart < start + length;
}

}  // namespace

std::optional<WindowPlace> readWindowPlace(const std::string& prefix) {
    uint32_t width = 0, height = 0, maximised = 0;
    if (!readNumber(prefix + "Width", width) || !readNumber(prefix + "Height", height)) return std::nullopt;
    // Compared as unsigned, before the casts to int below could change the value.
    if (width > static_cast<uint32_t>(LargestWindowSide) || height > static_cast<uint32_t>(LargestWindowSide)) {
        return std::nullopt;
    }
    WindowPlace place;
    place.width = static_cast<int>(width);
    place.height = static_cast<int>(height);
    if (!sideUsable(place.width) || !sideUsable(place.height)) return std::nullopt;
    place.x = readSigned(prefix + "X");
    place.y = readSigned(prefix + "Y");
    // One missing or refused coordinate drops both, while the size is kept.
    if (!place.x || !place.y) place.x = place.y = std::nullopt;
    place.maximised = readNumber(prefix + "Maximised", maximised) && maximised == 1;
    return place;
}

void writeWindowPlace(const std::string& prefix, const WindowPlace& place) {
    // Clamping at 0 keeps a negative side from wrapping; a stored side below 200 is refused by the
    // next read.
    writeNumber(prefix + "Width", static_cast<uint32_t>(std::clamp(place.width, 0, LargestWindowSide)));
    writeNumber(prefix + "Height", static_cast<uint32_t>(std::clamp(place.height, 0, LargestWindowSide)));
    if (place.x && place.y) {
        writeNumber(prefix + "X", static_cast<uint32_t>(static_cast<int32_t>(*place.x)));
        writeNumber(prefix + "Y", static_cast<uint32_t>(static_cast<int32_t>(*place.y)));
    }
    writeNumber(prefix + "Maximised", place.maximised ? 1 : 0);
}

// A 600 high window at y = -40 above a screen starting at 0 loses its position, as its strip ends
// at -10. An empty screen list drops the position too.
WindowPlace keepOnScreen(WindowPlace place, const std::vector<ScreenRect>& screens) {
    if (!place.x || !place.y) return place;
    const bool seen = std::any_of(screens.begin(), screens.end(), [&](const ScreenRect& s) {
        return overlaps(*place.x, place.width, s.x, s.width) && overlaps(*place.y, TitleStrip, s.y, s.height);
    });
    if (!seen) place.x = place.y = std::nullopt;
    return place;
}

}  // namespace trawlex
