// Records made a block at a time: one allocation for thousands of records
// instead of one each, and records side by side in memory for the passes that
// follow a read or a load (sorting, visits, filtering). Each record's pointer
// shares its block's count, so a block lives while any of its records does,
// and the block keeps the text pool that was active when it was made (the
// pool of the book being read or loaded), so its records' texts live as
// long as they do.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "core/TextPool.h"
#include "ingest/Record.h"

namespace trawlex {

// A block of records made at once, and the text pool of their texts.
struct RecordBlock {
    RecordBlock(std::size_t size, std::shared_ptr<TextPool> pool) : texts(std::move(pool)), records(size) {}
    std::shared_ptr<TextPool> texts;  // destroyed after the records
    std::vector<Record> records;
};

// A record of the block, sharing the block's count.
inline RecordPtr recordIn(const std::shared_ptr<RecordBlock>& block, std::size_t index) {
    return RecordPtr(block, &block->records[index]);
}

class RecordBlocks {
public:
    // `expected`: how many records will be asked for, when known (0: not known).
    // The records' texts are those of `texts`, by default the active pool.
    explicit RecordBlocks(std::size_t expected = 0, std::shared_ptr<TextPool> texts = TextPool::active())
        : left(expected), texts(std::move(texts)) {}

    // A default-constructed record.
    RecordPtr next() {
        if (!block || used == block->records.size()) {
            block = std::make_shared<RecordBlock>(nextBlockSize(), texts);
            used = 0;
        }
        if (left > 0) --left;
        return recordIn(block, used++);
    }

private:
    static constexpr std::size_t MaxBlock = 4096;

    // The known remainder when there is one; otherwise blocks that grow from
    // small, so a short log does not pay for thousands of records.
    std::size_t nextBlockSize() {
        if (left > 0) return std::min(left, MaxBlock);
        growing = std::min(growing * 2, MaxBlock);
        return growing;
    }

    std::shared_ptr<RecordBlock> block;
    std::size_t used = 0;
    std::size_t left;
    std::shared_ptr<TextPool> texts;
    std::size_t growing = 8;
};

}  // namespace trawlex
