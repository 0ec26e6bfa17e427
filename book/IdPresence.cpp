#include "book/IdPresence.h"

#include <algorithm>

namespace trawlex {

void IdPresence::mark(StringId id) {
    if (id == IdStringMap::NoId) {
        hasNoId = true;
        return;
    }
    const std::size_t word = id >> 6;
    // Grown geometrically: ids arrive in rising order as a log is read.
    if (word >= bits.size()) bits.resize(std::max(word + 1, bits.size() * 2), 0);
    bits[word] |= uint64_t{1} << (id & 63);
}

void IdPresence::followList(const std::vector<StringId>& list) {
    if (storage != list.data() || list.size() < covered) {
        std::fill(bits.begin(), bits.end(), 0);
        hasNoId = false;
        covered = 0;
    }
    // Entries appended by someone else since the last call.
    for (; covered < list.size(); ++covered) mark(list[covered]);
    storage = list.data();
}

void IdPresence::clear() {
    bits.clear();
    hasNoId = false;
    covered = 0;
    storage = nullptr;
}

}  // namespace trawlex
