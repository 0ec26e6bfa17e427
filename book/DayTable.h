// A hash table of two-word keys for the counts of one day at a time (the
// visitors of a day, the visitors of each group on a day), each key with a
// number.
#pragma once

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace trawlex {

// An open-addressed table whose entries carry the day they were added on,
// so that a new day empties it without touching its memory.
class DayTable {
public:
    DayTable() : entries(1024) {}

    void nextDay() {
        ++stamp;
        used = 0;
    }
    // The number of the key; a key new today gets `value` and `isNew` is set.
    uint32_t find(uint64_t a, uint64_t b, uint32_t value, bool& isNew) {
        if ((used + 1) * 2 > entries.size()) grow();
        return place(entries, Entry{a, b, stamp, value}, isNew);
    }

private:
    struct Entry {
        uint64_t a = 0;
        uint64_t b = 0;
        uint32_t stamp = 0;  // 0: never used
        uint32_t value = 0;
    };

    static std::size_t slotOf(uint64_t a, uint64_t b, std::size_t mask) {
        // Both words mixed through all 64 bits: a key of small numbers (a
        // group and a visitor) must still spread over the table.
        uint64_t h = a * 0x9E3779B97F4A7C15ull;
        h ^= (h >> 32) ^ (b * 0xC2B2AE3D27D4EB4Full);
        h *= 0xBF58476D1CE4E5B9ull;
        return static_cast<std::size_t>(h ^ (h >> 29)) & mask;
    }
    uint32_t place(std::vector<Entry>& table, const Entry& entry, bool& isNew) {
        const std::size_t mask = table.size() - 1;
        for (std::size_t at = slotOf(entry.a, entry.b, mask);; at = (at + 1) & mask) {
            Entry& e = table[at];
            if (e.stamp != entry.stamp) {
                e = entry;
                ++used;
                isNew = true;
                return e.value;
            }
            if (e.a == entry.a && e.b == entry.b) {
                isNew = false;
                return e.value;
            }
        }
    }
    void grow() {
        std::vector<Entry> bigger(entries.size() * 2);
        used = 0;
        bool isNew = false;
        for (const Entry& e : entries) {
            if (e.stamp == stamp) place(bigger, e, isNew);
        }
        entries.swap(bigger);
    }

    std::vector<Entry> entries;
    uint32_t stamp = 1;
    std::size_t used = 0;
};

// A set of one-word keys of one day, emptied with each day: eight bytes a
// key, so that the pairs of a day's visitors and groups stay in the cache.
class DayKeySet {
public:
    DayKeySet() : slots(4096, Empty) {}

    void nextDay() {
        if (used == 0) return;
        std::fill(slots.begin(), slots.end(), Empty);
        used = 0;
    }
    // True when the key is new today. The one key no group and visitor make
    // (all bits set) is taken as the empty slot.
    bool insert(uint64_t key) {
        if ((used + 1) * 2 > slots.size()) grow();
        return place(slots, key);
    }

private:
    static constexpr uint64_t Empty = ~uint64_t{0};

    static std::size_t slotOf(uint64_t key, std::size_t mask) {
        uint64_t h = key * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
        return static_cast<std::size_t>(h) & mask;
    }
    bool place(std::vector<uint64_t>& table, uint64_t key) {
        const std::size_t mask = table.size() - 1;
        for (std::size_t at = slotOf(key, mask);; at = (at + 1) & mask) {
            if (table[at] == Empty) {
                table[at] = key;
                ++used;
                return true;
            }
            if (table[at] == key) return false;
        }
    }
    void grow() {
        std::vector<uint64_t> bigger(slots.size() * 2, Empty);
        used = 0;
        for (uint64_t key : slots) {
            if (key != Empty) place(bigger, key);
        }
        slots.swap(bigger);
    }

    std::vector<uint64_t> slots;
    std::size_t used = 0;
};

}  // namespace trawlex
