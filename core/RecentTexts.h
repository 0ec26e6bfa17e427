// A small direct-mapped cache in front of a text table. Log lines repeat the
// texts of the lines just before them (a visitor's address, agent and the page
// its images came from), and a hash-table probe for such a text costs a full
// hash of it and a cache miss in the table. A slot here is found from the
// length and the first and last eight bytes alone, then confirmed by one
// comparison, so a repeated text costs neither. A miss falls through to the
// table, whose answer is remembered in the slot.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace trawlex {

template <class Value, unsigned SlotBits = 10>
class RecentTexts {
public:
    struct Slot {
        const std::string* text = nullptr;
        Value value{};
    };

    // The slot holding exactly this text, or null.
    const Slot* find(std::string_view text) const {
        const Slot& slot = slots[index(text)];
        return slot.text && std::string_view(*slot.text) == text ? &slot : nullptr;
    }

    // `text` must stay valid until clear() (a node of the table behind).
    void remember(const std::string& text, Value value) { slots[index(text)] = Slot{&text, value}; }

    void clear() { slots.fill(Slot{}); }

private:
    static uint64_t load8(const char* p, std::size_t n) {
        uint64_t v = 0;
        if (n > 0) std::memcpy(&v, p, n < 8 ? n : 8);  // an empty view may have no data
        return v;
    }
    static std::size_t index(std::string_view text) {
        const std::size_t n = text.size();
        const uint64_t head = load8(text.data(), n);
        const uint64_t tail = n > 8 ? load8(text.data() + n - 8, 8) : 0;
        const uint64_t mixed = (head * 0x9E3779B97F4A7C15ULL) ^ (tail * 0xC2B2AE3D27D4EB4FULL) ^ n;
        return static_cast<std::size_t>((mixed * 0x9E3779B97F4A7C15ULL) >> (64 - SlotBits));
    }

    std::array<Slot, std::size_t{1} << SlotBits> slots{};
};

}  // namespace trawlex
