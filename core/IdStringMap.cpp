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

// Room a loaded table may give each of its texts in id slots, beyond the
// whole 16-bit range (which any file may use, as older programs did).
constexpr std::size_t SlotsPerStoredText = 4;

// Smallest stored text: its one prefix byte (the id comes before it).
constexpr std::size_t MinStoredTextSize = 1;

}  // namespace

IdStringMap::IdStringMap() = default;

StringId IdStringMap::intern(std::string_view text) {
    if (const auto* slot = recent.find(text)) return slot->value;
    if (const auto found = idsByText.find(text); found != idsByText.end()) {
        recent.remember(found->first, found->second);
        return found->second;
    }
    if (size() >= capacity) {
        ++refused;
        return NoId;
    }
    const StringId id = takeFreeId();
    insertWithId(text, id);
    return id;
}

const std::string& IdStringMap::lookup(StringId id) const {
    return contains(id) ? *textsById[id] : unknownId();
}

bool IdStringMap::contains(StringId id) const { return id < textsById.size() && textsById[id] != nullptr; }

StringId IdStringMap::find(std::string_view text) const {
    const auto found = idsByText.find(text);
    return found == idsByText.end() ? NoId : found->second;
}

StringId IdStringMap::highestId() const {
    return textsById.empty() ? 0 : static_cast<StringId>(textsById.size() - 1);
}

void IdStringMap::clear() {
    recent.clear();
    idsByText.clear();
    textsById.clear();
    gaps.clear();
    nextId = 1;
}

std::vector<std::pair<StringId, const std::string*>> IdStringMap::entriesByText() const {
    std::vector<std::pair<StringId, const std::string*>> entries;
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
        out.writeId(id);
        out.writeText(*text);
    }
}

// Reads into a fresh table and takes its contents only at the end, so a file
// that breaks off in the middle leaves this table as it was. Ids 0 and NoId
// cannot be issued, so pairs claiming them are skipped like repeated pairs.
//
// A wide file may name ids far beyond the number of its texts, and the table
// keeps one slot per id below the highest: a few ids spread up to four
// billion would claim gigabytes. So an id is accepted only while the highest
// id stays within a few slots per text the file actually holds; a table
// whose ids are that sparse is refused as damaged.
void IdStringMap::load(ArchiveReader& in) {
    IdStringMap staged;
    const uint32_t count = in.readCount("a string table", in.idSize() + MinStoredTextSize);
    const std::size_t idLimit = std::size_t{NarrowIdMax} + 1 + std::size_t{count} * SlotsPerStoredText;
    for (uint32_t i = 0; i < count; ++i) {
        const StringId id = in.readId("a string table entry");
        const std::string_view text = in.readTextView("a string table entry");
        // Ids start at 1; no table ever gave out 0, so a file holding it is damaged.
        if (id == 0) throw ArchiveError("a string table entry has the id 0, which no text is given");
        if (id == NoId || staged.contains(id) || staged.find(text) != NoId) continue;
        if (id > idLimit) {
            throw ArchiveError("a string table entry has the id " + std::to_string(id) + " among only " +
                               std::to_string(count) + " texts");
        }
        staged.insertWithId(text, id);
    }
    staged.nextId = static_cast<StringId>(staged.textsById.empty() ? 1 : staged.textsById.size());
    for (StringId id = 1; id < staged.nextId; ++id) {
        if (!staged.contains(id)) staged.gaps.insert(staged.gaps.end(), id);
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

bool IdStringMap::insertWithId(std::string_view text, StringId id) {
    const auto [entry, inserted] = idsByText.emplace(std::string(text), id);
    if (!inserted) return false;
    if (textsById.size() <= id) textsById.resize(static_cast<std::size_t>(id) + 1, nullptr);
    textsById[id] = &entry->first;
    recent.remember(entry->first, id);
    return true;
}

// The lowest free id: gaps left by loading first, then the next unused one.
StringId IdStringMap::takeFreeId() {
    if (!gaps.empty()) {
        const StringId id = *gaps.begin();
        gaps.erase(gaps.begin());
        return id;
    }
    return nextId++;
}

void resetStringTables() {
    for (IdStringMap* table : {&fileNames, &domainNames, &userAgents, &searchStrings}) {
        table->clear();
        table->resetRefusedCount();
        table->setCapacity(IdStringMap::Capacity);
    }
}

bool stringTablesFitNarrowIds() {
    return fileNames.fitsNarrowIds() && domainNames.fitsNarrowIds() && userAgents.fitsNarrowIds() &&
           searchStrings.fitsNarrowIds();
}

std::size_t refusedStringCount() {
    return fileNames.refusedCount() + domainNames.refusedCount() + userAgents.refusedCount() +
           searchStrings.refusedCount();
}

void resetRefusedStringCount() {
    for (IdStringMap* table : {&fileNames, &domainNames, &userAgents, &searchStrings}) table->resetRefusedCount();
}

}  // namespace trawlex
