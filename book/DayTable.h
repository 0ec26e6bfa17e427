// Tables for the counts of one day at a time: the visitors of a day (a hash
// table of two-word keys, each with a number), and the visitors of each
// group on a day (pairs dealt by visitor).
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

// The distinct (visitor, group) pairs of one day, counted per group. The
// pairs are only appended while the day's hits go by (a hash set of them
// missed the cache on nearly every hit of a summary by file); at the end of
// the day they are dealt by visitor (a counting sort over the day's visitor
// numbers) and each visitor's groups are told apart by a stamp per group.
class DayPairs {
public:
    void add(uint32_t visitor, uint32_t group) {
        pairs.push_back(Pair{visitor, group});
        if (visitor >= visitors) visitors = visitor + 1;
    }
    // Calls count(group) once for each distinct pair of the day, then empties.
    // Every group is below `groups`.
    template <class Count>
    void endDay(std::size_t groups, Count count) {
        if (pairs.empty()) return;
        starts.assign(std::size_t{visitors} + 1, 0);
        for (const Pair& p : pairs) ++starts[std::size_t{p.visitor} + 1];
        for (std::size_t v = 1; v < starts.size(); ++v) starts[v] += starts[v - 1];
        dealt.resize(pairs.size());
        next.assign(starts.begin(), starts.end() - 1);
        for (const Pair& p : pairs) dealt[next[p.visitor]++] = p.group;
        if (seen.size() < groups) seen.resize(groups, 0);
        if (stamp > UINT32_MAX - visitors) {  // the stamps would wrap: forget every one given
            std::fill(seen.begin(), seen.end(), 0);
            stamp = 0;
        }
        for (uint32_t v = 0; v < visitors; ++v) {
            ++stamp;
            for (uint32_t at = starts[v], end = starts[v + 1]; at < end; ++at) {
                const uint32_t g = dealt[at];
                if (seen[g] == stamp) continue;
                seen[g] = stamp;
                count(g);
            }
        }
        pairs.clear();
        visitors = 0;
    }

private:
    struct Pair {
        uint32_t visitor;
        uint32_t group;
    };

    std::vector<Pair> pairs;
    uint32_t visitors = 0;         // one more than the largest visitor number today
    std::vector<uint32_t> starts;  // by visitor: where its groups begin in dealt
    std::vector<uint32_t> next;
    std::vector<uint32_t> dealt;   // the groups of the day, by visitor
    std::vector<uint32_t> seen;    // by group: the stamp of the last visitor counted in it
    uint32_t stamp = 0;
};

}  // namespace trawlex
