#include "core/TextRing.h"

namespace trawlex {

TextRing::TextRing(std::size_t size) : slots(size == 0 ? 1 : size) {}

const std::string& TextRing::hold(std::string_view text) {
    std::string& slot = slots[next];
    next = (next + 1) % slots.size();
    slot.assign(text);  // reuses the slot's buffer once it is large enough
    return slot;
}

const std::string& recentText(std::string_view text) {
    // Never destroyed: a row may still be asked for a text while the program ends.
    static TextRing* ring = new TextRing(RecentCellTexts);
    return ring->hold(text);
}

}  // namespace trawlex
