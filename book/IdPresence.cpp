#include "book/IdPresence.h"

#include <algorithm>

namespace trawlex {

namespace {
constexpr std::size_t WordCount = (65536 + 63) / 64;
}

void IdPresence::followList(const std::vector<uint16_t>& list) {
    if (covered == list.size() && storage == list.data() && !bits.empty()) return;
    if (bits.empty()) bits.resize(WordCount);
    if (storage != list.data() || list.size() < covered) {
        std::fill(bits.begin(), bits.end(), 0);
        covered = 0;
    }
    // Entries appended by someone else since the last call.
    for (; covered < list.size(); ++covered) mark(list[covered]);
    storage = list.data();
}

void IdPresence::addTo(std::vector<uint16_t>& list, uint16_t id) {
    followList(list);
    if (has(id)) return;
    list.push_back(id);
    mark(id);
    covered = list.size();
    storage = list.data();
}

void IdPresence::clear() {
    bits.clear();
    covered = 0;
    storage = nullptr;
}

}  // namespace trawlex
