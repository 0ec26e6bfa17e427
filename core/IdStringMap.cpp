#include "core/IdStringMap.h"

#include <algorithm>

namespace trawlex {

IdStringMap fileNames;
IdStringMap domainNames;
IdStringMap userAgents;
IdStringMap searchStrings;

namespace {

const std::string& unknownId() {
    static const std::string text = "Unknown ID";
    return text;
}

// Smallest stored pair: a u16 id and a text of one prefix byte.
constexpr std::size_t MinStoredPairSize = 3;

}  // namespace

IdStringMap::IdStringMap() = default;

uint16_t IdStringMap::intern(std::string_view text) {
    if (const auto* slot = recent.find(text)) return slot->value;
    if (const auto found = idsByText.find(text); found != idsByText.end()) {
        recent.remember(found->first, found->second);
        return found->second;
    }
    if (size() >= Capacity) {
        ++refused;
        return NoId;
    }
    const uint16_t id = takeFreeId();
    insertWithId(text, id);
    return id;
}

const std::string& IdStringMap::lookup(uint16_t id) const {
    return contains(id) ? *textsById[id] : unknownId();
}

bool IdStringMap::contains(uint16_t id) const { return id < textsById.size() && textsById[id] != nullptr; }

uint16_t IdStringMap::find(std::string_view text) const {
    const auto found = idsByText.find(text);
    return found == idsByText.end() ? NoId : found->second;
}

void IdStringMap::clear() {
    recent.clear();
    idsByText.clear();
    textsById.clear();
    gaps.clear();
    nextId = 1;
}

std::vector<std::pair<uint16_t, const std::string*>> IdStringMap::entriesByText() const {
    std::vector<std::pair<uint16_t, const std::string*>> entries;
    entries.reserve(idsByText.size());
    for (const auto& [text, id] : idsByText) entries.emplace_back(id, &text);
    // std::string compares as unsigned bytes, the order the file keeps.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return *a.second < *b.second; });
    return entries;
}

void IdStringMap::store(ArchiveWriter& out) const {
    const auto entries = entriesByText();
    out.writeU32(static_cast<uint32_t>(entries.size()));
    for (const auto& [id, text] : entries) {
        out.writeU16(id);
        out.writeText(*text);
    }
}

// Reads into a fresh table and takes its contents only at the end, so a file
// that breaks off in the middle leaves this table as it was. Ids 0 and NoId
// cannot be issued, so pairs claiming them are skipped like repeated pairs.
void IdStringMap::load(ArchiveReader& in) {
    IdStringMap staged;
    const uint32_t count = in.readCount("a string table", MinStoredPairSize);
    for (uint32_t i = 0; i < count; ++i) {
        const uint16_t id = in.readU16("a string table entry");
        const std::string text = in.readText("a string table entry");
        if (id == 0 || id == NoId || staged.contains(id) || staged.find(text) != NoId) continue;
        staged.insertWithId(text, id);
    }
    staged.nextId = static_cast<uint16_t>(staged.textsById.empty() ? 1 : staged.textsById.size());
    for (uint16_t id = 1; id < staged.nextId; ++id) {
        if (!staged.contains(id)) staged.gaps.insert(id);
    }
    swap(staged);
}

// The refusal count stays with its table: it describes what interning into
// this table turned away, not the texts it holds.
void IdStringMap::swap(IdStringMap& other) noexcept {
    recent.clear();
    other.recent.clear();
    idsByText.swap(other.idsByText);
    textsById.swap(other.textsById);
    gaps.swap(other.gaps);
    std::swap(nextId, other.nextId);
}

bool IdStringMap::insertWithId(std::string_view text, uint16_t id) {
    const auto [entry, inserted] = idsByText.emplace(std::string(text), id);
    if (!inserted) return false;
    if (textsById.size() <= id) textsById.resize(static_cast<std::size_t>(id) + 1, nullptr);
    textsById[id] = &entry->first;
    recent.remember(entry->first, id);
    return true;
}

// The lowest free id: gaps left by loading first, then the next unused one.
uint16_t IdStringMap::takeFreeId() {
    if (!gaps.empty()) {
        const uint16_t id = *gaps.begin();
        gaps.erase(gaps.begin());
        return id;
    }
    return nextId++;
}

void resetStringTables() {
    for (IdStringMap* table : {&fileNames, &domainNames, &userAgents, &searchStrings}) {
        table->clear();
        table->resetRefusedCount();
    }
}

std::size_t refusedStringCount() {
    return fileNames.refusedCount() + domainNames.refusedCount() + userAgents.refusedCount() +
           searchStrings.refusedCount();
}

void resetRefusedStringCount() {
    for (IdStringMap* table : {&fileNames, &domainNames, &userAgents, &searchStrings}) table->resetRefusedCount();
}

}  // namespace trawlex
