// Interns repeated texts (files, domains, user agents, search strings) as
// 32-bit ids. Lookups by text are hashed; ids are dense from 1 and the lowest
// free id is given to each new text, so results match an ordered-map table.
#pragma once

#include "core/TextHash.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Archive.h"
#include "core/RecentTexts.h"

namespace trawlex {

// The id a string table gives a text. Busy sites log far more than 65,534
// distinct URLs, agents or search strings, so ids are 32-bit in memory; the
// database file keeps 16-bit ids whenever every table fits in them.
using StringId = uint32_t;

class IdStringMap : public Archivable {
public:
    static constexpr StringId NoId = 0xFFFFFFFF;
    static constexpr std::size_t Capacity = 0xFFFFFFFE;  // ids 1 to NoId - 1
    // The largest id of the file layout with 16-bit ids, and its no-id value.
    static constexpr StringId NarrowIdMax = 65534;
    static constexpr uint16_t NarrowNoId = 65535;

    IdStringMap();
    // Entries point into the table's own nodes, so a table is never copied.
    IdStringMap(const IdStringMap&) = delete;
    IdStringMap& operator=(const IdStringMap&) = delete;

    // The id of the text, adding it first when new. A full table gives NoId and
    // counts the refusal (see refusedCount).
    StringId intern(std::string_view text);
    // The text of the id, or "Unknown ID".
    const std::string& lookup(StringId id) const;
    bool contains(StringId id) const;
    // The id of a text already held, or NoId.
    StringId find(std::string_view text) const;

    void clear();
    std::size_t size() const { return idsByText.size(); }
    // The largest id held, 0 when the table is empty.
    StringId highestId() const;
    // True when every id held fits the file layout with 16-bit ids.
    bool fitsNarrowIds() const { return highestId() <= NarrowIdMax; }
    // How many texts the table keeps before refusing new ones (Capacity
    // unless lowered); tests lower it to reach a full table.
    void setCapacity(std::size_t texts) { capacity = texts < Capacity ? texts : Capacity; }
    // Texts refused because the table was full, since the last resetRefusedCount.
    std::size_t refusedCount() const { return refused; }
    void resetRefusedCount() { refused = 0; }

    // (id, text) pairs in ascending byte order of the texts, as stored.
    std::vector<std::pair<StringId, const std::string*>> entriesByText() const;

    // Written in ascending byte order of the texts, each id in the width the
    // archive writes ids in; loading empties the table and skips a pair whose
    // text or id is already present.
    void store(ArchiveWriter& out) const override;
    void load(ArchiveReader& in) override;

    void swap(IdStringMap& other) noexcept;

private:
    bool insertWithId(std::string_view text, StringId id);
    StringId takeFreeId();

    std::unordered_map<std::string, StringId, TextHash, std::equal_to<>> idsByText;
    std::vector<const std::string*> textsById;  // index = id; null where absent
    std::set<StringId> gaps;                    // free ids below nextId
    mutable RecentTexts<StringId> recent;       // in front of idsByText
    StringId nextId = 1;
    std::size_t capacity = Capacity;
    std::size_t refused = 0;
};

// The four process-wide tables.
extern IdStringMap fileNames;
extern IdStringMap domainNames;
extern IdStringMap userAgents;
extern IdStringMap searchStrings;

// Empties the four tables and gives them their full capacity again.
void resetStringTables();
// True when every id of the four tables fits the file layout with 16-bit ids.
bool stringTablesFitNarrowIds();
// Sum of the refusals of the four tables.
std::size_t refusedStringCount();
void resetRefusedStringCount();

}  // namespace trawlex
