// The file names' byte-wise order as one number per file id, so that putting
// hits in order compares two numbers instead of reading two names.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/IdStringMap.h"

namespace trawlex {

// Ids outside the table name the unknown text, as lookup gives it; equal
// names share a rank.
class FileNameRanks {
public:
    explicit FileNameRanks(const IdStringMap& names) {
        const std::size_t count = std::size_t{names.highestId()} + 1;
        // Index `count` stands for every id past the table.
        std::vector<StringId> ids(count + 1);
        for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = i < count ? static_cast<StringId>(i) : IdStringMap::NoId;
        const auto nameOf = [&names](StringId id) -> const std::string& { return names.lookup(id); };
        std::sort(ids.begin(), ids.end(), [&](StringId a, StringId b) { return nameOf(a) < nameOf(b); });
        ranks.resize(count + 1);
        uint32_t rank = 0;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (i > 0 && nameOf(ids[i - 1]) < nameOf(ids[i])) ++rank;
            ranks[ids[i] == IdStringMap::NoId ? count : ids[i]] = rank;
        }
    }
    uint32_t of(StringId id) const { return ranks[std::min<std::size_t>(id, ranks.size() - 1)]; }

    // Worth making when there are many more hits to compare than names to sort.
    static bool pay(const IdStringMap& names, std::size_t records) {
        return std::size_t{names.highestId()} * 32 < records;
    }

private:
    std::vector<uint32_t> ranks;
};

}  // namespace trawlex
