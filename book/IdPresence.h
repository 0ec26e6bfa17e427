// Which ids one of the record book's id lists holds, so that adding a record
// finds out in constant time whether its file or domain id is already listed.
// A million hits over a few thousand files would otherwise search the list a
// million times.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace trawlex {

class IdPresence {
public:
    // Appends the id to the list unless the list already holds it.
    void addTo(std::vector<uint16_t>& list, uint16_t id);
    void clear();

private:
    // The list may have been replaced or emptied without going through addTo
    // (clearContents, loading, rebuilding); then the bits are made again.
    void followList(const std::vector<uint16_t>& list);
    bool has(uint16_t id) const { return (bits[id >> 6] >> (id & 63)) & 1u; }
    void mark(uint16_t id) { bits[id >> 6] |= uint64_t{1} << (id & 63); }

    std::vector<uint64_t> bits;
    std::size_t covered = 0;           // entries of the list the bits describe
    const uint16_t* storage = nullptr; // the list's storage when last seen
};

}  // namespace trawlex
