// The records of a database file that an append leaves as they are stored.
//
// An append adds hits after the last one held, so every record of an earlier
// day keeps its place and its bytes: the new file holds them unchanged, only
// further on (the string tables before them grow). Instead of decoding a
// million records and encoding them again, the load checks them where they
// lie and the save copies their bytes from the old file into the new one.
// The records of the last day held are loaded as usual, since the hits read
// can share their last second and are sorted among them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "book/LoadRecords.h"

namespace trawlex {

class ArchiveReader;
class IdStringMap;
class TextPool;

class KeptRecords {
public:
    KeptRecords() = default;
    ~KeptRecords();
    KeptRecords(KeptRecords&& other) noexcept;
    KeptRecords& operator=(KeptRecords&& other) noexcept;
    KeptRecords(const KeptRecords&) = delete;
    KeptRecords& operator=(const KeptRecords&) = delete;

    // Records kept in the file; 0 when the load kept none.
    uint32_t count() const { return kept; }
    // Where their bytes lie in the file they were loaded from, and the
    // layout they are stored in (the file's version).
    uint64_t offset() const { return start; }
    uint64_t length() const { return bytes; }
    double version() const { return layout; }

    // Holds the file open from here on: `descriptor` is the loader's, and
    // the file is noted as it is now, so that a save can tell whether
    // anything wrote to it since.
    bool holdFile(int descriptor);
    // Throws std::runtime_error when the file was changed since it was held.
    void checkUnchanged() const;
    int file() const { return fd; }

    // Where the records of the last day held lie in the file, after the kept
    // ones, for the caller to load.
    struct LastDay {
        uint64_t offset = 0;
        uint64_t length = 0;
        uint32_t count = 0;
    };
    // Walks `count` stored records from the reader (which is then past them)
    // and keeps the ones before the last day held. Throws ArchiveError at
    // anything that a load and a save of the records would not reproduce
    // byte for byte: a record cut short or naming an id its table lacks, an
    // impossible date, a text or flag in a form the save does not write,
    // records out of order. The caller then loads the file the usual way,
    // which refuses it or rewrites those records as it does.
    LastDay walk(ArchiveReader& in, uint32_t count, const IdStringMap& files, const IdStringMap& agents,
                 const IdStringMap& domains, const IdStringMap& searches);

    // Decodes `count` records stored in `length` bytes of the held file from
    // `offset` on, in the kept records' layout, as loadRecords does (`check`
    // included). Throws ArchiveError for records that do not fill the bytes.
    void load(uint64_t from, uint64_t length, uint32_t count, const std::shared_ptr<TextPool>& texts,
              std::vector<RecordPtr>& records, const RecordCheck& check) const;

    // Forgets the kept records (after they were loaded after all).
    void clear();

private:
    void close();

    int fd = -1;
    uint64_t heldSize = 0;
    int64_t heldSeconds = 0;
    int64_t heldNanoseconds = 0;
    uint64_t heldInode = 0;
    uint32_t kept = 0;
    uint64_t start = 0;
    uint64_t bytes = 0;
    double layout = 0.0;
    bool wide = false;
};

}  // namespace trawlex
