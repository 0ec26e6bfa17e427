// Compact keys for grouping hits into summary rows. A summary groups the hits
// that compare equal on every key column of its view; comparing row objects
// column by column for each of a million hits is far too slow, so each hit
// gets a short list of numbers instead, one per key column, equal exactly when
// the columns' texts or values are equal:
//  - texts held in a string table: the id (one text per id), with the ids
//    whose text the rows would show for a missing id folded together;
//  - pooled texts (address, referrer, request type): the pool pointer;
//  - Code: the number, or the status text's pooled copy while codes show as text;
//  - Date: the packed date and time;
//  - Exit Page: the file id of the visit's exit record, or "no text";
//  - a derived column (Day, Hour, ...): its own key (views/DerivedColumns.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/IdStringMap.h"
#include "ingest/Record.h"
#include "views/ColumnTable.h"

namespace trawlex {

// Keys for the ids of one string table, as the rows show them.
class TableKeys {
public:
    // With noIdMeansEmpty, the missing id shows as "" (search strings);
    // otherwise it shows as the table's text for an unknown id.
    TableKeys(const IdStringMap& table, bool noIdMeansEmpty);
    uint64_t operator()(StringId id) const;

    // Beyond every id, so that no text's key takes their place.
    static constexpr uint64_t UnknownText = uint64_t{1} << 32;
    static constexpr uint64_t EmptyText = (uint64_t{1} << 32) + 1;

private:
    const IdStringMap* table;
    bool noIdMeansEmpty;
    StringId unknownAlias;  // id whose text reads like an unknown id, or NoId
    StringId emptyAlias;    // id whose text is empty, or NoId
};

class GroupKeys {
public:
    // The key columns of a view: every column that can tell two summary rows
    // apart. Measure columns and columns equal on all summary rows drop out.
    explicit GroupKeys(const std::vector<ColumnId>& columns);

    std::size_t width() const { return kinds.size(); }
    // The columns that made it into the key, in key order.
    const std::vector<ColumnId>& columns() const { return kinds; }
    // Writes width() words for the record.
    void make(const Record& record, uint64_t* key);

private:
    uint64_t word(ColumnId column, const Record& record);
    uint64_t codeTextKey(int32_t code);

    std::vector<ColumnId> kinds;
    TableKeys files;
    TableKeys domains;
    TableKeys agents;
    TableKeys searches;
    int level;
    bool codesAsText;
    std::unordered_map<int32_t, uint64_t> codeTexts;
};

// Groups of equal keys, numbered 0, 1, ... in order of first appearance.
class GroupTable {
public:
    explicit GroupTable(std::size_t width);
    // The group of the key, making a new one when the key is new.
    std::size_t find(const uint64_t* key, bool& isNew);
    std::size_t size() const { return hashes.size(); }

private:
    uint64_t hash(const uint64_t* key) const;
    bool equal(std::size_t group, const uint64_t* key) const;
    void grow();

    std::size_t width;
    std::vector<uint64_t> words;    // width words per group
    std::vector<uint64_t> hashes;   // one per group
    std::vector<uint32_t> slots;    // group + 1, 0 when free; size a power of two
};

}  // namespace trawlex
