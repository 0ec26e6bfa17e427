#include "book/FileNameOrder.h"

#include <algorithm>

#include "book/RecordBook.h"
#include "core/IdStringMap.h"

namespace trawlex {

namespace {

// Sorting the distinct names pays while they are a small part of the hits.
constexpr std::size_t HitsPerFileWorthRanking = 8;

}  // namespace

FileNameOrder::FileNameOrder(const std::vector<RecordPtr>& records, std::size_t from) {
    const std::size_t count = records.size() - std::min(from, records.size());
    if (count < 2) return;
    std::vector<uint8_t> seen(std::size_t{fileNames.highestId()} + 1, 0);
    std::vector<StringId> ids;
    bool missing = false;
    for (std::size_t i = from; i < records.size(); ++i) {
        const StringId id = records[i]->fileId;
        if (id >= seen.size()) {
            missing = true;  // NoId, or an id no longer in the table: both read "Unknown ID"
            continue;
        }
        if (seen[id]) continue;
        seen[id] = 1;
        ids.push_back(id);
        if (ids.size() > count / HitsPerFileWorthRanking) return;
    }
    // The missing id takes part as the name it reads as; Missing stands for
    // it among the ids, which are all below it.
    constexpr StringId Missing = IdStringMap::NoId;
    if (missing) ids.push_back(Missing);
    std::sort(ids.begin(), ids.end(),
              [](StringId a, StringId b) { return fileNames.lookup(a) < fileNames.lookup(b); });
    ranks.assign(seen.size(), 0);
    uint32_t rank = 0;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i > 0 && fileNames.lookup(ids[i - 1]) != fileNames.lookup(ids[i])) ++rank;
        if (ids[i] == Missing) {
            missingRank = rank;
        } else {
            ranks[ids[i]] = rank;
        }
    }
}

}  // namespace trawlex
