// Interns repeated texts (files, domains, user agents, search strings) as
// 16-bit ids. Lookups by text are hashed; ids are dense from 1 and the lowest
// free id is given to each new text, so results match an ordered-map table.
#pragma once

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

// The id a string table gives a text.
using StringId = uint16_t;

class IdStringMap : public Archivable {
public:
    static constexpr uint16_t NoId = 65535;
    static constexpr std::size_t Capacity = 65534;  // ids 1 to 65534

    IdStringMap();
    // Entries point into the table's own nodes, so a table is never copied.
    IdStringMap(const IdStringMap&) = delete;
    IdStringMap& operator=(const IdStringMap&) = delete;

    // The id of the text, adding it first when new. A full table gives NoId and
    // counts the refusal (see refusedCount).
    uint16_t intern(std::string_view text);
    // The text of the id, or "Unknown ID".
    const std::string& lookup(uint16_t id) const;
    bool contains(uint16_t id) const;
    // The id of a text already held, or NoId.
    uint16_t find(std::string_view text) const;

    void clear();
    std::size_t size() const { return idsByText.size(); }
    // Texts refused because the table was full, since the last resetRefusedCount.
    std::size_t refusedCount() const { return refused; }
    void resetRefusedCount() { refused = 0; }

    // (id, text) pairs in ascending byte order of the texts, as stored.
    std::vector<std::pair<uint16_t, const std::string*>> entriesByText() const;

    // Written in ascending byte order of the texts; loading empties the table
    // and skips a pair whose text or id is already present.
    void store(ArchiveWriter& out) const override;
    void load(ArchiveReader& in) override;

    void swap(IdStringMap& other) noexcept;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    bool insertWithId(std::string_view text, uint16_t id);
    uint16_t takeFreeId();

    std::unordered_map<std::string, uint16_t, Hash, std::equal_to<>> idsByText;
    std::vector<const std::string*> textsById;  // index = id; null where absent
    std::set<uint16_t> gaps;                    // free ids below nextId
    mutable RecentTexts<uint16_t> recent;       // in front of idsByText
    uint16_t nextId = 1;
    std::size_t refused = 0;
};

// The four process-wide tables.
extern IdStringMap fileNames;
extern IdStringMap domainNames;
extern IdStringMap userAgents;
extern IdStringMap searchStrings;

void resetStringTables();
// Sum of the refusals of the four tables.
std::size_t refusedStringCount();
void resetRefusedStringCount();

}  // namespace trawlex
