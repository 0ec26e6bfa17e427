#include "core/PooledText.h"

#include <functional>
#include <unordered_set>

#include "core/RecentTexts.h"

namespace trawlex {

namespace {

struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

using Pool = std::unordered_set<std::string, Hash, std::equal_to<>>;

// Nodes of an unordered_set never move, so a pointer to a pooled text stays
// valid as the pool grows. The pool is never destroyed: objects with static
// lifetime elsewhere may still hold handles while the program shuts down.
// The program reads logs on one thread, so the pool takes no lock.
Pool& pool() {
    static Pool* texts = new Pool;
    return *texts;
}

// Pool nodes never go away, so remembered slots never dangle.
RecentTexts<char, 12>& recent() {
    static RecentTexts<char, 12>* cache = new RecentTexts<char, 12>;
    return *cache;
}

const std::string* emptyText() {
    static const std::string* empty = &pooled(std::string_view());
    return empty;
}

}  // namespace

// Log reading pools three texts per line; a text already held costs one hash
// probe and no allocation.
const std::string& pooled(std::string_view text) {
    if (const auto* slot = recent().find(text)) return *slot->text;
    Pool& texts = pool();
    auto found = texts.find(text);
    if (found == texts.end()) found = texts.emplace(text).first;
    recent().remember(*found, 0);
    return *found;
}

PooledText::PooledText() : text(emptyText()) {}

PooledText::PooledText(std::string_view text) : text(&pooled(text)) {}

}  // namespace trawlex
