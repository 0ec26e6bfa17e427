// Which ids one of the record book's id lists holds, so that adding a record
// finds out in constant time whether its file or domain id is already listed.
// A million hits over a few thousand files would otherwise search the list a
// million times.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/IdStringMap.h"

namespace trawlex {

class IdPresence {
public:
    // Appends the id to the list unless the list already holds it. Called
    // once per hit read, so the common case (the list as last seen, the id
    // already listed) is inline.
    void addTo(std::vector<StringId>& list, StringId id) {
        if (covered != list.size() || storage != list.data()) followList(list);
        if (has(id)) return;
        list.push_back(id);
        mark(id);
        covered = list.size();
        storage = list.data();
    }
    void clear();

private:
    // The list may have been replaced or emptied without going through addTo
    // (clearContents, loading, rebuilding); then the bits are made again.
    void followList(const std::vector<StringId>& list);
    bool has(StringId id) const {
        if (id == IdStringMap::NoId) return hasNoId;
        const std::size_t word = id >> 6;
        return word < bits.size() && ((bits[word] >> (id & 63)) & 1u);
    }
    void mark(StringId id);

    // One bit per id up to the highest seen; the missing id, at the very top
    // of the range, has a flag of its own instead.
    std::vector<uint64_t> bits;
    bool hasNoId = false;
    std::size_t covered = 0;           // entries of the list the bits describe
    const StringId* storage = nullptr; // the list's storage when last seen
};

}  // namespace trawlex
