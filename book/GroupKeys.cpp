/*
 * Turns each hit into a row of 64-bit words, one for each grouping column, and numbers the
 * distinct rows, so that building a summary compares integers instead of texts. GroupKeys picks
 * the columns once, then make() fills a caller's buffer through word(), which sends table ids
 * through TableKeys so that ids reading alike give one word. GroupTable::find takes such a buffer
 * and returns its group number. The table's width has to match the number of words make() writes.
 */
#include "book/GroupKeys.h"

#include <cstring>

#include "core/PooledText.h"
#include "core/StatusText.h"
#include "ingest/Referrer.h"
#include "views/DerivedColumns.h"
#include "views/RecordTexts.h"
#include "views/ViewRecord.h"

namespace trawlex {

namespace {

uint64_t pointerKey(const void* p) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p)); }

// The exit the Exit Page column shows: the same walk, so key and text agree
// however long a chain of links a series of refreshes has left.
const Record* exitOf(const Record& record) { return visitHead(record).visitExit; }

bool groupsByColumn(ColumnId c) {
    if (derivedColumn(c)) return true;
    switch (c) {
    case ColumnId::Date:
    case ColumnId::IpAddress:
    case ColumnId::File:
    case ColumnId::Referrer:
    case ColumnId::Code:
    case ColumnId::ReferrerDomain:
    case ColumnId::RequestType:
    case ColumnId::UserAgent:
    case ColumnId::SearchString:
    case ColumnId::EntryPage:
    case ColumnId::EntryReferrer:
    case ColumnId::EntryReferrerDomain:
    case ColumnId::EntryRequestType:
    case ColumnId::EntrySearchString:
    case ColumnId::ExitPage:
    case ColumnId::VirtualHost:
        return true;
    default:
        return false;  // counts, averages, Description: alike on every summary row
    }
}

}  // namespace

// Both aliases are looked up once, so a text added to the table later is not noticed. An alias of
// NoId matches nothing below, since the call operator deals with NoId first.
TableKeys::TableKeys(const IdStringMap& table, bool noIdMeansEmpty)
    : table(&table),
      noIdMeansEmpty(noIdMeansEmpty),
      unknownAlias(table.find(table.lookup(IdStringMap::NoId))),
      emptyAlias(table.find("")) {}

uint64_t TableKeys::operator()(StringId id) const {
    if (id == IdStringMap::NoId) return noIdMeansEmpty ? EmptyText : UnknownText;
    if (!table->contains(id) || id == unknownAlias) return UnknownText;
    if (id == emptyAlias) return EmptyText;
    return id;
}

// The domain level and the code display setting are copied here, so one object's keys stay
// comparable even if the options change midway.
GroupKeys::GroupKeys(const std::vector<ColumnId>& columns)
    : files(fileNames, false),
      domains(domainNames, false),
      agents(userAgents, false),
      searches(searchStrings, true),
      level(domainLevel),
      codesAsText(showTextCodes) {
    for (ColumnId c : columns) {
        if (groupsByColumn(c)) kinds.push_back(c);
    }
}

// Codes with the same status text get the same pooled pointer and so fall into one group. The map
// spares building the text for each hit.
uint64_t GroupKeys::codeTextKey(int32_t code) {
    auto [it, isNew] = codeTexts.try_emplace(code, 0);
    if (isNew) it->second = pointerKey(&pooled(statusText(static_cast<unsigned>(code))));
    return it->second;
}

// A column accepted by groupsByColumn needs a case here too; otherwise it gets 0 for every hit and
// separates nothing.
uint64_t GroupKeys::word(ColumnId column, const Record& r) {
    if (const DerivedColumn* derived = derivedColumn(column)) return derived->key(r);
    switch (column) {
    case ColumnId::Date:
        // Widened before the shift, so the date fills the upper half: date 2, time 5 gives 2 *
        // 2^32 + 5.
        return (uint64_t{r.dateTime.date.value} << 32) | r.dateTime.time.value;
    case ColumnId::IpAddress:
        return pointerKey(r.ipAddress.key());
    case ColumnId::File:
        return files(r.fileId);
    case ColumnId::Referrer:
        return pointerKey(r.referrer.key());
    case ColumnId::Code:
        return codesAsText ? codeTextKey(r.code) : static_cast<uint32_t>(r.code);
    case ColumnId::ReferrerDomain:
        return domains(r.domainIdAt(level));
    case ColumnId::RequestType:
        return pointerKey(r.requestType.key());
    case ColumnId::UserAgent:
        return agents(r.userAgentId);
    case ColumnId::SearchString:
        return searches(r.searchStringId);
    case ColumnId::EntryPage:
        return files(r.entry().fileId);
    case ColumnId::EntryReferrer:
        return pointerKey(r.entry().referrer.key());
    case ColumnId::EntryReferrerDomain:
        return domains(r.entry().domainIdAt(level));
    case ColumnId::EntryRequestType:
        return pointerKey(r.entry().requestType.key());
    case ColumnId::EntrySearchString:
        return searches(r.entry().searchStringId);
    case ColumnId::ExitPage: {
        const Record* exit = exitOf(r);
        // A visit without an exit shares its key with an exit file whose name is empty.
        return exit ? files(exit->fileId) : TableKeys::EmptyText;
    }
    case ColumnId::VirtualHost:
        return pointerKey(r.virtualHost.key());
    default:
        return 0;
    }
}

void GroupKeys::make(const Record& record, uint64_t* key) {
    for (std::size_t i = 0; i < kinds.size(); ++i) key[i] = word(kinds[i], record);
}

GroupTable::GroupTable(std::size_t width) : width(width), slots(1024, 0) {}

uint64_t GroupTable::hash(const uint64_t* key) const {
    uint64_t h = 0x9E3779B97F4A7C15ull;
    for (std::size_t i = 0; i < width; ++i) {
        h ^= key[i];
        h *= 0xBF58476D1CE4E5B9ull;
        // Multiplying carries bits only upwards; this folds high bits back down, where the slot
        // mask looks.
        h ^= h >> 31;
    }
    return h;
}

bool GroupTable::equal(std::size_t group, const uint64_t* key) const {
    // With no key columns, words stays empty and must not be indexed; all hits then share group 0.
    return width == 0 || std::memcmp(&words[group * width], key, width * sizeof(uint64_t)) == 0;
}

void GroupTable::grow() {
    std::vector<uint32_t> bigger(slots.size() * 2, 0);
    const std::size_t mask = bigger.size() - 1;
    // Stored hashes suffice, as the groups are already distinct. Hash 1030 moves from home slot 6
    // of 1024 to 1030 of 2048.
    for (std::size_t group = 0; group < hashes.size(); ++group) {
        std::size_t at = hashes[group] & mask;
        while (bigger[at] != 0) at = (at + 1) & mask;
        bigger[at] = static_cast<uint32_t>(group + 1);
    }
    slots.swap(bigger);
}

std::size_t GroupTable::find(const uint64_t* key, bool& isNew) {
    const uint64_t h = hash(key);
    const std::size_t mask = slots.size() - 1;
    std::size_t at = h & mask;
    // Linear probing ends because at least half the slots are free between calls.
    while (slots[at] != 0) {
        const std::size_t group = slots[at] - 1;
        if (hashes[group] == h && equal(group, key)) {
            isNew = false;
            return group;
        }
        at = (at + 1) & mask;
    }
    const std::size_t group = hashes.size();
    hashes.push_back(h);
    words.insert(words.end(), key, key + width);
    slots[at] = static_cast<uint32_t>(group + 1);
    // Group 513 is the first to double 1024 slots (1026 > 1024). Growing comes last, since it
    // makes `at` stale.
    if (hashes.size() * 2 > slots.size()) grow();
    isNew = true;
    return group;
}

}  // namespace trawlex
